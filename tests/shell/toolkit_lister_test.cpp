#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/posix/PosixEnv.h"
#include "platform/ui/Controls.h"

using namespace kvo;
using namespace kvo::ui;

namespace {

struct ToolkitLister : ::testing::Test {
  void SetUp() override { plat::posix::ResetEnvironment(); }
  static void File(const std::string& path, std::uint32_t attributes = 0) {
    ASSERT_TRUE(plat::WriteFileBytes(path, "x")) << path;
    if (attributes) {
      ASSERT_TRUE(plat::SetAttributes(path, attributes)) << path;
    }
  }
};

std::vector<std::string> Names(const FileListBox& flb) {
  std::vector<std::string> out;
  for (int i = 0; i < flb.ListCount(); ++i) out.push_back(flb.List(i));
  return out;
}

TEST_F(ToolkitLister, ListsOneFoldersFilesByItsPatterns) {
  const std::string dir = "C:\\scan";
  ASSERT_TRUE(plat::CreateDir(dir));
  File(dir + "\\FILE0001.CHK", plat::kAttrHidden);
  File(dir + "\\chklist.ms", plat::kAttrSystem | plat::kAttrHidden);
  File(dir + "\\file0001._dd");
  File(dir + "\\file01._dd");       // "????" wants four characters
  File(dir + "\\a.chkx");           // "*.chk" is not a prefix match
  File(dir + "\\notes.txt");
  ASSERT_TRUE(plat::CreateDir(dir + "\\sub.chk"));  // folders are never listed
  File(dir + "\\sub.chk\\deep.chk");

  Form form("frmT");
  FileListBox& flb = form.Make<FileListBox>("flb");
  flb.SetPattern("*.chk;chklist.m*;file????._dd");
  flb.SetPath(dir);
  // Sorted as the list shows them: case aside, punctuation before letters.
  EXPECT_EQ(Names(flb), (std::vector<std::string>{"chklist.ms", "file0001._dd", "FILE0001.CHK"}));

  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.*", {"a.chkx", "chklist.ms", "file0001._dd", "FILE0001.CHK", "file01._dd", "notes.txt"}},
      {"*.TXT", {"notes.txt"}},
      {"", {}},
      {";;", {}},
      {"nothing", {}},
  };
  for (const auto& c : cases) {
    flb.SetPattern(c.pattern);
    EXPECT_EQ(Names(flb), c.names) << c.pattern;
  }

  // Another folder, a missing one, and the same folder again after a change.
  flb.SetPattern("*.chk");
  flb.SetPath(dir + "\\sub.chk");
  EXPECT_EQ(Names(flb), std::vector<std::string>{"deep.chk"});
  flb.SetPath(dir + "\\missing");
  EXPECT_EQ(flb.ListCount(), 0);
  File(dir + "\\late.chk");
  flb.SetPath(dir);
  EXPECT_EQ(Names(flb), (std::vector<std::string>{"FILE0001.CHK", "late.chk"}));
}

TEST_F(ToolkitLister, BusyPageFindsTheAnimationBesideThePage) {
  ASSERT_TRUE(plat::CreateDir("C:\\Program Files\\Klarvo\\res"));
  ASSERT_TRUE(plat::WriteFileBytes("C:\\Program Files\\Klarvo\\res\\scan.htm",
                                   "<html><body scroll=\"no\"><img src=\"scan_anim.bmp\" width=\"44\"></body></html>"));
  Form form("frmT");
  BusyPage& page = form.Make<BusyPage>("webGIF");
  std::vector<bool> busyWhenComplete;
  page.DocumentComplete = [&] { busyWhenComplete.push_back(page.Busy()); };
  page.Navigate("C:\\Program Files\\Klarvo\\res\\scan.htm");
  EXPECT_EQ(page.animationPath, "C:\\Program Files\\Klarvo\\res\\scan_anim.bmp");
  EXPECT_FALSE(page.Busy());
  EXPECT_EQ(busyWhenComplete, std::vector<bool>{false});

  page.Navigate("C:\\Program Files\\Klarvo\\res\\missing.htm");  // still completes, with nothing to play
  EXPECT_EQ(page.animationPath, "");
  EXPECT_EQ(busyWhenComplete.size(), 2u);
}

}  // namespace
