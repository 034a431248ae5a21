// The main window's clean: the Clean and Repair buttons.
#include "core/mdlPubSelf.h"
#include "engine/Clean.h"
#include "engine/RunClock.h"
#include "platform/GoOn.h"
#include "shell/frmPubMain.h"

namespace kvo {

void frmPubMain::sbtRepair_Click() { sbtClean_Click(); }

void frmPubMain::sbtClean_Click() {
  try {
    if (sbtCancel.Visible() || bCleaning) return;
    const int n = lsvResult.Count();
    if (n < 1) return;
    bCleaning = true;
  } catch (...) {
    plat::GoOnRegardless("sbtClean_Click: the guard");
    return;
  }

  CleanTotals totals;
  try {
    lblTime.SetCaption("? second(s).");
    lblSum.SetCaption("Sum: cleaned/repaired ? item(s), ? KB.");
    lblProgS.SetCaption("Cleaning/repairing the checked items, please wait...");
    lblProgMI.SetVisible(true);
    lblProgMI.SetWidth(0);
    if (picOne.BorderStyle() != ui::kBorderFixedSingle) dRunStart = RunClockNow();
    lblProgMO.SetBorderStyle(ui::kBorderFixedSingle);
    webGIF.SetVisible(true);
    WaitForBusyPage();
    lsvResult.SetEnabled(false);
    // Rows may have come or gone while the busy page loaded; the clean counts afresh.
    totals = CleanCheckedRows();
  } catch (...) {
    plat::GoOnRegardless("sbtClean_Click: the run");
    // The end steps below still run.
  }

  try {
    lblProgMI.SetWidth(lblProgMO.Width());
    lblProgMI.SetCaption("100%");
    bCleaning = false;
    lsvResult.SetEnabled(true);
    webGIF.SetVisible(false);
    // Rows left because they could not be repaired are said once, with the likely reason.
    const std::string left = NotRepairedText(totals);
    lblProgS.SetCaption(left.empty() ? "Finished." : left);
    lblTime.SetCaption(SecondsText(ElapsedSeconds(dRunStart)));
    lblSum.SetCaption(CleanSumText(totals));
  } catch (...) {
    plat::GoOnRegardless("sbtClean_Click: the end steps");
    bCleaning = false;
  }
  CloseIfRequested();
}

}  // namespace kvo
