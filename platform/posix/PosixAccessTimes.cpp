// Whether a drive keeps access times: a switch per drive, for the tests.
#include "platform/Platform.h"
#include "platform/posix/PosixEnv.h"
#include "platform/posix/PosixInternal.h"

namespace kvo::plat {

AccessTimeKeeping VolumeAccessTimes(const std::string& path) {
  using namespace posix::detail;
  if (path.size() < 2 || path[1] != ':') return {};
  char letter = path[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 0x20);
  AccessTimeKeeping answer;
  answer.volume = std::string(1, letter) + ":";
  Lock lock(Mu());
  const auto it = S().drives.find(letter);
  answer.kept = it != S().drives.end() && it->second.ready && it->second.accessTimesKept;
  return answer;
}

}  // namespace kvo::plat

namespace kvo::plat::posix {

void SetAccessTimesKept(char letter, bool kept) {
  using namespace detail;
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 0x20);
  Lock lock(Mu());
  const auto it = S().drives.find(letter);
  if (it != S().drives.end()) it->second.accessTimesKept = kept;
}

}  // namespace kvo::plat::posix
