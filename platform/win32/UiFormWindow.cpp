// The form window: its class and procedure, painting, mouse, timers, showing (and
// the modal wait), and the making of a form's peers.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/HelperLib.h"
#include "platform/win32/UiWin32.h"

namespace kvo::ui {

using namespace win32;

namespace win32 {

namespace {
const wchar_t kFormClass[] = L"KvoForm";

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* fw = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    fw = static_cast<FormWindow*>(cs->lpCreateParams);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(fw));
  }
  if (msg == WM_NCDESTROY) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  if (!fw || msg == WM_NCCREATE || msg == WM_NCDESTROY) return ::DefWindowProcW(hwnd, msg, wp, lp);
  try {
    return fw->Proc(msg, wp, lp);
  } catch (...) {
    plat::GoOnRegardless("a form window's message");
    return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
}

void RegisterFormClass() {
  static bool done = false;
  if (done) return;
  done = true;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = FormProc;
  wc.hInstance = Instance();
  wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kFormClass;
  wc.hIcon = ::LoadIconW(Instance(), L"APPICON");
  ::RegisterClassExW(&wc);
  // Tree and list colours that the helper records reach the windows at once.
  SetColourChangedHook([](HWND_T window) {
    if (ChildPeer* p = ChildPeer::From(reinterpret_cast<HWND>(window))) p->Sync(p->control(), Prop::Colour);
  });
}

HWND MainOwner(Form* except) {
  for (Form* f : LoadedForms())
    if (f != except && f->hWnd()) return reinterpret_cast<HWND>(f->hWnd());
  return nullptr;
}
}  // namespace

FormWindow* FormOf(HWND hwnd) {
  if (!hwnd) return nullptr;
  HWND root = ::GetAncestor(hwnd, GA_ROOT);
  if (!root) return nullptr;
  wchar_t cls[16] = {};
  ::GetClassNameW(root, cls, 16);
  if (wcscmp(cls, kFormClass) != 0) return nullptr;
  return reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(root, GWLP_USERDATA));
}

FormWindow::FormWindow(Form& f) : form_(f) {
  RegisterFormClass();
  DWORD style = WS_CLIPCHILDREN;
  DWORD ex = 0;
  HWND owner = nullptr;
  if (f.Borderless) {
    style |= WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;  // the task bar's button minimises and restores it
    ex |= WS_EX_APPWINDOW;
  } else {
    style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
    ex |= WS_EX_DLGMODALFRAME;
    owner = MainOwner(&f);
  }
  hwnd_ = ::CreateWindowExW(ex, kFormClass, Widen(f.Caption).c_str(), style, PxX(f.Left), PxY(f.Top),
                            PxX(f.Width), PxY(f.Height), owner, nullptr, Instance(), this);
  if (!hwnd_) return;
  MeasureFrame();
  if (!f.Icon.empty()) {
    bigIcon_ = IconHandle(static_cast<HICON>(::LoadImageW(Instance(), Widen(f.Icon).c_str(), IMAGE_ICON, 32, 32, 0)));
    smallIcon_ = IconHandle(static_cast<HICON>(::LoadImageW(Instance(), Widen(f.Icon).c_str(), IMAGE_ICON, 16, 16, 0)));
    if (bigIcon_) ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
    if (smallIcon_) ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
  }
  if (!f.Enabled) ::EnableWindow(hwnd_, FALSE);
}

void FormWindow::MeasureFrame() {
  // What the frame and caption take, as the window has them now; a window may learn
  // its frame only once it is placed (Wine on an X desktop), so this is asked again
  // after every change of its place or size.
  RECT outer, inner;
  if (!hwnd_ || !::GetWindowRect(hwnd_, &outer) || !::GetClientRect(hwnd_, &inner)) return;
  form_.FrameWidth = TwipsX((outer.right - outer.left) - inner.right);
  form_.FrameHeight = TwipsY((outer.bottom - outer.top) - inner.bottom);
}

FormWindow::~FormWindow() {
  if (hwnd_) {
    HWND h = hwnd_;
    hwnd_ = nullptr;
    ::SetWindowLongPtrW(h, GWLP_USERDATA, 0);
    ::DestroyWindow(h);
  }
}

void FormWindow::CreateControlPeers() {
  if (!hwnd_) return;
  for (const auto& c : form_.Controls()) {
    c->peer.reset();
    c->peer = MakePeer(*c, *this);
  }
}

UINT_PTR FormWindow::AddTimer(Timer* t) {
  UINT_PTR id = nextTimer_++;
  timers_[id] = t;
  return id;
}

void FormWindow::RemoveTimer(UINT_PTR id) {
  if (hwnd_) ::KillTimer(hwnd_, id);
  timers_.erase(id);
}

void FormWindow::Sync(Form& f, Prop what) {
  if (!hwnd_) return;
  switch (what) {
    case Prop::Geometry:
      ::SetWindowPos(hwnd_, nullptr, PxX(f.Left), PxY(f.Top), PxX(f.Width), PxY(f.Height), SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case Prop::Enabled: ::EnableWindow(hwnd_, f.Enabled); break;
    case Prop::Caption: ::SetWindowTextW(hwnd_, Widen(f.Caption).c_str()); break;
    case Prop::Value:
      if (::IsWindowVisible(hwnd_)) {
        int want = f.WindowState() == kWindowMinimised ? SW_MINIMIZE : f.WindowState() == kWindowMaximised ? SW_MAXIMIZE : SW_RESTORE;
        bool isMin = ::IsIconic(hwnd_) != 0, isMax = ::IsZoomed(hwnd_) != 0;
        if ((want == SW_MINIMIZE) != isMin || (want == SW_MAXIMIZE) != isMax) ::ShowWindow(hwnd_, want);
      }
      break;
    case Prop::Redraw:
      ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      break;
    case Prop::Destroy: {
      for (auto& [id, t] : timers_) ::KillTimer(hwnd_, id);
      timers_.clear();
      HWND h = hwnd_;
      hwnd_ = nullptr;
      ::SetWindowLongPtrW(h, GWLP_USERDATA, 0);
      ::DestroyWindow(h);
      bigIcon_ = IconHandle();
      smallIcon_ = IconHandle();
      // The main loop ends once no form is loaded; wake it should it be waiting.
      if (LoadedForms().empty()) ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
      break;
    }
    default: ::InvalidateRect(hwnd_, nullptr, FALSE); break;
  }
}

void FormWindow::Show(bool modal) {
  if (!hwnd_) return;
  ::SetWindowTextW(hwnd_, Widen(form_.Caption).c_str());
  // Fields set without a change notice since the windows were made (column
  // captions from the form's texts) show from the first paint.
  for (const auto& c : form_.Controls())
    if (c->peer && dynamic_cast<ChildPeer*>(c->peer.get())) c->peer->Sync(*c, Prop::Redraw);
  const bool first = !::IsWindowVisible(hwnd_);
  ::ShowWindow(hwnd_, form_.WindowState() == kWindowMinimised ? SW_SHOWMINIMIZED : SW_SHOW);
  if (first) {
    // The frame as the shown window has it, then the form fits itself.
    ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    MeasureFrame();
    form_.Form_Resize();
  }
  ::UpdateWindow(hwnd_);
  if (!modal) return;
  // Modal: the other forms wait until this one is hidden or unloaded.
  std::vector<HWND> disabled;
  for (Form* f : LoadedForms()) {
    HWND h = reinterpret_cast<HWND>(f->hWnd());
    if (f != &form_ && h && ::IsWindowEnabled(h)) {
      ::EnableWindow(h, FALSE);
      disabled.push_back(h);
    }
  }
  Form& me = form_;
  HWND self = hwnd_;
  while (me.Loaded && me.Shown && ::IsWindow(self) && ::IsWindowVisible(self)) {
    MSG m;
    BOOL got = ::GetMessageW(&m, nullptr, 0, 0);
    if (got <= 0) {
      ::PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    Dispatch(m);
  }
  for (HWND h : disabled)
    if (::IsWindow(h)) ::EnableWindow(h, TRUE);
  if (!disabled.empty() && ::IsWindow(disabled.front())) ::SetActiveWindow(disabled.front());
}

void FormWindow::Hide() {
  if (hwnd_) ::ShowWindow(hwnd_, SW_HIDE);
}

void FormWindow::PaintGraphics(HDC dc, const RECT& clip) {
  for (const auto& c : form_.Controls()) {
    auto* g = dynamic_cast<GraphicPeer*>(c->peer.get());
    if (!g || !c->Shown()) continue;
    RECT r = g->Rect(), hit;
    if (!::IntersectRect(&hit, &r, &clip)) continue;
    int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    g->Paint(dc, r);
    ::RestoreDC(dc, saved);
  }
}

GraphicPeer* FormWindow::GraphicAt(POINT p) const {
  const auto& cs = form_.Controls();
  for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
    auto* g = dynamic_cast<GraphicPeer*>((*it)->peer.get());
    if (!g || !(*it)->Shown() || !(*it)->Enabled()) continue;
    RECT r = g->Rect();
    if (::PtInRect(&r, p)) return g;
  }
  return nullptr;
}

void FormWindow::Mouse(UINT msg, WPARAM wp, LPARAM lp) {
  POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  int shift = (wp & MK_SHIFT ? 1 : 0) | (wp & MK_CONTROL ? 2 : 0) | (::GetKeyState(VK_MENU) < 0 ? 4 : 0);
  int held = (wp & MK_LBUTTON ? kLeftButton : 0) | (wp & MK_RBUTTON ? kRightButton : 0) | (wp & MK_MBUTTON ? kMiddleButton : 0);
  GraphicPeer* g = captured_ ? captured_ : GraphicAt(p);
  if (!g) return;
  Control& c = g->control();
  int x = TwipsX(p.x) - c.AbsLeft(), y = TwipsY(p.y) - c.AbsTop();
  switch (msg) {
    case WM_MOUSEMOVE:
      if (c.MouseMove) c.MouseMove(held, shift, x, y);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      int b = msg == WM_LBUTTONDOWN ? kLeftButton : msg == WM_RBUTTONDOWN ? kRightButton : kMiddleButton;
      if (!captured_) {
        captured_ = g;
        ::SetCapture(hwnd_);
      }
      capturedButtons_ |= b;
      if (c.MouseDown) c.MouseDown(b, shift, x, y);
      break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      int b = msg == WM_LBUTTONUP ? kLeftButton : msg == WM_RBUTTONUP ? kRightButton : kMiddleButton;
      bool wasCaptured = captured_ == g;
      capturedButtons_ &= ~b;
      if (capturedButtons_ == 0 && captured_) {
        captured_ = nullptr;
        ::ReleaseCapture();
      }
      if (c.MouseUp) c.MouseUp(b, shift, x, y);
      RECT r = g->Rect();
      // A click is a left press and release on the same control.
      if (b == kLeftButton && wasCaptured && ::PtInRect(&r, p) && c.Click && c.Parent && c.Parent->hWnd()) c.Click();
      break;
    }
    default: break;
  }
}

LRESULT FormWindow::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PaintDC paint(hwnd_);
      const RECT& area = paint.area();
      RECT client;
      ::GetClientRect(hwnd_, &client);
      // Drawn off screen first, so pictures under labels do not flicker.
      MemoryDC mem(paint.get());
      GdiObject<HBITMAP> bmp(
          ::CreateCompatibleBitmap(paint.get(), std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom)));
      SelectedObject canvas(mem.get(), bmp.get());
      ::FillRect(mem.get(), &area, ColourBrush(form_.BackColor));
      PaintGraphics(mem.get(), area);
      ::BitBlt(paint.get(), area.left, area.top, area.right - area.left, area.bottom - area.top, mem.get(), area.left,
               area.top, SRCCOPY);
      return 0;
    }
    case WM_COMMAND:
      if (lp)
        if (ChildPeer* p = ChildPeer::From(reinterpret_cast<HWND>(lp)); p && p->OnCommand(HIWORD(wp))) return 0;
      break;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lp);
      LRESULT result = 0;
      if (ChildPeer* p = ChildPeer::From(nm->hwndFrom); p && p->OnNotify(nm, result)) return result;
      break;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (ChildPeer* p = ChildPeer::From(dis->hwndItem); p && p->OnDrawItem(dis)) return TRUE;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (ChildPeer* p = ChildPeer::From(reinterpret_cast<HWND>(lp)))
        if (HBRUSH b = p->OnColour(reinterpret_cast<HDC>(wp))) return reinterpret_cast<LRESULT>(b);
      break;
    case kMsgAfterClick:
    case kMsgSyncSelection:
    case kMsgPageLoaded:
    case kMsgNodeClick:
      if (ChildPeer* p = ChildPeer::From(reinterpret_cast<HWND>(wp))) p->OnPrivate(msg, wp, lp);
      return 0;
    case kMsgFocus:
      if (ChildPeer* p = ChildPeer::From(reinterpret_cast<HWND>(wp))) p->ReportFocus(lp == 1);
      return 0;
    case WM_TIMER: {
      auto it = timers_.find(wp);
      if (it != timers_.end()) it->second->FireTick();
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      Mouse(msg, wp, lp);
      return 0;
    case WM_CAPTURECHANGED:
      captured_ = nullptr;
      capturedButtons_ = 0;
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wp) == hwnd_ && LOWORD(lp) == HTCLIENT) {
        POINT p;
        ::GetCursorPos(&p);
        ::ScreenToClient(hwnd_, &p);
        if (GraphicPeer* g = GraphicAt(p))
          if (HCURSOR cur = g->Cursor()) {
            ::SetCursor(cur);
            return TRUE;
          }
      }
      break;
    case WM_WINDOWPOSCHANGED:
      MeasureFrame();
      break;
    case WM_SIZE: {
      int state = wp == SIZE_MINIMIZED ? kWindowMinimised : wp == SIZE_MAXIMIZED ? kWindowMaximised : kWindowNormal;
      if (state != form_.WindowState()) form_.SetWindowState(state);  // the peer sees it is so already
      break;
    }
    case WM_CLOSE:
      form_.Unload();
      return 0;
    default: break;
  }
  return ::DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace win32

void CreatePeers(Form& form) {
  try {
    // Once per window: a form that has its window keeps its peers (and their handles).
    if (form.peer && form.peer->Handle()) return;
    for (const auto& c : form.Controls()) c->peer.reset();
    form.peer = std::make_unique<FormWindow>(form);
    if (form.peer->Handle()) form.peer->CreateControlPeers();
  } catch (...) {
    plat::GoOnRegardless("CreatePeers");
  }
}

}  // namespace kvo::ui
