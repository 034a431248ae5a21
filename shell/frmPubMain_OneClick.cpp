// The main window's one-click run: a scan of the one-click list, then its clean.
#include "core/mdlPubSelf.h"
#include "platform/GoOn.h"
#include "shell/frmPubMain.h"

namespace kvo {

void frmPubMain::RunOneClick() {
  try {
    if (picOne.BorderStyle() == ui::kBorderFixedSingle) return;  // a run is in progress
    for (ui::PictureBox* p : {&picPrivacy, &picSystem, &picRegistry, &picAdv, &picOpt}) p->SetBorderStyle(ui::kBorderNone);
    picOne.SetBorderStyle(ui::kBorderFixedSingle);
    picOne.SetPicture("ONE_STTC");
    if (!sbtCancel.Visible() && !bCleaning &&
        ui::MsgBox(GetText("ONE_CLICK"), ui::kMsgYesNoInformation) == ui::kAnswerYes) {
      // The scan reads the one-click list because picOne has the border; the clean
      // keeps the scan's start so the time covers both.
      SetEnabled(false);
      bOneClickRunning = true;
      sbtScan_Click();
      // A close asked for during the scan ends the run: nothing is cleaned unreviewed then.
      if (!bCloseRequested) sbtClean_Click();
      bOneClickRunning = false;
      SetEnabled(true);
    }
  } catch (...) {
    plat::GoOnRegardless("RunOneClick");
    bOneClickRunning = false;
    SetEnabled(true);
  }
  picOne.SetBorderStyle(ui::kBorderNone);
  CloseIfRequested();
}

}  // namespace kvo
