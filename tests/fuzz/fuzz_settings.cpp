// The settings loader over any settings file.
#include "core/mdlPubSelf.h"
#include "platform/posix/PosixEnv.h"
#include "tests/fuzz/FuzzInput.h"


extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvo::plat::posix::ResetEnvironment();
  kvo::plat::IgnoreResult(kvo::plat::CreateDir("C:\\ORVEDataPath"));
  kvo::plat::IgnoreResult(kvo::plat::CreateDir("C:\\ORVEDataPath\\KVO"));
  kvo::Mod().CreateSharedObjects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!kvo::plat::WriteFileBytes(kvo::kSettingsFile, std::string(reinterpret_cast<const char*>(data), size))) return 0;
  kvo::LoadSettings();
  return 0;
}
