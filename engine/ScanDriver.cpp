#include "engine/ScanDriver.h"

#include "core/mdlPubSelf.h"
#include "engine/EngineView.h"
#include "engine/ResultRow.h"
#include "engine/RunClock.h"
#include "engine/ScanFunction.h"

namespace kvo {

namespace {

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

void ScanUnits(const std::vector<std::string>& functionIds, const std::function<bool(std::size_t)>& chosen) {
  mdlPubSelf& m = Mod();
  EngineView& view = View();
  int n = 0;
  for (std::size_t i = 0; i < functionIds.size(); ++i) n += chosen(i) ? 1 : 0;
  m.iProgressStep = StepOf(view.ProgressWidth(), n < 1 ? 1 : n);
  for (std::size_t i = 0; i < functionIds.size(); ++i) {
    if (m.bCancel) break;
    if (!chosen(i)) continue;
    ScanFunction(functionIds[i]);
    view.AdvanceProgress();
  }
}

void ScanOneClickList(const std::string& functions) {
  EngineView& view = View();
  const std::vector<std::string> pieces = Pieces(functions);
  const std::size_t n = pieces.size();
  Mod().iProgressStep = StepOf(view.ProgressWidth(), n < 2 ? 1.0 : static_cast<double>(n));
  for (const std::string& piece : pieces) {
    if (!piece.empty()) ScanFunction(piece);
    view.AdvanceProgress();
  }
}

std::string ScanEndStatus(bool canceled, std::int64_t count, bool registry) {
  std::string status = canceled ? "Canceled, " : "Finished, ";
  if (count == 0) return status + (registry ? "no issue found." : "no item found.");
  if (registry)
    return status + "please click <Repair> or press <F5> to repair the checked " + (count == 1 ? "issue." : "issues.");
  return status + "please click <Clean> or press <F5> to clean the checked " + (count == 1 ? "item." : "items.");
}

std::string ScanSumText(const ui::ListView& rows, bool registry) {
  const std::int64_t c = rows.Count();
  if (registry) return "Sum: " + std::to_string(c) + ItemWord(c) + " found.";
  float kilobytes = 0;  // single precision, as the totals have always been kept
  for (const ui::ListItem& row : rows.Rows()) {
    if (row.SubItems.size() < 2) continue;
    if (auto v = ParseSizeText(row.SubItems[1])) kilobytes += static_cast<float>(*v);
  }
  return "Sum: " + std::to_string(c) + ItemWord(c) + ", " + SizeText(kilobytes) + " KB found.";
}

}  // namespace kvo
