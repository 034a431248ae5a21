// The main window's scan: the Scan and Cancel buttons and the progress bar.
#include <string>
#include <vector>

#include "advanced/AdvancedScan.h"
#include "core/mdlPubSelf.h"
#include "engine/DuplicateRecheck.h"
#include "engine/ResultRow.h"
#include "engine/RunClock.h"
#include "engine/ScanDriver.h"
#include "engine/ScanFunction.h"
#include "platform/GoOn.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {
bool Bordered(const ui::Control& c) { return c.BorderStyle() == ui::kBorderFixedSingle; }
}  // namespace

void frmPubMain::AdvanceProgress() {
  const int outer = lblProgMO.Width();
  if (lblProgMI.Width() > outer) {
    lblProgMI.SetWidth(outer);
  } else {
    lblProgMI.SetWidth(lblProgMI.Width() + Mod().iProgressStep);
  }
  if (outer > 0) lblProgMI.SetCaption(PercentText(static_cast<double>(lblProgMI.Width()) / outer));
}

void frmPubMain::sbtCancel_Click() { Mod().bCancel = true; }

void frmPubMain::sbtScan_Click() {
  try {
    if (sbtCancel.Visible() || bCleaning) return;
    mdlPubSelf& m = Mod();
    m.bCancel = false;
    sbtScan.SetVisible(false);
    sbtCancel.SetVisible(true);
    lblTime.SetCaption("? second(s).");
    lblSum.SetCaption(Bordered(picRegistry) ? "Sum: ? item(s) found." : "Sum: ? item(s), ? KB found.");
    lblProgMI.SetVisible(true);
    lblProgMI.SetWidth(0);
    dRunStart = RunClockNow();
    lblProgMO.SetBorderStyle(ui::kBorderFixedSingle);
    webGIF.SetVisible(true);
    WaitForBusyPage();
    lsvResult.Clear();
    ForgetDuplicateGroups();  // the groups the list showed went with its rows
    lsvResult.SetEnabled(false);
    SetMainButtonsEnabled(false);
    Refresh();

    if (Bordered(picPrivacy)) {
      // The browsers' group nodes are no functions of their own.
      const std::vector<ui::TreeNode*> nodes = trvPrivacy.AllNodes();
      std::vector<std::string> keys;
      for (const ui::TreeNode* node : nodes) keys.push_back(node->Key);
      ScanUnits(keys, [&](std::size_t i) { return nodes[i]->Checked && keys[i] != "ie" && keys[i] != "we"; });
    } else if (Bordered(picOne)) {
      ScanOneClickList(m.sOneClickFunctions);
    } else if (Bordered(picAdv)) {
      ScanFunction("Advanced");
    } else if (lst.Visible()) {
      // Item 0 is the "uncheck all" entry.
      std::vector<std::string> functions;
      for (int i = 1; i < lst.ListCount(); ++i) functions.push_back(lst.List(i));
      ScanUnits(functions, [&](std::size_t i) { return lst.Selected(static_cast<int>(i) + 1); });
    }
  } catch (...) {
    plat::GoOnRegardless("sbtScan_Click: the run");
    // Whatever failed, the end steps below bring the window back to idle.
  }

  try {
    mdlPubSelf& m = Mod();
    sbtScan.SetVisible(true);
    sbtCancel.SetVisible(false);
    lsvResult.SetEnabled(true);
    SetMainButtonsEnabled(true);
    cbxAll.SetValue(1);
    webGIF.SetVisible(false);

    const bool registry = Bordered(picRegistry);
    lblProgS.SetCaption(ScanEndStatus(m.bCancel, lsvResult.Count(), registry));
    m.bCancel = false;
    lblTime.SetCaption(SecondsText(ElapsedSeconds(dRunStart)));
    lblSum.SetCaption(ScanSumText(lsvResult, registry));
  } catch (...) {
    plat::GoOnRegardless("sbtScan_Click: the end steps");
  }
  try {
    // Why a function found nothing where it could not look, told once, after the run.
    if (Bordered(picAdv)) {
      std::string notes;
      for (const std::string& n : AdvancedScanNotes()) notes += (notes.empty() ? "" : "\r\n") + n;
      if (!notes.empty()) ui::MsgBox(notes, ui::kMsgInformation);
    }
  } catch (...) {
    plat::GoOnRegardless("sbtScan_Click: the notes");
  }
  CloseIfRequested();
}

}  // namespace kvo
