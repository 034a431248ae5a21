// The shell-link parser, alone and through ShortcutTargetExists over a written file.
#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvo::plat::posix::ResetEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  (void)kvo::ShortcutTarget(bytes);
  const std::string link = "C:\\fuzz.lnk";
  if (kvo::plat::WriteFileBytes(link, bytes)) {
    kvo::UtilityHelper util;
    (void)util.ShortcutTargetExists(link);
  }
  return 0;
}
