// Windows peers of the simple controls: labels, pictures, buttons, boxes, timers
// and the busy page.
#include "platform/win32/UiWin32.h"

namespace kvo::ui::win32 {

namespace {

HWND MakeChild(FormWindow& form, const wchar_t* cls, DWORD style, DWORD ex, Control& c) {
  style |= WS_CHILD | WS_CLIPSIBLINGS | (c.Shown() ? WS_VISIBLE : 0) | (c.Enabled() ? 0 : WS_DISABLED);
  return ::CreateWindowExW(ex, cls, Widen(c.Caption()).c_str(), style, PxX(c.AbsLeft()), PxY(c.AbsTop()), PxX(c.Width()),
                           PxY(c.Height()), form.hwnd(), nullptr, Instance(), nullptr);
}

// The toolkit's default back colour is the window's; buttons, boxes and frames
// without a colour of their own take the button face, as such controls do.
std::uint32_t FaceOr(std::uint32_t c) { return c == kSystemWindow ? kSystemButtonFace : c; }

// Colours of a box or frame: its text on its own back colour.
class FacePeer : public ChildPeer {
 public:
  using ChildPeer::ChildPeer;
  HBRUSH OnColour(HDC dc) override {
    ::SetTextColor(dc, Colour(control_.ForeColor()));
    ::SetBkColor(dc, Colour(FaceOr(control_.BackColor())));
    return ColourBrush(FaceOr(control_.BackColor()));
  }
};

void DrawBorder(HDC dc, RECT& r, int style) {
  if (style != kBorderFixedSingle) return;
  ::DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
}

// ------------------------------------------------------------------ label
class LabelPeer : public GraphicPeer {
 public:
  explicit LabelPeer(Control& c) : GraphicPeer(c) {
    Fit();
    drawn_ = Rect();
  }
  void Sync(Control& c, Prop what) override {
    if (what == Prop::Caption || what == Prop::Font || what == Prop::Geometry) Fit();
    GraphicPeer::Sync(c, what);
  }
  void Paint(HDC dc, const RECT& rect) override {
    auto& l = static_cast<Label&>(control_);
    RECT r = rect;
    if (l.BackStyleOpaque) ::FillRect(dc, &r, ColourBrush(l.BackColor()));
    if (l.BorderStyle() == kBorderFixedSingle) {
      // A single line, as a flat label's border.
      ::FrameRect(dc, &r, ColourBrush(kSystemWindowFrame));
      ::InflateRect(&r, -1, -1);
    }
    if (l.Caption().empty()) return;
    UINT align = l.Alignment == kAlignRight ? DT_RIGHT : l.Alignment == kAlignCentre ? DT_CENTER : DT_LEFT;
    std::wstring text = Widen(l.Caption());
    UINT lines = l.AutoSize ? DT_SINGLELINE : DT_WORDBREAK;
    UINT prefix = l.UseMnemonic ? 0 : DT_NOPREFIX;
    int points = l.FontSize;
    if (l.ShrinkToFit && !l.AutoSize) {
      for (; points > l.FontSize - Label::kShrinkPoints && points > 1; --points) {
        SelectedObject trial(dc, Font(l.FontName, points, l.FontBold, l.FontUnderline));
        RECT need{r.left, r.top, r.right, r.top};
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need, DT_CALCRECT | lines | prefix);
        if (need.bottom <= r.bottom && need.right <= r.right) break;
      }
    }
    SelectedObject font(dc, Font(l.FontName, points, l.FontBold, l.FontUnderline));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, Colour(l.ForeColor()));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, align | lines | prefix);
  }
  HCURSOR Cursor() const override {
    if (static_cast<Label&>(control_).MousePointer == kPointerCustom) return ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND));
    return nullptr;
  }

 private:
  // An auto-sized label is as wide as its caption on one line (and its border).
  void Fit() {
    auto& l = static_cast<Label&>(control_);
    if (!l.AutoSize) return;
    int px = l.BorderStyle() == kBorderFixedSingle ? 2 : 0;
    if (!l.Caption().empty()) {
      WindowDC screen(nullptr);
      SelectedObject font(screen.get(), Font(l.FontName, l.FontSize, l.FontBold, l.FontUnderline));
      std::wstring text = Widen(l.Caption());
      SIZE ts{0, 0};
      ::GetTextExtentPoint32W(screen.get(), text.c_str(), static_cast<int>(text.size()), &ts);
      px += ts.cx + 1;  // the last glyph's overhang
    }
    int width = TwipsX(px);
    if (width != l.Width()) l.SetWidth(width);  // comes back here once, already fitting
  }
};

// A picture that fails to load leaves the one shown in place, in the model too.
void KeepShownPicture(Control& c, std::string& shown) {
  if (c.Picture().empty() || ResourceBitmap(c.Picture())) shown = c.Picture();
  else c.KeepPicture(shown);
}

// ------------------------------------------------------------------ picture
class PicturePeer : public GraphicPeer {
 public:
  explicit PicturePeer(Control& c) : GraphicPeer(c) { KeepShownPicture(c, shown_); }
  void Sync(Control& c, Prop what) override {
    if (what == Prop::Picture) KeepShownPicture(c, shown_);
    GraphicPeer::Sync(c, what);
  }
  void Paint(HDC dc, const RECT& rect) override {
    RECT r = rect;
    ::FillRect(dc, &r, ColourBrush(control_.BackColor()));
    RECT inner = r;
    if (control_.BorderStyle() == kBorderFixedSingle) ::InflateRect(&inner, -2, -2);
    if (HBITMAP bmp = ResourceBitmap(control_.Picture())) {
      BITMAP bm{};
      ::GetObjectW(bmp, sizeof bm, &bm);
      MemoryDC mem(dc);
      SelectedObject picture(mem.get(), bmp);
      ::BitBlt(dc, inner.left, inner.top, std::min<LONG>(bm.bmWidth, inner.right - inner.left),
               std::min<LONG>(bm.bmHeight, inner.bottom - inner.top), mem.get(), 0, 0, SRCCOPY);
    }
    DrawBorder(dc, r, control_.BorderStyle());
  }

 private:
  std::string shown_;
};

// ------------------------------------------------------------------ picture button
class ButtonPeer : public ChildPeer {
 public:
  ButtonPeer(Control& c, FormWindow& f) : ChildPeer(c, MakeChild(f, L"BUTTON", BS_OWNERDRAW | WS_TABSTOP, 0, c)) {
    KeepShownPicture(c, shown_);
  }
  void Sync(Control& c, Prop what) override {
    if (what == Prop::Picture) KeepShownPicture(c, shown_);
    ChildPeer::Sync(c, what);
  }
  bool OnCommand(WORD code) override {
    if (code == BN_CLICKED && control_.Click && control_.Enabled()) control_.Click();
    return code == BN_CLICKED;
  }
  bool OnDrawItem(DRAWITEMSTRUCT* dis) override {
    HDC dc = dis->hDC;
    RECT r = dis->rcItem;
    bool pressed = (dis->itemState & ODS_SELECTED) != 0;
    bool disabled = (dis->itemState & ODS_DISABLED) != 0 || !control_.Enabled();
    std::uint32_t back = FaceOr(control_.BackColor());
    ::FillRect(dc, &r, ColourBrush(back));
    ::DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    if (pressed) ::OffsetRect(&r, 1, 1);
    DrawFace(dc, r, disabled);
    if ((dis->itemState & ODS_FOCUS) && !disabled) {
      RECT f = dis->rcItem;
      ::InflateRect(&f, -4, -4);
      ::DrawFocusRect(dc, &f);
    }
    return true;
  }

 private:
  // The picture and the caption, centred together.
  void DrawFace(HDC dc, const RECT& r, bool disabled) {
    SelectedObject font(dc, DefaultFont());
    std::wstring text = Widen(control_.Caption());
    SIZE ts{0, 0};
    if (!text.empty()) {
      // "&" marks the access key, as on a button.
      RECT calc{0, 0, 0, 0};
      ::DrawTextW(dc, text.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE);
      ts.cx = calc.right;
    }
    int picW = 0, picH = 0;
    HBITMAP bmp = ResourceBitmap(control_.Picture());
    if (bmp) {
      BITMAP bm{};
      ::GetObjectW(bmp, sizeof bm, &bm);
      picW = bm.bmWidth, picH = bm.bmHeight;
    }
    int gap = picW && !text.empty() ? 4 : 0;
    int x = r.left + ((r.right - r.left) - (picW + gap + ts.cx)) / 2;
    if (bmp) {
      MemoryDC mem(dc);
      SelectedObject picture(mem.get(), bmp);
      int y = r.top + ((r.bottom - r.top) - picH) / 2;
      ::TransparentBlt(dc, x, y, picW, picH, mem.get(), 0, 0, picW, picH, RGB(255, 0, 255));
    }
    RECT tr{x + picW + gap, r.top, r.right, r.bottom};
    ::SetBkMode(dc, TRANSPARENT);
    if (disabled) {
      // Embossed grey, as a disabled button's caption.
      RECT shade = tr;
      ::OffsetRect(&shade, 1, 1);
      ::SetTextColor(dc, ::GetSysColor(COLOR_3DHILIGHT));
      ::DrawTextW(dc, text.c_str(), -1, &shade, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    } else {
      ::SetTextColor(dc, Colour(control_.ForeColor()));
    }
    ::DrawTextW(dc, text.c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }

  std::string shown_;
};

// ------------------------------------------------------------------ check box, option button
// Both show the model's value as the button's check state; only the user's click
// goes back to the model, never the program's own BM_SETCHECK.
WPARAM CheckStateOf(CheckBox& c) { return static_cast<WPARAM>(c.Value()); }
WPARAM CheckStateOf(OptionButton& c) { return c.Value() ? BST_CHECKED : BST_UNCHECKED; }

template <class Model, DWORD kStyle>
class TogglePeer : public FacePeer {
 public:
  TogglePeer(Control& c, FormWindow& f) : FacePeer(c, MakeChild(f, L"BUTTON", kStyle | WS_TABSTOP, 0, c)) { Apply(); }
  void Sync(Control& c, Prop what) override {
    if (what == Prop::Value) {
      Apply();
      return;
    }
    ChildPeer::Sync(c, what);
  }
  bool OnCommand(WORD code) override {
    if (code != BN_CLICKED) return false;
    if (!syncing_) static_cast<Model&>(control_).UserClick();
    return true;
  }

 private:
  void Apply() {
    if (!hwnd_) return;
    syncing_ = true;
    ::SendMessageW(hwnd_, BM_SETCHECK, CheckStateOf(static_cast<Model&>(control_)), 0);
    syncing_ = false;
  }
};
using CheckPeer = TogglePeer<CheckBox, BS_3STATE>;
using OptionPeer = TogglePeer<OptionButton, BS_RADIOBUTTON>;

// ------------------------------------------------------------------ text box
class TextPeer : public ChildPeer {
 public:
  TextPeer(Control& c, FormWindow& f)
      : ChildPeer(c, MakeChild(f, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, c)) {
    Limits();
    if (hwnd_) ::SetWindowSubclass(hwnd_, &TextPeer::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~TextPeer() override {
    if (hwnd_) ::RemoveWindowSubclass(hwnd_, &TextPeer::Subclass, 1);
  }
  void Sync(Control& c, Prop what) override {
    Limits();  // set as plain fields, perhaps after the window was made
    if (what == Prop::Caption && fromUser_) return;  // the window holds that text already
    if (what == Prop::Selection) {
      auto& t = static_cast<TextBox&>(control_);
      const bool all = t.SelStart == 0 && t.SelLength >= static_cast<int>(t.Text().size());
      if (hwnd_) ::SendMessageW(hwnd_, EM_SETSEL, all ? 0 : static_cast<WPARAM>(t.SelStart),
                                all ? -1 : static_cast<LPARAM>(t.SelStart + t.SelLength));
      return;
    }
    ChildPeer::Sync(c, what);
  }
  bool OnCommand(WORD code) override {
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
      if (code == EN_SETFOCUS) Limits();
      PostFocus(code == EN_SETFOCUS);
      return true;
    }
    if (code != EN_CHANGE) return false;
    if (syncing_) return true;
    int n = ::GetWindowTextLengthW(hwnd_);
    std::wstring w(static_cast<std::size_t>(n) + 1, L'\0');
    ::GetWindowTextW(hwnd_, w.data(), n + 1);
    auto& t = static_cast<TextBox&>(control_);
    fromUser_ = true;
    t.SetText(Narrow(w.c_str(), static_cast<std::size_t>(n)));
    fromUser_ = false;
    if (t.Change) t.Change();
    return true;
  }

 private:
  void Limits() {
    auto& t = static_cast<TextBox&>(control_);
    if (!hwnd_ || (t.MaxLength == maxLength_ && t.Locked == locked_)) return;
    maxLength_ = t.MaxLength;
    locked_ = t.Locked;
    ::SendMessageW(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_ > 0 ? maxLength_ : 0), 0);
    ::SendMessageW(hwnd_, EM_SETREADONLY, locked_ ? TRUE : FALSE, 0);
  }
  // Typed characters pass the box's KeyPress first, which may drop them.
  static LRESULT CALLBACK Subclass(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<TextPeer*>(data);
    if (msg == WM_CHAR) {
      try {
        auto& t = static_cast<TextBox&>(self->control_);
        if (t.KeyPress) {
          int key = static_cast<int>(wp);
          t.KeyPress(key);
          if (key == 0) return 0;
          wp = static_cast<WPARAM>(key);
        }
      } catch (...) {
        plat::GoOnRegardless("a text box's KeyPress");
        return 0;
      }
    }
    return ::DefSubclassProc(h, msg, wp, lp);
  }
  bool fromUser_ = false;
  int maxLength_ = 0;
  bool locked_ = false;
};

// A frame is drawn by its form, under the controls it holds (its labels are drawn by
// the form too, so a window of its own would hide them): an etched line round it
// with its caption at the top, or nothing for a plain holder.
class FramePeer : public GraphicPeer {
 public:
  using GraphicPeer::GraphicPeer;
  void Paint(HDC dc, const RECT& rect) override {
    if (control_.BorderStyle() != kBorderFixedSingle) return;
    const std::uint32_t back = FaceOr(control_.BackColor());
    SelectedObject font(dc, DefaultFont());
    std::wstring text = Widen(control_.Caption());
    SIZE ts{0, 0};
    ::GetTextExtentPoint32W(dc, L"Ag", 2, &ts);
    RECT edge = rect;
    edge.top += ts.cy / 2;
    ::DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
    if (!text.empty()) {
      RECT tr{rect.left + 8, rect.top, rect.right - 8, rect.top + ts.cy};
      RECT calc = tr;
      ::DrawTextW(dc, text.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE);
      RECT behind{calc.left - 2, calc.top, std::min(calc.right + 2, tr.right), calc.bottom};
      ::FillRect(dc, &behind, ColourBrush(back));
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, Colour(control_.ForeColor()));
      ::DrawTextW(dc, text.c_str(), -1, &tr, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
  }
};

// ------------------------------------------------------------------ timer
class TimerPeer : public Peer {
 public:
  TimerPeer(Timer& t, FormWindow& f) : timer_(t), form_(f), id_(f.AddTimer(&t)) { Apply(); }
  ~TimerPeer() override { form_.RemoveTimer(id_); }
  void Sync(Control&, Prop what) override {
    if (what == Prop::Destroy) {
      form_.RemoveTimer(id_);
      return;
    }
    if (what == Prop::Value || what == Prop::Enabled) Apply();
  }
  std::uintptr_t Handle() const override { return 0; }

 private:
  void Apply() {
    HWND h = form_.hwnd();
    if (!h) return;
    ::KillTimer(h, id_);
    if (timer_.Enabled() && timer_.Interval() > 0) ::SetTimer(h, id_, static_cast<UINT>(timer_.Interval()), nullptr);
  }
  Timer& timer_;
  FormWindow& form_;
  UINT_PTR id_;
};

// ------------------------------------------------------------------ busy page
const wchar_t kBusyClass[] = L"KvoBusyPage";
constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT kFrameMs = 80;

class BusyPeer : public ChildPeer {
 public:
  BusyPeer(Control& c, FormWindow& f) : ChildPeer(c, Create(f, c)), form_(f) {
    if (hwnd_) ::SetWindowLongPtrW(hwnd_, 0, reinterpret_cast<LONG_PTR>(this));
    Load();
  }
  ~BusyPeer() override {
    if (hwnd_) ::SetWindowLongPtrW(hwnd_, 0, 0);
  }
  void Sync(Control& c, Prop what) override {
    if (what == Prop::Value) {
      Load();
      // Loaded once the message loop runs, as a page that loads on its own.
      if (hwnd_) ::PostMessageW(form_.hwnd(), kMsgPageLoaded, reinterpret_cast<WPARAM>(hwnd_), 0);
      return;
    }
    ChildPeer::Sync(c, what);
    if (what == Prop::Visible) Animate();
  }
  void OnPrivate(UINT msg, WPARAM, LPARAM) override {
    if (msg == kMsgPageLoaded) static_cast<BusyPage&>(control_).Complete();
  }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<BusyPeer*>(::GetWindowLongPtrW(hwnd, 0));
    try {
      switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_CONTEXTMENU: return 0;  // the page has no menu
        case WM_PAINT: {
          PaintDC paint(hwnd);
          if (self) self->Paint(paint.get());
          return 0;
        }
        case WM_TIMER:
          if (self && wp == kFrameTimer) {
            self->frame_ = self->frames_ ? (self->frame_ + 1) % self->frames_ : 0;
            ::InvalidateRect(hwnd, nullptr, FALSE);
          }
          return 0;
        default: break;
      }
    } catch (...) {
      plat::GoOnRegardless("the busy page's window");
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
  }

 private:
  static HWND Create(FormWindow& f, Control& c) {
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = Proc;
      wc.cbWndExtra = sizeof(LONG_PTR);
      wc.hInstance = Instance();
      wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
      wc.lpszClassName = kBusyClass;
      ::RegisterClassExW(&wc);
      registered = true;
    }
    return MakeChild(f, kBusyClass, 0, 0, c);
  }
  void Load() {
    auto& page = static_cast<BusyPage&>(control_);
    if (page.animationPath == loaded_) {
      Animate();
      return;
    }
    strip_.Reset();
    frames_ = frame_ = side_ = 0;
    loaded_ = page.animationPath;
    if (!loaded_.empty())
      strip_.Reset(static_cast<HBITMAP>(
          ::LoadImageW(nullptr, Widen(loaded_).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    if (strip_) {
      BITMAP bm{};
      ::GetObjectW(strip_.get(), sizeof bm, &bm);
      side_ = bm.bmHeight;
      frames_ = side_ > 0 ? bm.bmWidth / side_ : 0;  // square frames side by side
    }
    Animate();
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
  }
  void Animate() {
    if (!hwnd_) return;
    if (frames_ > 1 && control_.Shown()) ::SetTimer(hwnd_, kFrameTimer, kFrameMs, nullptr);
    else ::KillTimer(hwnd_, kFrameTimer);
  }
  void Paint(HDC dc) {
    RECT r;
    ::GetClientRect(hwnd_, &r);
    // The page sits on the window and shares its colour.
    std::uint32_t back = control_.Parent ? control_.Parent->BackColor : control_.BackColor();
    ::FillRect(dc, &r, ColourBrush(back));
    if (!strip_ || frames_ == 0) return;
    MemoryDC mem(dc);
    SelectedObject frames(mem.get(), strip_.get());
    int x = (r.right - side_) / 2, y = (r.bottom - side_) / 2;
    ::BitBlt(dc, x, y, side_, side_, mem.get(), frame_ * side_, 0, SRCCOPY);
  }
  FormWindow& form_;
  GdiObject<HBITMAP> strip_;  // the frames side by side
  std::string loaded_;
  int frames_ = 0, frame_ = 0, side_ = 0;
};

}  // namespace

std::unique_ptr<Peer> MakePeer(Control& c, FormWindow& form) {
  if (dynamic_cast<Label*>(&c)) return std::make_unique<LabelPeer>(c);
  if (dynamic_cast<PictureBox*>(&c)) return std::make_unique<PicturePeer>(c);
  if (dynamic_cast<SuperButton*>(&c)) return std::make_unique<ButtonPeer>(c, form);
  if (dynamic_cast<CheckBox*>(&c)) return std::make_unique<CheckPeer>(c, form);
  if (dynamic_cast<OptionButton*>(&c)) return std::make_unique<OptionPeer>(c, form);
  if (dynamic_cast<TextBox*>(&c)) return std::make_unique<TextPeer>(c, form);
  if (dynamic_cast<Frame*>(&c)) return std::make_unique<FramePeer>(c);
  if (auto* t = dynamic_cast<Timer*>(&c)) return std::make_unique<TimerPeer>(*t, form);
  if (dynamic_cast<BusyPage*>(&c)) return std::make_unique<BusyPeer>(c, form);
  return MakeListPeer(c, form);  // lists and trees; the file lister has no window
}

}  // namespace kvo::ui::win32
