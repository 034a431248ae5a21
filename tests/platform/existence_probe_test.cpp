// The one existence answer every registry function and the shortcut checks judge by:
// present, absent, or unknown wherever absence cannot be told from here.
#include <gtest/gtest.h>

#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"

namespace kvo {
namespace {

namespace posix = plat::posix;

class ExistenceProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string root = posix::ResetEnvironment();
    posix::MapDrive('R', root + "/R", plat::DriveType::Removable);
    posix::MapDrive('M', root + "/M", plat::DriveType::RamDisk);
    posix::MapDrive('N', root + "/N", plat::DriveType::Network);
    posix::MapDrive('U', root + "/U", plat::DriveType::Fixed, /*ready=*/false);
    for (const char* d : {"C:\\x", "C:\\Locked", "C:\\Locked\\in", "R:\\x", "M:\\x", "N:\\x"})
      ASSERT_TRUE(plat::CreateDir(d)) << d;
    for (const char* f : {"C:\\x\\here.txt", "C:\\Locked\\in\\here.txt", "R:\\x\\here.txt", "M:\\x\\here.txt"})
      ASSERT_TRUE(plat::WriteFileBytes(f, "x")) << f;
    posix::DenyListing("C:\\Locked");
  }
};

TEST_F(ExistenceProbeTest, AbsentOnlyWhereItCanBeTold) {
  using E = Existence;
  using K = EntryKind;
  std::string deep = "C:\\g";
  for (int i = 0; i < 100; ++i) deep += "\\g";
  const struct {
    std::string path;
    K kind;
    E expected;
    const char* why;
  } cases[] = {
      {"C:\\x\\here.txt", K::File, E::Present, "a file"},
      {"c:/X//HERE.TXT", K::File, E::Present, "another spelling"},
      {"C:\\x\\gone.txt", K::File, E::Absent, "gone from a folder that can be listed"},
      {"C:\\gone\\deeper\\gone.txt", K::File, E::Absent, "its folders gone too"},
      {"C:\\x\\here.txt\\gone.txt", K::File, E::Absent, "a file stands where a folder should"},
      {"C:\\x", K::File, E::Absent, "a folder is no file"},
      {"C:\\x\\here.txt", K::Folder, E::Absent, "a file is no folder"},
      {"C:\\x", K::Either, E::Present, "either"},
      {"C:\\x\\", K::File, E::Absent, "a file's name ends in a name"},
      {"\\\\?\\C:\\x\\here.txt", K::File, E::Present, "long-path form"},
      {"\\??\\C:\\x\\here.txt", K::File, E::Present, "the system's own form"},
      {"\\\\?\\C:\\x\\gone.txt", K::File, E::Absent, "long-path form, gone"},
      {"\\\\?\\UNC\\server\\share\\a.txt", K::File, E::Unknown, "long-path network form"},
      {"\\\\server\\share\\a.txt", K::File, E::Unknown, "network path"},
      {"x\\here.txt", K::File, E::Unknown, "relative"},
      {"\\x\\here.txt", K::File, E::Unknown, "root-relative"},
      {"C:x\\here.txt", K::File, E::Unknown, "drive-relative"},
      {"", K::File, E::Unknown, "empty"},
      {"E:\\App\\tool.exe", K::File, E::Unknown, "no such drive"},
      {"R:\\x\\here.txt", K::File, E::Present, "present on a removable drive"},
      {"R:\\x\\gone.txt", K::File, E::Unknown, "removable drive"},
      {"N:\\x\\gone.txt", K::File, E::Unknown, "network drive"},
      {"U:\\x\\gone.txt", K::File, E::Unknown, "drive not ready"},
      {"M:\\x\\gone.txt", K::File, E::Absent, "RAM disk"},
      {"C:\\Locked\\in\\gone.txt", K::File, E::Unknown, "inside a folder that cannot be listed"},
      {"C:\\Locked\\gone.txt", K::File, E::Unknown, "in a folder that cannot be listed"},
      {"C:\\Locked", K::Folder, E::Present, "the folder itself"},
      {deep + "\\x.dll", K::File, E::Unknown, "deeper than any real tree"},
      {"C:\\" + std::string(33000, 'a'), K::File, E::Unknown, "longer than any path"},
  };
  ExistenceProbe probe;
  for (const auto& c : cases) EXPECT_EQ(probe.Of(c.path, c.kind), c.expected) << c.why << ": " << c.path.substr(0, 80);
  // A fresh probe answers the same: nothing depends on what was asked before.
  for (const auto& c : cases) EXPECT_EQ(ExistenceProbe().Of(c.path, c.kind), c.expected) << c.why;
}

// A 32-bit program on 64-bit Windows sees the real system folder only as "Sysnative".
TEST_F(ExistenceProbeTest, LooksThroughToTheNativeSystemFolder) {
  posix::SetSystemFolderRedirected(true);
  ASSERT_TRUE(plat::CreateDir("C:\\WINDOWS\\Sysnative"));
  ASSERT_TRUE(plat::WriteFileBytes("C:\\WINDOWS\\Sysnative\\native.dll", "x"));
  ExistenceProbe probe;
  EXPECT_EQ(probe.Of("C:\\WINDOWS\\system32\\native.dll"), Existence::Present);
  EXPECT_EQ(probe.Of("C:\\WINDOWS\\system32\\gone.dll"), Existence::Absent);
}

TEST(LongPrefix, ReadsAsTheDrivePath) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"\\\\?\\C:\\a", "C:\\a"}, {"\\??\\d:\\a", "d:\\a"}, {"\\\\?\\UNC\\s\\a", "\\\\?\\UNC\\s\\a"},
               {"\\\\?\\", "\\\\?\\"},     {"C:\\a", "C:\\a"},     {"\\\\.\\C:\\a", "\\\\.\\C:\\a"}};
  for (const auto& c : cases) EXPECT_EQ(WithoutLongPrefix(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kvo
