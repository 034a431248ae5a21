#include <cstdint>
#include <string>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/ResultRow.h"
#include "engine/RunClock.h"
#include "engine/ScanFunction.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {

bool Bordered(const ui::Control& c) { return c.BorderStyle() == 1; }

// Pieces of a "|"-joined list, the empty first and last ones included; the empty
// text has no pieces at all.
std::vector<std::string> Pieces(const std::string& s) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = s.find('|', start);
    if (bar == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, bar - start));
    start = bar + 1;
  }
}

std::int16_t StepOf(int outerWidth, double units) {
  const std::int64_t step = RoundHalfEven(static_cast<double>(outerWidth) / units);
  if (step > INT16_MAX) return INT16_MAX;
  if (step < INT16_MIN) return INT16_MIN;
  return static_cast<std::int16_t>(step);
}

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
    lblProgMO.SetBorderStyle(1);
    webGIF.SetVisible(true);
    WaitForBusyPage();
    lsvResult.Clear();
    lsvResult.SetEnabled(false);
    SetMainButtonsEnabled(false);
    Refresh();

    const int outer = lblProgMO.Width();
    if (Bordered(picPrivacy)) {
      std::vector<ui::TreeNode*> nodes = trvPrivacy.AllNodes();
      auto isUnit = [](const ui::TreeNode* n) { return n->Checked && n->Key != "ie" && n->Key != "we"; };
      int n = 0;
      for (const ui::TreeNode* node : nodes) n += isUnit(node) ? 1 : 0;
      m.iProgressStep = StepOf(outer, n < 1 ? 1 : n);
      for (const ui::TreeNode* node : nodes) {
        if (m.bCancel) break;
        if (!isUnit(node)) continue;
        ScanFunction(node->Key);
        AdvanceProgress();
      }
    } else if (Bordered(picOne)) {
      const std::vector<std::string> pieces = Pieces(m.sOneClickFunctions);
      const std::size_t n = pieces.size();
      m.iProgressStep = StepOf(outer, n < 2 ? 1.0 : static_cast<double>(n));
      for (const std::string& piece : pieces) {
        if (!piece.empty()) ScanFunction(piece);
        AdvanceProgress();
      }
    } else if (Bordered(picAdv)) {
      ScanFunction("Advanced");
    } else if (lst.Visible()) {
      int n = 0;
      for (int i = 1; i < lst.ListCount(); ++i) n += lst.Selected(i) ? 1 : 0;
      m.iProgressStep = StepOf(outer, n < 1 ? 1 : n);
      for (int i = 1; i < lst.ListCount(); ++i) {
        if (m.bCancel) break;
        if (!lst.Selected(i)) continue;
        ScanFunction(lst.List(i));
        AdvanceProgress();
      }
    }
  } catch (...) {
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
    const std::int64_t c = lsvResult.Count();
    std::string status = m.bCancel ? "Canceled, " : "Finished, ";
    if (c == 0) {
      status += registry ? "no issue found." : "no item found.";
    } else if (registry) {
      status += std::string("please click <Repair> or press <F5> to repair the checked ") + (c == 1 ? "issue." : "issues.");
    } else {
      status += std::string("please click <Clean> or press <F5> to clean the checked ") + (c == 1 ? "item." : "items.");
    }
    lblProgS.SetCaption(status);
    m.bCancel = false;
    lblTime.SetCaption(SecondsText(ElapsedSeconds(dRunStart)));

    if (registry) {
      lblSum.SetCaption("Sum: " + std::to_string(c) + ItemWord(c) + " found.");
    } else {
      float kilobytes = 0;  // single precision, as the totals have always been kept
      for (const ui::ListItem& row : lsvResult.Rows()) {
        if (row.SubItems.size() < 2) continue;
        if (auto v = ParseSizeText(row.SubItems[1])) kilobytes += static_cast<float>(*v);
      }
      lblSum.SetCaption("Sum: " + std::to_string(c) + ItemWord(c) + ", " + SizeText(kilobytes) + " KB found.");
    }
  } catch (...) {
  }
}

}  // namespace kvo
