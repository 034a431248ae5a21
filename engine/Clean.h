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
};

// Carries out the checked rows from the last to the first with the cleaning method
// of the settings, removing each row handled; the progress bar grows one step per
// 26 rows. A row whose action fails stays in the list and is not counted.
CleanTotals CleanCheckedRows();
// "Sum: N item(s), K KB cleaned."
std::string CleanSumText(const CleanTotals& totals);

// Clears one event log of the local computer, without a backup; failure is silent.
void ClearWindowsLog(const std::string& name);

}  // namespace kvo
