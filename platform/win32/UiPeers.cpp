// The two kinds of control peer: child windows, and graphics the form paints.
#include <unordered_set>

#include "platform/win32/UiWin32.h"

namespace kvo::ui::win32 {

namespace {
// The live child peers: a window handle names one of them only if it is here.
std::unordered_set<const ChildPeer*>& LivePeers() {
  static std::unordered_set<const ChildPeer*> live;
  return live;
}
}  // namespace

ChildPeer::ChildPeer(Control& c, HWND hwnd) : control_(c), hwnd_(hwnd) {
  LivePeers().insert(this);
  if (hwnd_) {
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(DefaultFont()), FALSE);
    // Later controls lie above earlier ones, as on the form's design.
    ::SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

ChildPeer::~ChildPeer() {
  LivePeers().erase(this);
  DestroyWindowNow();
}

void ChildPeer::DestroyWindowNow() {
  if (!hwnd_) return;
  HWND h = hwnd_;
  hwnd_ = nullptr;
  ::SetWindowLongPtrW(h, GWLP_USERDATA, 0);
  if (::IsWindow(h)) ::DestroyWindow(h);
}

ChildPeer* ChildPeer::From(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto* p = reinterpret_cast<ChildPeer*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Other windows keep other things there (a form window its own object).
  return p && LivePeers().count(p) && p->hwnd_ == hwnd ? p : nullptr;
}

void ChildPeer::Place() {
  if (!hwnd_) return;
  ::SetWindowPos(hwnd_, nullptr, PxX(control_.AbsLeft()), PxY(control_.AbsTop()), PxX(control_.Width()),
                 PxY(control_.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
}

HBRUSH ChildPeer::OnColour(HDC dc) {
  ::SetTextColor(dc, Colour(control_.ForeColor()));
  ::SetBkColor(dc, Colour(control_.BackColor()));
  return ColourBrush(control_.BackColor());
}

void ChildPeer::Sync(Control& c, Prop what) {
  if (!hwnd_) return;
  syncing_ = true;
  switch (what) {
    case Prop::Geometry: Place(); break;
    case Prop::Visible: ::ShowWindow(hwnd_, c.Shown() ? SW_SHOWNA : SW_HIDE); break;
    case Prop::Focus: ::SetFocus(hwnd_); break;
    case Prop::Enabled: ::EnableWindow(hwnd_, c.Enabled()); break;
    case Prop::Caption: ::SetWindowTextW(hwnd_, Widen(c.Caption()).c_str()); break;
    case Prop::Destroy: syncing_ = false; DestroyWindowNow(); return;
    case Prop::Redraw: ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN); break;
    default: ::InvalidateRect(hwnd_, nullptr, TRUE); break;
  }
  syncing_ = false;
}

void ChildPeer::PostFocus(bool arrived) {
  if (HWND form = FormHwnd(control_)) ::PostMessageW(form, kMsgFocus, reinterpret_cast<WPARAM>(hwnd_), arrived ? 1 : 2);
}

void ChildPeer::ReportFocus(bool arrived) {
  Form* form = control_.Parent;
  if (!form || !hwnd_) return;
  HWND now = ::GetFocus();
  if (arrived) {
    if (now == hwnd_) form->FocusGained(&control_);
    return;
  }
  // Only a move to another control of the same form counts: a message box, another
  // window or another program taking the focus is no leaving of the control.
  FormWindow* there = FormOf(now);
  if (now && now != hwnd_ && there && &there->form() == form) form->FocusLost(&control_);
}

HWND FormHwnd(Control& c) { return c.Parent ? reinterpret_cast<HWND>(c.Parent->hWnd()) : nullptr; }

std::uintptr_t GraphicPeer::Handle() const {
  return control_.Parent ? control_.Parent->hWnd() : 0;
}

RECT GraphicPeer::Rect() const {
  RECT r{PxX(control_.AbsLeft()), PxY(control_.AbsTop()), 0, 0};
  r.right = r.left + PxX(control_.Width());
  r.bottom = r.top + PxY(control_.Height());
  return r;
}

void GraphicPeer::Sync(Control& c, Prop what) {
  HWND form = reinterpret_cast<HWND>(Handle());
  if (!form || what == Prop::Destroy) return;
  (void)c;
  // The old place and the new one (a label that grows, a picture that moves).
  RECT r = Rect();
  if (what == Prop::Geometry || what == Prop::Visible) ::InvalidateRect(form, &drawn_, FALSE);
  ::InvalidateRect(form, &r, FALSE);
  drawn_ = r;
  if (what == Prop::Redraw) ::UpdateWindow(form);
}

}  // namespace kvo::ui::win32
