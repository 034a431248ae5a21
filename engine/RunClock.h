// Elapsed-time and count wording shared by the scan driver and the clean.
// Times come from plat::Now() so tests can set the clock.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace kvo {

inline plat::FileTime RunClockNow() { return plat::Now(); }

// Whole seconds from start to now; a clock that went back reads 0.
inline std::int64_t ElapsedSeconds(plat::FileTime start) {
  const plat::FileTime d = plat::Now() - start;
  return d <= 0 ? 0 : d / 10000000;
}

// "0 second.", "1 second.", "75 seconds."
inline std::string SecondsText(std::int64_t s) {
  return std::to_string(s) + (s == 0 || s == 1 ? " second." : " seconds.");
}

// " item" below 2, " items" otherwise.
inline const char* ItemWord(std::int64_t count) { return count < 2 ? " item" : " items"; }

}  // namespace kvo
