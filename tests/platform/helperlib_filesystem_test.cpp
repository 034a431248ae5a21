#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"

namespace kvo {
namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::posix::ResetEnvironment(); }
  static void Write(const std::string& path, const std::string& bytes) { ASSERT_TRUE(plat::WriteFileBytes(path, bytes)); }
  static void Dir(const std::string& path) { ASSERT_TRUE(plat::CreateDir(path)); }
  // A host symbolic link at a Windows path, which the platform reports as a reparse point.
  static void Link(const std::string& target, const std::string& link) {
    fs::create_directory_symlink(plat::posix::HostPath(target), plat::posix::HostPath(link));
  }
  static void FileLink(const std::string& target, const std::string& link) {
    fs::create_symlink(plat::posix::HostPath(target), plat::posix::HostPath(link));
  }
  FileSystem fso;
};

TEST_F(FileSystemTest, GetFolderListsFilesAndRealSubfolders) {
  Dir("C:\\Data");
  Dir("C:\\Data\\Sub");
  Dir("C:\\Elsewhere");
  Write("C:\\Data\\a.txt", "12345");
  Write("C:\\Data\\hidden.sys", "x");
  ASSERT_TRUE(plat::SetAttributes("C:\\Data\\hidden.sys", plat::kAttrHidden | plat::kAttrSystem));
  Link("C:\\Elsewhere", "C:\\Data\\Junction");

  for (const char* asked : {"C:\\Data", "c:\\data\\", "C:/Data//", "C:\\\\Data"}) {
    const auto f = fso.GetFolder(asked);
    ASSERT_TRUE(f) << asked;
    EXPECT_EQ(f->Path, "C:\\Data") << asked;
    EXPECT_EQ(f->Name, "Data");
    std::vector<std::string> files;
    for (const auto& file : f->Files) files.push_back(file.Name + "=" + std::to_string(file.Size));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"a.txt=5", "hidden.sys=1"}));
    EXPECT_EQ(f->SubFolders, std::vector<std::string>{"C:\\Data\\Sub"});  // the link is left out
  }
  const auto root = fso.GetFolder("C:");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Path, "C:\\");
  EXPECT_TRUE(std::count(root->SubFolders.begin(), root->SubFolders.end(), "C:\\Data"));
  EXPECT_FALSE(fso.GetFolder("C:\\Data\\a.txt"));
  EXPECT_FALSE(fso.GetFolder("C:\\Missing"));
  EXPECT_FALSE(fso.GetFolder(""));
}

TEST_F(FileSystemTest, ExistenceTests) {
  Dir("C:\\D");
  Write("C:\\D\\f.txt", "x");
  // What a 32-bit program on 64-bit Windows sees of the real system folder.
  Dir("C:\\WINDOWS\\Sysnative");
  Dir("C:\\WINDOWS\\Sysnative\\Drivers");
  Write("C:\\WINDOWS\\Sysnative\\native.exe", "MZ");
  struct {
    const char* path;
    bool file, folder;
  } cases[] = {
      {"C:\\D\\f.txt", true, false}, {"c:\\d\\F.TXT", true, false}, {"C:\\D\\f.txt\\", false, false},
      {"C:\\D", false, true},        {"C:\\D\\", false, true},      {"C:\\", false, true},
      {"C:\\D\\nope", false, false}, {"", false, false},            {"C:\\D\\*.txt", false, false},
      {"c:\\windows\\SYSTEM32\\native.exe", true, false},  {"C:\\WINDOWS\\system32\\Drivers\\", false, true},
      {"C:\\WINDOWS\\system32\\gone.exe", false, false},   {"C:\\WINDOWS\\system32x\\native.exe", false, false},
      {"C:\\WINDOWS\\native.exe", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fso.FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(fso.FolderExists(c.path), c.folder) << c.path;
  }
  // A 64-bit program is shown the real system folder itself; it never looks beside it.
  plat::posix::SetSystemFolderRedirected(false);
  EXPECT_FALSE(fso.FileExists("C:\\WINDOWS\\system32\\native.exe"));
  EXPECT_FALSE(fso.FolderExists("C:\\WINDOWS\\system32\\Drivers"));
}

TEST_F(FileSystemTest, FolderSizeDoesNotFollowLinks) {
  Dir("C:\\T");
  Dir("C:\\T\\Deep");
  Dir("C:\\Big");
  Write("C:\\T\\a", std::string(100, 'a'));
  Write("C:\\T\\Deep\\b", std::string(20, 'b'));
  Write("C:\\Big\\huge", std::string(5000, 'h'));
  Link("C:\\Big", "C:\\T\\Deep\\ToBig");
  EXPECT_EQ(fso.FolderSize("C:\\T"), 120u);
  EXPECT_FALSE(fso.FolderSize("C:\\Missing"));
}

TEST_F(FileSystemTest, DeleteFolderRemovesLinksNotTheirTargets) {
  Dir("C:\\Keep");
  Write("C:\\Keep\\precious.doc", "keep me");
  Dir("C:\\Victim");
  Dir("C:\\Victim\\Sub");
  Write("C:\\Victim\\Sub\\ro.txt", "x");
  ASSERT_TRUE(plat::SetAttributes("C:\\Victim\\Sub\\ro.txt", plat::kAttrReadOnly));
  Dir("C:\\Victim\\ReadOnlyDir");
  ASSERT_TRUE(plat::SetAttributes("C:\\Victim\\ReadOnlyDir", plat::kAttrDirectory | plat::kAttrReadOnly));
  Link("C:\\Keep", "C:\\Victim\\Sub\\LinkToKeep");
  FileLink("C:\\Keep\\precious.doc", "C:\\Victim\\file-link.doc");

  EXPECT_TRUE(fso.DeleteFolder("C:\\Victim\\", true));
  EXPECT_FALSE(plat::Stat("C:\\Victim"));
  EXPECT_EQ(plat::ReadFileBytes("C:\\Keep\\precious.doc"), "keep me");

  // A link given as the folder itself goes as a link.
  Link("C:\\Keep", "C:\\TopLink");
  EXPECT_TRUE(fso.DeleteFolder("C:\\TopLink"));
  EXPECT_EQ(plat::ReadFileBytes("C:\\Keep\\precious.doc"), "keep me");

  EXPECT_FALSE(fso.DeleteFolder("C:\\"));
  EXPECT_FALSE(fso.DeleteFolder("C:"));
  EXPECT_FALSE(fso.DeleteFolder(""));
  EXPECT_TRUE(plat::Stat("C:\\Keep"));
}

// Windows resolves "." and ".." (and names of dots and blanks) upwards, so such a
// path can name a drive root; a relative one names whatever the current folder is.
TEST_F(FileSystemTest, TreesAreNeverRemovedFromARootOrAClimbingPath) {
  Dir("C:\\Keep");
  Write("C:\\Keep\\precious.doc", "keep me");
  Dir("C:\\Keep\\Sub");
  SystemHelper sys;
  for (const char* path : {"C:\\Keep\\Sub\\..\\..", "C:\\Keep\\..", "C:\\Keep\\.", "C:\\Keep\\...",
                           "C:\\Keep\\ ", "C:\\.", "\\", "/", ".", "Keep", "\\\\srv\\share"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(fso.DeleteFolder(path, true));
    EXPECT_FALSE(fso.MoveFolder(path, "C:\\Moved"));
    sys.RecyclePath(path);
    EXPECT_EQ(plat::ReadFileBytes("C:\\Keep\\precious.doc"), "keep me");
    EXPECT_TRUE(fso.FolderExists("C:\\Keep\\Sub"));
  }
  EXPECT_TRUE(fso.DeleteFolder("C:\\Keep\\Sub"));
}

TEST_F(FileSystemTest, NonAsciiNames) {
  const std::string dir = "C:\\\xC3\x9C\x62\x65rsicht";  // Uebersicht with U-umlaut
  const std::string file = dir + "\\\xD0\xB4\xD0\xBE\xD0\xBA.txt";
  Dir(dir);
  Write(file, "abc");
  EXPECT_TRUE(fso.FileExists(file));
  EXPECT_TRUE(fso.FolderExists("C:\\\xC3\xBC\x62\x65rsicht"));  // case folds beyond ASCII
  const auto f = fso.GetFolder(dir);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->Files.size(), 1u);
  EXPECT_EQ(f->Files[0].Name, "\xD0\xB4\xD0\xBE\xD0\xBA.txt");
  EXPECT_EQ(f->Files[0].Path, file);
  EXPECT_TRUE(fso.DeleteFolder(dir));
  EXPECT_FALSE(fso.FolderExists(dir));
}

TEST_F(FileSystemTest, FileOperations) {
  Dir("C:\\Src");
  Dir("C:\\Bak");
  Write("C:\\Src\\a.txt", "a");
  Write("C:\\Src\\ro.txt", "r");
  ASSERT_TRUE(plat::SetAttributes("C:\\Src\\ro.txt", plat::kAttrReadOnly));

  EXPECT_FALSE(fso.DeleteFile("C:\\Src\\ro.txt", false));
  EXPECT_TRUE(fso.DeleteFile("C:\\Src\\ro.txt", true));
  EXPECT_FALSE(fso.DeleteFile("C:\\Src"));  // a folder is no file

  EXPECT_TRUE(fso.MoveFile("C:\\Src\\a.txt", "C:\\Bak\\"));
  EXPECT_TRUE(fso.FileExists("C:\\Bak\\a.txt"));
  Write("C:\\Src\\a.txt", "again");
  EXPECT_FALSE(fso.MoveFile("C:\\Src\\a.txt", "C:\\Bak\\a.txt"));  // never overwrites
  EXPECT_TRUE(fso.MoveFolder("C:\\Src", "C:\\Bak\\Src"));
  EXPECT_TRUE(fso.FileExists("C:\\Bak\\Src\\a.txt"));

  EXPECT_TRUE(fso.CreateFolder("C:\\New"));
  EXPECT_FALSE(fso.CreateFolder("C:\\New"));
  EXPECT_FALSE(fso.CreateFolder("C:\\No\\Parent"));
  EXPECT_TRUE(fso.CreateTextFile("C:\\New\\userjunk.dll"));
  EXPECT_FALSE(fso.CreateTextFile("C:\\New\\userjunk.dll"));
  Write("C:\\New\\userjunk.dll", "content");
  EXPECT_TRUE(fso.CreateTextFile("C:\\New\\userjunk.dll", true));
  EXPECT_EQ(plat::ReadFileBytes("C:\\New\\userjunk.dll"), "");

  UtilityHelper util;
  EXPECT_EQ(util.CountFiles("C:\\Bak"), 1);  // the subfolder does not count
  EXPECT_EQ(util.CountFiles("C:\\Missing"), 0);
}

TEST(PathText, NamesAndJoins) {
  FileSystem fso;
  struct {
    const char* path;
    const char* parent;
    const char* name;
  } cases[] = {
      {"C:\\a\\b.txt", "C:\\a", "b.txt"}, {"C:\\a\\b\\", "C:\\a", "b"}, {"C:\\a", "C:\\", "a"},
      {"C:\\", "", ""},                   {"a.txt", "", "a.txt"},       {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fso.GetParentFolderName(c.path), c.parent) << c.path;
    EXPECT_EQ(fso.GetFileName(c.path), c.name) << c.path;
  }
  EXPECT_EQ(fso.BuildPath("C:\\a", "b"), "C:\\a\\b");
  EXPECT_EQ(fso.BuildPath("C:\\", "b"), "C:\\b");
  EXPECT_EQ(fso.BuildPath("C:\\a\\", "\\b"), "C:\\a\\b");
}

TEST_F(FileSystemTest, SpecialFolderNamesAndIndexesAgree) {
  WshShell sh;
  EXPECT_EQ(sh.SpecialFolders(0), sh.SpecialFolders("AllUsersDesktop"));
  EXPECT_EQ(sh.SpecialFolders(1), sh.SpecialFolders("AllUsersStartMenu"));
  EXPECT_EQ(sh.SpecialFolders(5), sh.SpecialFolders("AppData"));
  EXPECT_EQ(sh.SpecialFolders(10), sh.SpecialFolders("Desktop"));
  EXPECT_EQ(sh.SpecialFolders(11), sh.SpecialFolders("StartMenu"));
  EXPECT_NE(sh.SpecialFolders("Desktop"), sh.SpecialFolders("AllUsersDesktop"));
  EXPECT_FALSE(sh.SpecialFolders("Recent").empty());
  EXPECT_EQ(sh.SpecialFolders("NoSuchFolder"), "");
  SystemHelper sys;
  EXPECT_EQ(sys.GetSpecialFolderPath(9966), plat::SystemFolder());
}

}  // namespace
}  // namespace kvo
