// The one policy for a step whose failure is skipped: whatever the step throws ends
// that step only, and the caller goes on with the next. What was swallowed is kept
// in a trace that tests read; the user is never shown it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kvo::plat {

struct SwallowedError {
  std::string where;  // the step's name
  std::string what;   // the error's message, or "unknown error"
};

// Inside a catch (...) block: records the error being handled under `where`.
void GoOnRegardless(const char* where) noexcept;

// Runs one step under the policy; false when it threw (and was recorded).
template <class Step>
bool GoOnRegardless(const char* where, Step&& step) noexcept {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (...) {
    GoOnRegardless(where);
    return false;
  }
}

// The last errors swallowed, oldest first (the most recent few hundred).
std::vector<SwallowedError> SwallowedTrace();
void ClearSwallowedTrace();

}  // namespace kvo::plat
