// Hostile trees and paths: names that would climb out of a folder, folders that list
// themselves, volume-root spellings,
// links in the middle of a path, text files past the whole-file read limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/HelperLib.h"
#include "platform/HelperText.h"
#include "platform/posix/PosixEnv.h"

namespace kvo {
namespace {

namespace fs = std::filesystem;
namespace posix = plat::posix;

class Hardening : public ::testing::Test {
 protected:
  void SetUp() override { posix::ResetEnvironment(); }
  // Writes the file, making its missing folders first.
  static void Write(const std::string& path, const std::string& bytes = "x") {
    for (std::size_t i = path.find('\\', 3); i != std::string::npos; i = path.find('\\', i + 1))
      plat::IgnoreResult(plat::CreateDir(path.substr(0, i)));
    ASSERT_TRUE(plat::WriteFileBytes(path, bytes)) << path;
  }
  static void Dir(const std::string& path) { ASSERT_TRUE(plat::CreateDir(path)) << path; }
  // A host entry under a Windows folder, named as Windows never could name it.
  static std::string Host(const std::string& windowsFolder, const std::string& hostName) {
    return posix::HostPath(windowsFolder) + "/" + hostName;
  }
  static void HostFile(const std::string& host, const char* bytes = "") {
    std::FILE* f = std::fopen(host.c_str(), "wb");
    ASSERT_NE(f, nullptr) << host;
    std::fputs(bytes, f);
    std::fclose(f);
  }
  FileSystem fso;
};

TEST(HardeningText, ChildNames) {
  struct Case {
    const char* name;
    bool child;
  } cases[] = {
      {"a.txt", true},       {" a ", true},       {".hidden", true}, {"a..b", true},
      {"", false},           {".", false},        {"..", false},     {"...", false},
      {" ", false},          {". .", false},      {"a\\b", false},   {"a/b", false},
      {"..\\..", false},     {"\\", false},       {"/", false},      {"..\\keep\\k.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text::IsChildName(c.name), c.child);
    EXPECT_EQ(text::ChildPath("C:\\victim", c.name).has_value(), c.child);
  }
  EXPECT_EQ(text::ChildPath("C:\\", "a"), "C:\\a");
  EXPECT_EQ(text::ChildPath("C:\\victim", "a"), "C:\\victim\\a");
  EXPECT_FALSE(text::ChildPath("", "a"));
  EXPECT_EQ(text::JoinPath("C:\\x\\", "y"), "C:\\x\\y");
  EXPECT_EQ(text::JoinPath("", "y"), "y");
  EXPECT_EQ(text::JoinPath("C:\\x", ""), "C:\\x");
}

// "\\?\" and "\\.\" hand what follows to the object manager: a volume or a share
// root behind them is a root all the same.
TEST(HardeningText, PrefixedRootsAreRoots) {
  struct Case {
    const char* path;
    bool below;
  } cases[] = {
      {"\\\\?\\UNC\\server\\share", false},
      {"\\\\?\\unc\\server\\share", false},
      {"\\\\?\\UNC\\server", false},
      {"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1", false},
      {"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\x", false},
      {"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\x", false},
      {"\\\\.\\PhysicalDrive0", false},
      {"\\\\?\\C:\\", false},
      {"\\\\.\\C:\\", false},
      {"\\\\?\\C:\\x\\..", false},
      {"\\\\?\\C:\\x", true},
      {"\\\\.\\C:\\x", true},
      {"\\\\?\\UNC\\server\\share\\x", true},
      {"\\\\server\\share\\x", true},
      {"\\\\server\\share", false},
      {"\\\\server\\.\\x", false},  // resolved to the share "x"
      {"\\\\..\\share\\x", false},
      {"\\\\?\\UNC\\srver\\.\\e", false},
      {"\\\\?\\UNC\\.\\UNC\\?\\UNC\\srv\\share\\e", false},  // one prefix only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(text::IsBelowRoot(text::NormalizePath(c.path)), c.below);
  }
}

// Host names that hold "\" ("..\.." and "..\keep\k.txt" in C:\victim) or that list
// their own folder ("\") neither escape the tree nor keep a walk going.
TEST_F(Hardening, NamesHoldingSeparatorsStayInTheirFolder) {
  Write("C:\\WINDOWS\\win.ini", "keep");
  Write("C:\\keep\\k.txt", "keep");
  Dir("C:\\victim");
  Write("C:\\victim\\own.txt", "abc");
  ASSERT_EQ(::mkdir(Host("C:\\victim", "..\\..").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(Host("C:\\victim", "\\").c_str(), 0777), 0);
  Write("C:\\victim\\inner.txt", "12345");
  HostFile(Host("C:\\victim", "..\\keep\\k.txt"));
  HostFile(Host("C:\\victim", "\\/x.txt"));

  const auto listed = plat::ListDir("C:\\victim");
  ASSERT_TRUE(listed);
  std::vector<std::string> names;
  for (const auto& e : *listed) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"inner.txt", "own.txt"}));

  const auto folder = fso.GetFolder("C:\\victim");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->Files.size(), 2u);
  EXPECT_TRUE(folder->SubFolders.empty());
  EXPECT_EQ(fso.FolderSize("C:\\victim"), 8u);

  EXPECT_FALSE(fso.DeleteFolder("C:\\victim"));  // what Windows cannot name stays, and so does its folder
  EXPECT_EQ(plat::ReadFileBytes("C:\\keep\\k.txt"), "keep");
  EXPECT_EQ(plat::ReadFileBytes("C:\\WINDOWS\\win.ini"), "keep");
  EXPECT_TRUE(fs::exists(Host("C:\\victim", "..\\keep\\k.txt")));
  EXPECT_FALSE(fso.FileExists("C:\\victim\\own.txt"));
}

// A path is resolved as Windows resolves it: a link in its middle (as the old profile
// folders of Windows are junctions) leads on to what it names, and the last part is
// acted on as itself, a link as a link. Walks never enter links at all.
TEST_F(Hardening, LinksInTheMiddleOfAPathAreResolved) {
  Write("C:\\real\\o.txt", "o");
  Write("C:\\real\\m.txt", "m");
  Write("C:\\real\\r.txt", "r");
  Write("C:\\real\\sub\\s.txt", "s");
  Dir("C:\\victim");
  fs::create_directory_symlink(posix::HostPath("C:\\real"), posix::HostPath("C:\\victim") + "/dlink");
  SystemHelper sys;
  EXPECT_TRUE(fso.DeleteFile("C:\\victim\\dlink\\o.txt"));
  EXPECT_FALSE(plat::Stat("C:\\real\\o.txt"));
  EXPECT_TRUE(fso.MoveFile("C:\\victim\\dlink\\m.txt", "C:\\victim\\m.txt"));
  EXPECT_EQ(plat::ReadFileBytes("C:\\victim\\m.txt"), "m");
  EXPECT_TRUE(sys.RecyclePath("C:\\victim\\dlink\\r.txt"));
  EXPECT_FALSE(plat::Stat("C:\\real\\r.txt"));
  // The link itself: removed as a link, its target untouched.
  EXPECT_TRUE(fso.DeleteFolder("C:\\victim\\dlink"));
  EXPECT_EQ(plat::ReadFileBytes("C:\\real\\sub\\s.txt"), "s");
  EXPECT_FALSE(fs::is_symlink(posix::HostPath("C:\\victim") + "/dlink"));
}

// A text file past the whole-file read limit (a bucket file of the duplicate finder
// can be one) is counted and edited whole.
TEST_F(Hardening, LineFunctionsReadLargeFilesWhole) {
  const std::string file = "C:\\bucket.txt";
  const std::string line = "C:\\some\\folder\\file-name.bin|0123456789abcdef0123456789abcdef|\r\n";  // 66 bytes
  const std::size_t lines = (65u << 20) / line.size() + 1;
  {
    std::FILE* f = std::fopen(posix::HostPath(file).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (std::size_t i = 0; i < lines; ++i) std::fwrite(line.data(), 1, line.size(), f);
    std::fputs("last|x|\r\n", f);
    std::fclose(f);
  }
  ASSERT_GT(fs::file_size(posix::HostPath(file)), 65u << 20);
  ASSERT_FALSE(plat::ReadFileBytes(file));  // past the whole-file limit
  TextFileHelper tf;
  EXPECT_EQ(tf.CountLines(file), static_cast<std::int32_t>(lines + 2));
  EXPECT_TRUE(tf.DeleteLinesByField(file, "last", "|", 0));
  EXPECT_EQ(tf.CountLines(file), static_cast<std::int32_t>(lines + 1));
  EXPECT_EQ(fs::file_size(posix::HostPath(file)), lines * line.size());
  EXPECT_TRUE(tf.DeleteLinesByField(file, "nothing", "|", 0));
  EXPECT_FALSE(tf.DeleteLinesByField("C:\\missing.txt", "x", "|", 0));
  EXPECT_EQ(tf.CountLines("C:\\missing.txt"), 0);
}

// Line ends split between the pieces of a streamed read are still one end.
TEST_F(Hardening, LineEndsAcrossReadPieces) {
  const std::string file = "C:\\lines.txt";
  TextFileHelper tf;
  for (std::size_t at : {std::size_t{1} << 16, (std::size_t{1} << 16) - 1, (std::size_t{1} << 16) + 1}) {
    SCOPED_TRACE(at);
    std::string bytes(at - 1, 'a');  // the CR of the first line end falls at the piece edge or beside it
    bytes += "\r\nkill|me\rlast";
    Write(file, bytes);
    EXPECT_EQ(tf.CountLines(file), 3);
    EXPECT_TRUE(tf.DeleteLinesByField(file, "kill", "|", 0));
    EXPECT_EQ(plat::ReadFileBytes(file), std::string(at - 1, 'a') + "\r\nlast");
  }
}

}  // namespace
}  // namespace kvo
