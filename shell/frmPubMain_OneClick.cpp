// The main window's one-click run: a scan of the one-click list, then its clean.
#include "core/mdlPubSelf.h"
#include "platform/GoOn.h"
#include "shell/frmPubMain.h"

namespace kvo {

void frmPubMain::RunOneClick() {
  try {
    if (picOne.BorderStyle() == 1) return;  // a run is in progress
    for (ui::PictureBox* p : {&picPrivacy, &picSystem, &picRegistry, &picAdv, &picOpt}) p->SetBorderStyle(0);
    picOne.SetBorderStyle(1);
    picOne.SetPicture("ONE_STTC");
    if (!sbtCancel.Visible() && !bCleaning && ui::MsgBox(GetText("ONE_CLICK"), 68) == 6) {
      // The scan reads the one-click list because picOne has the border; the clean
      // keeps the scan's start so the time covers both.
      SetEnabled(false);
      sbtScan_Click();
      sbtClean_Click();
      SetEnabled(true);
    }
  } catch (...) {
    plat::GoOnRegardless("RunOneClick");
    SetEnabled(true);
  }
  picOne.SetBorderStyle(0);
}

}  // namespace kvo
