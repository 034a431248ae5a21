// Shared by the Windows peers of the window toolkit.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/GoOn.h"
#include "platform/ui/Controls.h"
#include "platform/win32/UiGdi.h"
#include "platform/win32/Win32.h"

namespace kvo::ui::win32 {

// The platform layer's conversion at the boundary serves the peers too.
using plat::win32::Narrow;
using plat::win32::Widen;

inline HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

// Twips to device pixels and back through the screen's real resolution.
int DpiX();
int DpiY();
int PxX(int twips);
int PxY(int twips);
int TwipsX(int px);
int TwipsY(int px);

// 0x00BBGGRR, or a system colour (IsSystemColour).
COLORREF Colour(std::uint32_t c);
HBRUSH ColourBrush(std::uint32_t c);  // cached until the program ends, not to be deleted

// A bitmap resource by name, cached; nullptr when the program holds none of that name.
HBITMAP ResourceBitmap(const std::string& name);
HFONT Font(const std::string& name, int points, bool bold, bool underline);
HFONT DefaultFont();  // Tahoma 8

// Private messages of our windows.
enum : UINT {
  kMsgAfterClick = WM_APP + 1,   // wParam: the native item, lParam: kind (see the peers)
  kMsgSyncSelection = WM_APP + 2,
  kMsgPageLoaded = WM_APP + 3,
  kMsgNodeClick = WM_APP + 4,
  kMsgFocus = WM_APP + 5,         // lParam: 1 the focus arrived, 2 it left (posted, so they keep their order)
};

// Shift state as handlers receive it: 1 shift, 2 ctrl, 4 alt.
int ShiftState();

class FormWindow;
FormWindow* FormOf(HWND hwnd);            // the form window that a window belongs to
HWND FormHwnd(Control& c);                // the window of the control's form (0 without)

// A peer that is a child window of its form's window. The form window forwards
// the notifications it gets for the child (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
// colour messages) to the peer.
class ChildPeer : public Peer {
 public:
  ChildPeer(Control& c, HWND hwnd);
  ~ChildPeer() override;
  std::uintptr_t Handle() const override { return reinterpret_cast<std::uintptr_t>(hwnd_); }
  void Sync(Control& c, Prop what) override;
  HWND hwnd() const { return hwnd_; }
  Control& control() { return control_; }

  // Answers to the form window; false: not handled.
  virtual bool OnCommand(WORD code) { (void)code; return false; }
  virtual bool OnNotify(NMHDR* nm, LRESULT& result) { (void)nm; (void)result; return false; }
  virtual bool OnDrawItem(DRAWITEMSTRUCT* dis) { (void)dis; return false; }
  virtual HBRUSH OnColour(HDC dc);
  virtual void OnPrivate(UINT msg, WPARAM wp, LPARAM lp) { (void)msg; (void)wp; (void)lp; }
  // The focus notices of a window that reports them: posted when the focus moves and
  // handed to the form once the move is over (a handler may then show a message box
  // or move the focus itself).
  void PostFocus(bool arrived);
  void ReportFocus(bool arrived);

  static ChildPeer* From(HWND hwnd);

 protected:
  void Place();
  void DestroyWindowNow();
  Control& control_;
  HWND hwnd_;
  bool syncing_ = false;  // a change we make ourselves: its notifications are not the user's
};

// A control without a window of its own (labels, pictures): the form paints it and
// hands it the mouse.
class GraphicPeer : public Peer {
 public:
  explicit GraphicPeer(Control& c) : control_(c) { drawn_ = Rect(); }
  std::uintptr_t Handle() const override;
  void Sync(Control& c, Prop what) override;
  virtual void Paint(HDC dc, const RECT& r) = 0;
  RECT Rect() const;  // in the form's client pixels
  Control& control() { return control_; }
  virtual HCURSOR Cursor() const { return nullptr; }

 protected:
  Control& control_;
  RECT drawn_{0, 0, 0, 0};  // where it was last painted
};

class FormWindow : public FormPeer {
 public:
  explicit FormWindow(Form& f);
  ~FormWindow() override;
  void Sync(Form& f, Prop what) override;
  std::uintptr_t Handle() const override { return reinterpret_cast<std::uintptr_t>(hwnd_); }
  void Show(bool modal) override;
  void Hide() override;
  void PopupMenu(Menu& menu, int xTwips, int yTwips) override;
  void CreateControlPeers() override;

  HWND hwnd() const { return hwnd_; }
  Form& form() { return form_; }
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp);
  // Timer peers register their timers with the form window.
  UINT_PTR AddTimer(Timer* t);
  void RemoveTimer(UINT_PTR id);
  void MeasureFrame();

 private:
  void PaintGraphics(HDC dc, const RECT& clip);
  GraphicPeer* GraphicAt(POINT p) const;
  void Mouse(UINT msg, WPARAM wp, LPARAM lp);
  Form& form_;
  HWND hwnd_ = nullptr;
  GraphicPeer* captured_ = nullptr;
  int capturedButtons_ = 0;
  std::map<UINT_PTR, Timer*> timers_;
  UINT_PTR nextTimer_ = 100;
  IconHandle bigIcon_, smallIcon_;  // the form's own icons, freed once its window is gone
};

// Builds the peer of one control (nullptr for a kind without one, e.g. the file lister).
std::unique_ptr<Peer> MakePeer(Control& c, FormWindow& form);
std::unique_ptr<Peer> MakeListPeer(Control& c, FormWindow& form);  // trees and lists

// Hands one message on, after the form's key preview and the tab moves.
void Dispatch(MSG& msg);

// The window a message or input box belongs to: the active form, else any loaded one.
HWND OwnerWindow();

}  // namespace kvo::ui::win32
