// Small pieces shared by the core's own files.
#pragma once

#include <utility>

namespace kvo::core {

// Runs one step with errors ignored: whatever it throws ends that step only,
// and the caller goes on with the next one.
template <class F>
void Try(F&& step) noexcept {
  try {
    std::forward<F>(step)();
  } catch (...) {
  }
}

// True when "Common Types" reads blank: the settings were never written.
bool SettingsNeverWritten();

}  // namespace kvo::core
