// The data area and the message texts on Wine's real file system.
#include <gtest/gtest.h>

#include <string>

#include "core/mdlPubSelf.h"
#include "platform/Platform.h"

namespace kvo {
namespace {

unsigned Attributes(const std::string& path) {
  auto st = plat::Stat(path);
  return st ? st->attributes : 0xFFFFFFFFu;
}

class CoreOnWindows : public ::testing::Test {
 protected:
  void SetUp() override { Mod().CreateSharedObjects(); }
  void TearDown() override { Mod().ReleaseSharedObjects(); }
};

TEST_F(CoreOnWindows, DataAreaIsHiddenSystemAndTheWorkAreaEmpty) {
  const std::string data = kDataFolder;
  CreateDataFolders();
  ASSERT_TRUE(plat::WriteFileBytes(data + "\\DupeFiles\\scanned\\K\\left.txt", "x"));
  ASSERT_TRUE(plat::SetAttributes(data + "\\DupeFiles\\scanned\\K\\left.txt", plat::kAttrReadOnly));
  ASSERT_TRUE(plat::WriteFileBytes(kSettingsFile, "[Duplicate Files]\r\nCommon Types=*.x\r\n"));
  ASSERT_TRUE(plat::SetAttributes(kSettingsFile, plat::kAttrReadOnly));

  CreateDataFolders();

  for (const std::string& folder : {std::string(kDataRoot), data, std::string(kDefaultBackupFolder),
                                    data + "\\DupeFiles\\compared\\other", data + "\\DupeFiles\\scanned\\K"})
    EXPECT_EQ(Attributes(folder), 0x16u) << folder;
  EXPECT_EQ(Attributes(kSettingsFile) & 7u, 6u) << "read-only cleared, hidden and system set";
  EXPECT_FALSE(plat::Stat(data + "\\DupeFiles\\scanned\\K\\left.txt"));
  EXPECT_EQ(Attributes(data + "\\userjunk.dll") & 7u, 6u);
  plat::IgnoreResult(plat::SetAttributes(kSettingsFile, plat::kAttrNormal));
  plat::IgnoreResult(plat::DeleteFileForced(kSettingsFile));
}

TEST_F(CoreOnWindows, TextsComeFromTheInstalledFile) {
  EXPECT_NE(GetText("NO_NEWVER"), "");
  EXPECT_EQ(GetText("NO_SUCH_KEY"), "");
}

}  // namespace
}  // namespace kvo
