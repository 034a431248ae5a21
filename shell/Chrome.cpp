// What the missing system frame would give the skinned main window: hover
// pictures on the picture buttons, dragging by the background, minimise and close;
// and the busy page's load.
#include <chrono>

#include "core/mdlPubSelf.h"
#include "platform/HelperLib.h"
#include "platform/Platform.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {
constexpr std::uint32_t kNcLButtonDown = 0xA1;  // left button pressed outside the client area
constexpr std::uintptr_t kHitCaption = 2;

SystemHelper& Helper() {
  static SystemHelper local;
  return Mod().oSystemHelper ? *Mod().oSystemHelper : local;
}

// A marked button (the current page, or the open command) keeps its plain picture.
void Hover(ui::PictureBox& button, const char* name, bool always, bool& shown) {
  if (always || button.BorderStyle() == ui::kBorderNone) button.SetPicture(std::string(name) + "_ACTV");
  shown = true;
}
}  // namespace

void frmPubMain::picMini_MouseMove(int, int, int, int) { Hover(picMini, "MINI", true, bHoverShown); }
void frmPubMain::picClose_MouseMove(int, int, int, int) { Hover(picClose, "CLOSE", true, bHoverShown); }
void frmPubMain::picPrivacy_MouseMove(int, int, int, int) { Hover(picPrivacy, "PRIVACY", false, bHoverShown); }
void frmPubMain::picSystem_MouseMove(int, int, int, int) { Hover(picSystem, "SYS", false, bHoverShown); }
void frmPubMain::picRegistry_MouseMove(int, int, int, int) { Hover(picRegistry, "REG", false, bHoverShown); }
void frmPubMain::picAdv_MouseMove(int, int, int, int) { Hover(picAdv, "ADV", false, bHoverShown); }
void frmPubMain::picOpt_MouseMove(int, int, int, int) { Hover(picOpt, "OPT", false, bHoverShown); }
void frmPubMain::picOne_MouseMove(int, int, int, int) { Hover(picOne, "ONE", false, bHoverShown); }

void frmPubMain::ResetHoverPictures() {
  if (!bHoverShown) return;
  picMini.SetPicture("MINI_STTC");
  picClose.SetPicture("CLOSE_STTC");
  picPrivacy.SetPicture("PRIVACY_STTC");
  picSystem.SetPicture("SYS_STTC");
  picRegistry.SetPicture("REG_STTC");
  picAdv.SetPicture("ADV_STTC");
  picOpt.SetPicture("OPT_STTC");
  picOne.SetPicture("ONE_STTC");
  bHoverShown = false;
}

void frmPubMain::lblBorder_MouseMove(int button, int, int, int) {
  ResetHoverPictures();
  DragMainWindow(button);
}

void frmPubMain::picTitle_MouseMove(int button, int shift, int x, int y) { lblBorder_MouseMove(button, shift, x, y); }
void frmPubMain::lblFrame_MouseMove(int button, int, int, int) { DragMainWindow(button); }
void frmPubMain::lst_MouseMove(int button, int, int, int) { DragMainWindow(button); }
void frmPubMain::trvRes_MouseMove(int button, int, int, int) { DragMainWindow(button); }

void frmPubMain::DragMainWindow(int button) {
  if (button != ui::kLeftButton) return;  // the left button alone
  // Hands the mouse to the system's move loop as a press on a title bar would;
  // the call returns when the button is released.
  plat::ReleaseCapture();
  Helper().SendWindowMessage(hWnd(), kNcLButtonDown, kHitCaption, 0);
}

void frmPubMain::picMini_MouseUp(int button, int, int, int) {
  if (button != ui::kLeftButton) return;
  SetWindowState(ui::kWindowMinimised);
}

void frmPubMain::picClose_MouseUp(int button, int, int, int) {
  if (button != ui::kLeftButton) return;
  UnloadMain();
}

// Our busy page has neither scroll bars nor a context menu; what is left of the
// rule is to note that the page is there.
void frmPubMain::webGIF_DocumentComplete() { mhtmLoaded = true; }

void frmPubMain::WaitForBusyPage() {
  // Bounded, so a page that never reports its load cannot hang a scan.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (webGIF.Busy() && std::chrono::steady_clock::now() < until) ui::DoEvents();
}

}  // namespace kvo
