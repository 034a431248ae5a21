// The scan's work below the window: runs of functions with one progress step each,
// and the texts the window shows when a scan ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

namespace kvo {

// Runs the chosen ones of the functions in order, the progress bar growing one step
// after each; stops at the cancel flag. Whether a function is chosen is asked as its
// turn comes (the window runs during a scan and the user may change a mark); the
// step is set by those chosen at the start.
void ScanUnits(const std::vector<std::string>& functionIds, const std::function<bool(std::size_t)>& chosen);
// Runs the one-click list ("|"-joined): every piece takes a step, an empty piece
// runs nothing.
void ScanOneClickList(const std::string& functions);

// The status line once a scan that found `count` rows ends.
std::string ScanEndStatus(bool canceled, std::int64_t count, bool registry);
// The sum line: the rows found and, outside the Registry page, their kilobytes.
std::string ScanSumText(const ui::ListView& rows, bool registry);

}  // namespace kvo
