// Clean helpers reachable from other procedures.
#pragma once

#include <string>

namespace kvo {

// Clears one event log of the local computer, without a backup; failure is silent.
void ClearWindowsLog(const std::string& name);

}  // namespace kvo
