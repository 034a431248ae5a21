// The clean below the window: carries out the result list's checked rows.
#pragma once

#include <cstdint>
#include <string>

namespace kvo {

// What a clean did: the rows handled and their kilobytes (single precision, as the
// totals have always been kept).
struct CleanTotals {
  std::int64_t count = 0;
  float kilobytes = 0;
  // Registry rows left in the list: refused deletes, and entries that changed (or are
  // no longer known to be missing) since the scan.
  std::int64_t notRepaired = 0;
  std::int64_t refused = 0;
  bool refusedMachineWide = false;  // some refused delete was of the whole machine's entries
  std::int64_t logsNotCleared = 0;  // event-log rows whose log could not be cleared
};

// Carries out the checked rows from the last to the first with the cleaning method
// of the settings, removing each row handled; the progress bar grows one step per
// 26 rows. A row whose action fails stays in the list and is not counted.
CleanTotals CleanCheckedRows();
// "Sum: N item(s), K KB cleaned."
std::string CleanSumText(const CleanTotals& totals);
// The status line's end of a clean that left registry or event-log rows, saying how
// many and why; "" when every such row was done.
std::string NotRepairedText(const CleanTotals& totals);

// Clears one event log of the local computer, without a backup; true when it was cleared.
bool ClearWindowsLog(const std::string& name);

}  // namespace kvo
