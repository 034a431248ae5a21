// The main window's keys. The window sees every key before the focused control;
// each key only calls the handler its button or menu item calls, and that handler
// decides whether anything happens. The key goes on to the focused control.
#include "platform/GoOn.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {

// Shift states: exactly these modifiers held.
constexpr int kNoModifier = 0;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;

// Key codes.
constexpr int kKeyEscape = 27;
constexpr int kKeyDigit1 = 49;  // the main keyboard's digit, not the keypad's
constexpr int kKeyA = 65;
constexpr int kKeyI = 73;
constexpr int kKeyO = 79;
constexpr int kKeyP = 80;
constexpr int kKeyR = 82;
constexpr int kKeyS = 83;
constexpr int kKeyX = 88;
constexpr int kKeyF1 = 112;
constexpr int kKeyF3 = 114;
constexpr int kKeyF4 = 115;
constexpr int kKeyF5 = 116;

}  // namespace

void frmPubMain::Form_KeyDown(int keyCode, int shift) {
  try {
    if (shift == kCtrl) {
      // The result commands, as the toolbar and the pop-up menu give them.
      switch (keyCode) {
        case kKeyX: sbtToolbar_Click(0); break;
        case kKeyO: sbtToolbar_Click(1); break;
        case kKeyP: sbtToolbar_Click(2); break;
        case kKeyI: sbtToolbar_Click(3); break;
        default: break;
      }
    } else if (shift == kNoModifier) {
      switch (keyCode) {
        case kKeyF1: TypeForm().menhh_Click(); break;
        case kKeyF3: sbtScan_Click(); break;
        // On the Registry page too, where it does what Repair does.
        case kKeyF5: sbtClean_Click(); break;
        case kKeyDigit1: picOne_MouseUp(ui::kLeftButton, 0, 0, 0); break;
        case kKeyP: picPrivacy_MouseUp(ui::kLeftButton, 0, 0, 0); break;
        case kKeyS: picSystem_MouseUp(ui::kLeftButton, 0, 0, 0); break;
        case kKeyR: picRegistry_MouseUp(ui::kLeftButton, 0, 0, 0); break;
        case kKeyA: picAdv_MouseUp(ui::kLeftButton, 0, 0, 0); break;
        case kKeyO: picOpt_MouseUp(ui::kLeftButton, 0, 0, 0); break;
        case kKeyEscape:
          if (sbtCancel.Visible()) sbtCancel_Click();  // only while a scan runs
          break;
        default: break;
      }
    }
  } catch (...) {
    plat::GoOnRegardless("Form_KeyDown: the key's handler");
  }
  try {
    if (shift == kAlt && keyCode == kKeyF4) UnloadMain();
  } catch (...) {
    plat::GoOnRegardless("Form_KeyDown: Alt+F4");
  }
}

}  // namespace kvo
