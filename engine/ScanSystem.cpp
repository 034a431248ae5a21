// The System functions.
#include "engine/ScanFunction.h"

namespace kvo {

const std::vector<ScanCase>& SystemScanCases() {
  static const std::vector<ScanCase> kCases;
  return kCases;
}

}  // namespace kvo
