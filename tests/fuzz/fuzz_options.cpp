// The Options dialog over any settings file and user type file: it opens, and once a
// Save has written what it shows, Saving again writes the very same files. (The first
// Save may still change the file: a method that selects no button is written as "S",
// and only the next Save, with "S" selected, writes the backup folder beside it.)
#include "advanced/JunkTypes.h"
#include "core/mdlPubSelf.h"
#include "options/frmPubOptions.h"
#include "platform/posix/PosixEnv.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvo::plat::posix::ResetEnvironment();
  kvo::Mod().CreateSharedObjects();
  kvo::CreateDataFolders();
  return 0;
}

namespace {
std::string Read(const char* path) { return kvo::plat::ReadFileBytes(path).value_or(""); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kvo::fuzz::Fields in(data, size);
  const std::string settings = in.Next(), user = in.Rest();
  if (!kvo::plat::WriteFileBytes(kvo::kSettingsFile, settings)) return 0;
  if (!kvo::plat::WriteFileBytes(kvo::kUserJunkFile, user)) return 0;
  kvo::plat::IgnoreResult(kvo::plat::DeleteFileForced(kvo::kDefaultJunkFile));
  kvo::LoadSettings();
  kvo::LoadJunkTypes();
  kvo::frmPubOptions& d = kvo::OptionsForm();
  d.Unload();
  d.iStartPage = 1;
  d.ShowModal();
  kvo::ui::Headless::msgBoxLog.clear();
  d.sbtSave_Click();
  if (!kvo::ui::Headless::msgBoxLog.empty()) return 0;  // a check stopped it: nothing written
  d.Unload();
  d.ShowModal();
  d.sbtSave_Click();
  if (!kvo::ui::Headless::msgBoxLog.empty()) return 0;  // the folder a method of "S" names is missing
  const std::string s1 = Read(kvo::kSettingsFile), d1 = Read(kvo::kDefaultJunkFile), u1 = Read(kvo::kUserJunkFile);
  d.Unload();
  d.ShowModal();
  d.sbtSave_Click();
  KVO_FUZZ_CHECK(kvo::ui::Headless::msgBoxLog.empty());
  KVO_FUZZ_CHECK(Read(kvo::kSettingsFile) == s1);
  KVO_FUZZ_CHECK(Read(kvo::kDefaultJunkFile) == d1);
  KVO_FUZZ_CHECK(Read(kvo::kUserJunkFile) == u1);
  d.Unload();
  return 0;
}
