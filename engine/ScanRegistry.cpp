// The Registry functions.
#include "engine/ScanFunction.h"

namespace kvo {

const std::vector<ScanCase>& RegistryScanCases() {
  static const std::vector<ScanCase> kCases;
  return kCases;
}

}  // namespace kvo
