#include <gtest/gtest.h>

#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"

namespace kvo {
namespace {

class SystemHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::posix::ResetEnvironment(); }
  SystemHelper sys;
};

TEST_F(SystemHelperTest, WindowsByTitle) {
  const auto help = plat::posix::AddWindow("Klarvo Help");
  plat::posix::AddWindow("");
  EXPECT_EQ(sys.FindWindowByTitle("Klarvo Help"), help);
  EXPECT_EQ(sys.FindWindowByTitle("Nobody"), 0u);
  EXPECT_EQ(sys.FindWindowByTitle(""), 0u);  // never some untitled window
  sys.PostWindowMessage(help, 16, 0, 0);
  EXPECT_FALSE(plat::posix::WindowExists(help));
}

TEST_F(SystemHelperTest, RecycleBinsAsText) {
  ASSERT_TRUE(plat::WriteFileBytes("C:\\old.txt", "12345"));
  sys.RecyclePath("C:\\old.txt");
  EXPECT_EQ(sys.QueryRecycleBins(0), "1|5");
  sys.EmptyRecycleBins(0, 0);
  EXPECT_EQ(sys.QueryRecycleBins(0), "0|0");
}

TEST_F(SystemHelperTest, ColoursAreRecordedForTheToolkit) {
  std::vector<HWND_T> told;
  SetColourChangedHook([&](HWND_T w) { told.push_back(w); });
  sys.SetTreeBackColor(0x101, 0x00FFEEDD);
  sys.SetListColors(0x202, -1, 0x00FFFFFF, 0x00F0F0F0);
  EXPECT_EQ(TreeBackColourOf(0x101), 0x00FFEEDDu);
  ASSERT_TRUE(ListColoursOf(0x202));
  EXPECT_EQ(ListColoursOf(0x202)->second, 0x00F0F0F0u);
  sys.SetListColors(0x202, 0, 0, 0);  // switched off at exit
  EXPECT_FALSE(ListColoursOf(0x202));
  EXPECT_EQ(told, (std::vector<HWND_T>{0x101, 0x202, 0x202}));
  SetColourChangedHook(nullptr);
}

}  // namespace
}  // namespace kvo
