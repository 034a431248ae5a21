// The Windows toolkit: form windows, the message loop, message and input boxes.
#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/HelperLib.h"
#include "platform/win32/UiWin32.h"

namespace kvo::ui {

using namespace win32;

namespace {
int gScreenW = 0, gScreenH = 0, gTwipsOverride = 0;  // tests' screen; 0: the real one
}  // namespace

int App::TwipsPerPixelX() { return gTwipsOverride ? gTwipsOverride : 1440 / DpiX(); }
int App::TwipsPerPixelY() { return gTwipsOverride ? gTwipsOverride : 1440 / DpiY(); }
int App::ScreenWidthTwips() {
  return gScreenW ? gScreenW * TwipsPerPixelX() : TwipsX(::GetSystemMetrics(SM_CXSCREEN));
}
int App::ScreenHeightTwips() {
  return gScreenH ? gScreenH * TwipsPerPixelY() : TwipsY(::GetSystemMetrics(SM_CYSCREEN));
}
void App::SetScreen(int widthPixels, int heightPixels, int twipsPerPixel) {
  if (widthPixels <= 0 || heightPixels <= 0 || twipsPerPixel <= 0) {
    gScreenW = gScreenH = gTwipsOverride = 0;
    return;
  }
  gScreenW = widthPixels, gScreenH = heightPixels, gTwipsOverride = twipsPerPixel;
}

namespace win32 {

// ------------------------------------------------------------------ helpers
std::wstring Wide(const std::string& s) {
  if (s.empty()) return {};
  int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string Utf8(const wchar_t* s, int n) {
  if (!s) return {};
  if (n < 0) n = static_cast<int>(wcslen(s));
  if (n == 0) return {};
  int len = ::WideCharToMultiByte(CP_UTF8, 0, s, n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(len), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, s, n, out.data(), len, nullptr, nullptr);
  return out;
}

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

namespace {
int ScreenDpi(int index) {
  static int dpi[2] = {0, 0};
  int& d = dpi[index == LOGPIXELSX ? 0 : 1];
  if (d == 0) {
    HDC dc = ::GetDC(nullptr);
    d = dc ? ::GetDeviceCaps(dc, index) : 96;
    if (dc) ::ReleaseDC(nullptr, dc);
    if (d <= 0) d = 96;
  }
  return d;
}
}  // namespace

int DpiX() { return gTwipsOverride ? 1440 / gTwipsOverride : ScreenDpi(LOGPIXELSX); }
int DpiY() { return gTwipsOverride ? 1440 / gTwipsOverride : ScreenDpi(LOGPIXELSY); }
int PxX(int twips) { return ::MulDiv(twips, DpiX(), 1440); }
int PxY(int twips) { return ::MulDiv(twips, DpiY(), 1440); }
int TwipsX(int px) { return ::MulDiv(px, 1440, DpiX()); }
int TwipsY(int px) { return ::MulDiv(px, 1440, DpiY()); }

COLORREF Colour(std::uint32_t c) {
  if (c & 0x80000000u) return ::GetSysColor(static_cast<int>(c & 0xFFu));
  return static_cast<COLORREF>(c & 0x00FFFFFFu);
}

HBRUSH ColourBrush(std::uint32_t c) {
  if (c & 0x80000000u) return ::GetSysColorBrush(static_cast<int>(c & 0xFFu));
  static std::map<std::uint32_t, HBRUSH> brushes;
  auto it = brushes.find(c);
  if (it != brushes.end()) return it->second;
  HBRUSH b = ::CreateSolidBrush(Colour(c));
  brushes.emplace(c, b);
  return b;
}

HBITMAP ResourceBitmap(const std::string& name) {
  if (name.empty()) return nullptr;
  static std::map<std::string, HBITMAP> bitmaps;
  auto it = bitmaps.find(name);
  if (it != bitmaps.end()) return it->second;
  auto* bmp = static_cast<HBITMAP>(
      ::LoadImageW(Instance(), Wide(name).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  bitmaps.emplace(name, bmp);
  return bmp;
}

HFONT Font(const std::string& name, int points, bool bold, bool underline) {
  static std::map<std::string, HFONT> fonts;
  std::string key = name + "|" + std::to_string(points) + (bold ? "b" : "") + (underline ? "u" : "");
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  LOGFONTW lf{};
  lf.lfHeight = -::MulDiv(points, DpiY(), 72);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = underline ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  std::wstring w = Wide(name.empty() ? std::string("Tahoma") : name);
  wcsncpy(lf.lfFaceName, w.c_str(), LF_FACESIZE - 1);
  HFONT f = ::CreateFontIndirectW(&lf);
  fonts.emplace(key, f);
  return f;
}

HFONT DefaultFont() { return Font("Tahoma", 8, false, false); }

int ShiftState() {
  int s = 0;
  if (::GetKeyState(VK_SHIFT) < 0) s |= 1;
  if (::GetKeyState(VK_CONTROL) < 0) s |= 2;
  if (::GetKeyState(VK_MENU) < 0) s |= 4;
  return s;
}

// ------------------------------------------------------------------ child peers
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
    case Prop::Caption: ::SetWindowTextW(hwnd_, Wide(c.Caption()).c_str()); break;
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

// ------------------------------------------------------------------ graphic peers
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

// ------------------------------------------------------------------ form window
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

HWND FormHwnd(Control& c) { return c.Parent ? reinterpret_cast<HWND>(c.Parent->hWnd()) : nullptr; }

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
  hwnd_ = ::CreateWindowExW(ex, kFormClass, Wide(f.Caption).c_str(), style, PxX(f.Left), PxY(f.Top),
                            PxX(f.Width), PxY(f.Height), owner, nullptr, Instance(), this);
  if (!hwnd_) return;
  MeasureFrame();
  if (!f.Icon.empty()) {
    HICON big = static_cast<HICON>(::LoadImageW(Instance(), Wide(f.Icon).c_str(), IMAGE_ICON, 32, 32, 0));
    HICON small = static_cast<HICON>(::LoadImageW(Instance(), Wide(f.Icon).c_str(), IMAGE_ICON, 16, 16, 0));
    if (big) ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small) ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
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
    case Prop::Caption: ::SetWindowTextW(hwnd_, Wide(f.Caption).c_str()); break;
    case Prop::Value:
      if (::IsWindowVisible(hwnd_)) {
        int want = f.WindowState() == 1 ? SW_MINIMIZE : f.WindowState() == 2 ? SW_MAXIMIZE : SW_RESTORE;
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
      // The main loop ends once no form is loaded; wake it should it be waiting.
      if (LoadedForms().empty()) ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
      break;
    }
    default: ::InvalidateRect(hwnd_, nullptr, FALSE); break;
  }
}

void FormWindow::Show(bool modal) {
  if (!hwnd_) return;
  ::SetWindowTextW(hwnd_, Wide(form_.Caption).c_str());
  // Fields set without a change notice since the windows were made (column
  // captions from the form's texts) show from the first paint.
  for (const auto& c : form_.Controls())
    if (c->peer && dynamic_cast<ChildPeer*>(c->peer.get())) c->peer->Sync(*c, Prop::Redraw);
  const bool first = !::IsWindowVisible(hwnd_);
  ::ShowWindow(hwnd_, form_.WindowState() == 1 ? SW_SHOWMINIMIZED : SW_SHOW);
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

namespace {
void BuildMenu(HMENU h, Menu& m, std::vector<Menu*>& byId) {
  for (auto& item : m.Items) {
    if (!item->Visible) continue;
    if (item->Caption == "-") {
      ::AppendMenuW(h, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING | (item->Enabled ? 0 : MF_GRAYED);
    std::wstring text = Wide(item->Caption.empty() ? item->Name : item->Caption);
    if (!item->Items.empty()) {
      HMENU sub = ::CreatePopupMenu();
      BuildMenu(sub, *item, byId);
      ::AppendMenuW(h, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
    } else {
      byId.push_back(item.get());
      ::AppendMenuW(h, flags, byId.size(), text.c_str());
    }
  }
}
}  // namespace

void FormWindow::PopupMenu(Menu& menu, int xTwips, int yTwips) {
  if (!hwnd_) return;
  HMENU h = ::CreatePopupMenu();
  std::vector<Menu*> byId;
  BuildMenu(h, menu, byId);
  POINT p{PxX(xTwips), PxY(yTwips)};
  if (xTwips < 0 || yTwips < 0) ::GetCursorPos(&p);
  else ::ClientToScreen(hwnd_, &p);
  ::SetForegroundWindow(hwnd_);
  UINT cmd = static_cast<UINT>(
      ::TrackPopupMenu(h, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, p.x, p.y, 0, hwnd_, nullptr));
  ::DestroyMenu(h);
  if (cmd >= 1 && cmd <= byId.size() && byId[cmd - 1]->Click) byId[cmd - 1]->Click();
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
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd_, &ps);
      RECT client;
      ::GetClientRect(hwnd_, &client);
      // Drawn off screen first, so pictures under labels do not flicker.
      HDC mem = ::CreateCompatibleDC(dc);
      HBITMAP bmp = ::CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
      HGDIOBJ old = ::SelectObject(mem, bmp);
      ::FillRect(mem, &ps.rcPaint, ColourBrush(form_.BackColor));
      PaintGraphics(mem, ps.rcPaint);
      ::BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top,
               mem, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
      ::SelectObject(mem, old);
      ::DeleteObject(bmp);
      ::DeleteDC(mem);
      ::EndPaint(hwnd_, &ps);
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
      int state = wp == SIZE_MINIMIZED ? 1 : wp == SIZE_MAXIMIZED ? 2 : 0;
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

// ------------------------------------------------------------------ message loop
void Dispatch(MSG& m) {
  if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
    // Key preview: the form sees every key first, also when a child has the focus.
    if (FormWindow* fw = FormOf(m.hwnd)) {
      try {
        int shift = ShiftState();
        if (m.message == WM_SYSKEYDOWN) shift |= 4;
        fw->form().Form_KeyDown(static_cast<int>(m.wParam), shift);
      } catch (...) {
      }
    }
  }
  // The key preview may have unloaded the form: its window is gone then.
  if (m.hwnd && !::IsWindow(m.hwnd)) return;
  // Tab and Shift+Tab move the focus through the form's controls.
  if (m.message == WM_KEYDOWN && m.wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0)
    if (FormWindow* fw = FormOf(m.hwnd); fw && fw->hwnd() != m.hwnd) {
      if (HWND next = ::GetNextDlgTabItem(fw->hwnd(), m.hwnd, ::GetKeyState(VK_SHIFT) < 0)) ::SetFocus(next);
      return;
    }
  ::TranslateMessage(&m);
  ::DispatchMessageW(&m);
}

}  // namespace win32

void DoEvents() {
  MSG m;
  // Bounded, so a window that keeps posting to itself cannot hold the caller forever.
  for (int n = 0; n < 20000 && ::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++n) {
    if (m.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    Dispatch(m);
  }
  RunDueTimers();  // timers of forms shown without windows
  if (Headless::doEventsHook) Headless::doEventsHook();
}

int RunMessageLoop() {
  if (LoadedForms().empty()) return 0;
  MSG m;
  while (true) {
    BOOL got = ::GetMessageW(&m, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(m.wParam);
    if (got < 0) return 1;
    Dispatch(m);
    if (LoadedForms().empty()) return 0;
  }
}

void CreatePeers(Form& form) {
  try {
    // Once per window: a form that has its window keeps its peers (and their handles).
    if (form.peer && form.peer->Handle()) return;
    for (const auto& c : form.Controls()) c->peer.reset();
    form.peer = std::make_unique<FormWindow>(form);
    if (form.peer->Handle()) form.peer->CreateControlPeers();
  } catch (...) {
  }
}

namespace {
HWND OwnerWindow() {
  HWND active = ::GetActiveWindow();
  if (active && FormOf(active)) return active;
  for (Form* f : LoadedForms())
    if (f->hWnd()) return reinterpret_cast<HWND>(f->hWnd());
  return nullptr;
}
}  // namespace

int MsgBox(const std::string& text, int style, const std::string& title) {
  Headless::msgBoxLog.push_back(std::to_string(style) + "|" + text);
  if (Headless::msgBoxAnswer) return Headless::msgBoxAnswer(text, style);
  // The program's styles are the message box's own flags, its answers the box's.
  return ::MessageBoxW(OwnerWindow(), Wide(text).c_str(), Wide(title).c_str(), static_cast<UINT>(style) | MB_SETFOREGROUND);
}

// ------------------------------------------------------------------ input box
namespace {
struct InputState {
  HWND edit = nullptr;
  bool done = false;
  bool ok = false;
  std::wstring text;
};

LRESULT CALLBACK InputProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* st = reinterpret_cast<InputState*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_NCCREATE:
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
      break;
    case WM_COMMAND:
      if (st && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        st->ok = LOWORD(wp) == IDOK;
        if (st->ok) {
          int n = ::GetWindowTextLengthW(st->edit);
          st->text.assign(static_cast<std::size_t>(n) + 1, L'\0');
          ::GetWindowTextW(st->edit, st->text.data(), n + 1);
          st->text.resize(static_cast<std::size_t>(n));
        }
        st->done = true;
        return 0;
      }
      break;
    case WM_CLOSE:
      if (st) st->done = true;
      return 0;
    default: break;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}
}  // namespace

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  Headless::inputBoxLog.push_back(prompt + "|" + defaultText);
  if (Headless::inputBoxAnswer) return Headless::inputBoxAnswer(prompt);
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = InputProc;
    wc.hInstance = Instance();
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"KvoInputBox";
    ::RegisterClassExW(&wc);
    registered = true;
  }
  InputState st;
  HWND owner = OwnerWindow();
  const int w = 360, h = 150;
  RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (owner) ::GetWindowRect(owner, &area);
  int x = area.left + ((area.right - area.left) - w) / 2, y = area.top + ((area.bottom - area.top) - h) / 2;
  HWND dlg = ::CreateWindowExW(WS_EX_DLGMODALFRAME, L"KvoInputBox", Wide(title).c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                               x, y, w, h, owner, nullptr, Instance(), &st);
  if (!dlg) return {};
  HFONT font = DefaultFont();
  auto child = [&](const wchar_t* cls, const std::wstring& text, DWORD style, int cx, int cy, int cw, int ch, int id, DWORD ex = 0) {
    HWND c = ::CreateWindowExW(ex, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, cx, cy, cw, ch, dlg,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    ::SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
  };
  child(L"STATIC", Wide(prompt), SS_LEFT, 10, 10, 250, 60, -1);
  child(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 270, 10, 70, 24, IDOK);
  child(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 270, 40, 70, 24, IDCANCEL);
  st.edit = child(L"EDIT", Wide(defaultText), ES_AUTOHSCROLL | WS_TABSTOP, 10, 80, 330, 22, 100, WS_EX_CLIENTEDGE);
  ::SendMessageW(st.edit, EM_SETSEL, 0, -1);
  if (owner) ::EnableWindow(owner, FALSE);
  ::ShowWindow(dlg, SW_SHOW);
  ::SetFocus(st.edit);
  MSG m;
  while (!st.done && ::IsWindow(dlg)) {
    BOOL got = ::GetMessageW(&m, nullptr, 0, 0);
    if (got <= 0) {
      ::PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (::IsDialogMessageW(dlg, &m)) continue;
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
  if (owner) ::EnableWindow(owner, TRUE);
  ::DestroyWindow(dlg);
  if (owner) ::SetActiveWindow(owner);
  return st.ok ? Utf8(st.text.c_str(), static_cast<int>(st.text.size())) : std::string();
}

}  // namespace kvo::ui
