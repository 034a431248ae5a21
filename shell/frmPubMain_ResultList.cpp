// The result list's own handlers: the check-all box, column sorting and the
// buttons that act on the list.
#include "platform/GoOn.h"
#include "shell/frmPubMain.h"

namespace kvo {

void frmPubMain::cbxAll_Click() {
  try {
    // Only the user's change of the box comes here; the scan's own setting of it
    // raises no click, so rows added unchecked stay unchecked until then.
    const bool check = cbxAll.Value() != 0;
    const int n = lsvResult.Count();
    for (int i = 1; i <= n; ++i) lsvResult.Row(i).Checked = check;
    lsvResult.Changed(ui::Prop::ItemState);
  } catch (...) {
    plat::GoOnRegardless("cbxAll_Click");
  }
}

void frmPubMain::lsvResult_ColumnClick(int column) {
  try {
    // "Size (KB)" sorts by the hidden fixed-width key, so that "10." follows "2.".
    const int key = column == 3 ? 4 : column - 1;
    const bool descending = !lsvResult.SortDescending();  // one order for every column
    // Sorting is switched off while key and order change, so the rows are sorted once.
    lsvResult.SetSorted(false);
    lsvResult.SetSortKey(key);
    lsvResult.SetSortDescending(descending);
    lsvResult.SetSorted(true);
  } catch (...) {
    plat::GoOnRegardless("lsvResult_ColumnClick");
  }
}

void frmPubMain::SetMainButtonsEnabled(bool enabled) {
  try {
    cbxAll.SetEnabled(enabled);
    sbtClean.SetEnabled(enabled);
    sbtRepair.SetEnabled(enabled);
    for (auto* b : sbtToolbar) b->SetEnabled(enabled);
  } catch (...) {
    plat::GoOnRegardless("SetMainButtonsEnabled");
  }
}

}  // namespace kvo
