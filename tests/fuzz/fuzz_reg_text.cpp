// The .reg text loader of the portable registry: any text loads without harm, and
// what is saved loads back to the same registry.
#include "platform/posix/PosixEnv.h"
#include "tests/fuzz/FuzzInput.h"

namespace posix = kvo::plat::posix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  posix::ClearRegistry();
  posix::LoadRegText(std::string(reinterpret_cast<const char*>(data), size));
  const std::string saved = posix::SaveRegText();
  posix::ClearRegistry();
  KVO_FUZZ_CHECK(posix::LoadRegText(saved));
  KVO_FUZZ_CHECK(posix::SaveRegText() == saved);
  return 0;
}
