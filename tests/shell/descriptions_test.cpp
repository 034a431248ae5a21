// What the status line says about the clicked function, and when the options link shows.
#include <gtest/gtest.h>

#include <cmath>

#include "core/mdlPubSelf.h"
#include "platform/Platform.h"
#include "platform/posix/PosixEnv.h"
#include "shell/frmPubMain.h"

namespace kvo {
namespace {

class Descriptions : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::posix::ResetEnvironment();
    Mod().sLastAccessedFileDays = "365";
    Mod().oFileSystem = std::make_unique<FileSystem>();
    Mod().oUtilityHelper = std::make_unique<UtilityHelper>();
    f = &CreateMainForm();
    f->LoadPrivacyTree();
  }
  void TearDown() override {
    DestroyMainForm();
    Mod().oFileSystem.reset();
    Mod().oUtilityHelper.reset();
  }
  // Clicks the list row with that caption; false when there is none.
  bool ClickRow(const std::string& caption) {
    for (int i = 0; i < f->lst.ListCount(); ++i)
      if (f->lst.List(i) == caption) {
        f->lst.SetListIndex(i);
        return true;
      }
    return false;
  }
  void Switch(int page) {
    switch (page) {
      case 0: f->picPrivacy_MouseUp(ui::kLeftButton, 0, 0, 0); break;
      case 1: f->picSystem_MouseUp(ui::kLeftButton, 0, 0, 0); break;
      case 2: f->picRegistry_MouseUp(ui::kLeftButton, 0, 0, 0); break;
      case 3: f->picAdv_MouseUp(ui::kLeftButton, 0, 0, 0); break;
    }
  }
  bool LinkShown() const {
    EXPECT_EQ(f->lblOpt.Visible(), f->lblOptPrompt.Visible()) << "the link and its prompt go together";
    return f->lblOpt.Visible();
  }
  frmPubMain* f = nullptr;
};

TEST_F(Descriptions, EveryFunctionRowHasOne) {
  for (int page : {1, 2, 3}) {
    Switch(page);
    for (int i = 0; i < f->lst.ListCount(); ++i) {
      f->lblProgS.SetCaption("before");
      f->lst.SetListIndex(i);
      EXPECT_NE(f->lblProgS.Caption(), "before") << f->lst.List(i);
    }
  }
  for (ui::TreeNode* n : f->trvPrivacy.AllNodes()) {
    f->lblProgS.SetCaption("before");
    f->trvPrivacy.UserClick(n);
    EXPECT_NE(f->lblProgS.Caption(), "before") << n->Key;
  }
}

TEST_F(Descriptions, TheToggleRowSaysWhatItsCaptionDoes) {
  f->picSystem_MouseUp(ui::kLeftButton, 0, 0, 0);
  f->lst.SetListIndex(0);
  EXPECT_EQ(f->lblProgS.Caption(), "Unchecks all clean/repair functions for this category.");
  f->lst.SetSelected(0, false);  // now reads "Check All"
  f->lst.SetListIndex(0);
  EXPECT_EQ(f->lblProgS.Caption(), "Checks all clean/repair functions for this category.");
  EXPECT_FALSE(LinkShown());
}

TEST_F(Descriptions, RowsWithOptionsShowTheLink) {
  struct Case {
    int page;
    const char* caption;
    const char* text;
    bool link;
  } cases[] = {
      {1, "Old Prefetch data",
       "Stored program data for quick start, this function is designed to clean the old prefetch data (default: 30 "
       "days ago) that no longer exist or haven't been used in a long time.",
       true},
      {1, "Memory Dumps",
       "Stored the memory dumps when Windows crashes, so that advanced users can debug the system.", false},
      {3, "Duplicate Files",
       "Checks it for finding the duplicate files in your specified drives/folders according to your setting.", true},
      {3, "Redundant DLLs",
       "Checks it for finding the redundant DLLs in your specified drives/folders.", false},
      {3, "Junk Files",
       "Checks it for finding out the junk files in your specified drives/folders according to your setting.", true},
      {2, "MUI Cache Issues",
       "Includes the MUI caches that are recorded in the Windows registry, but the no longer exist on your hard disk.",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    Switch(c.page);
    ASSERT_TRUE(ClickRow(c.caption));
    EXPECT_EQ(f->lblProgS.Caption(), c.text);
    EXPECT_EQ(LinkShown(), c.link);
  }
}

TEST_F(Descriptions, LastAccessedNamesTheDayCountOfTheClick) {
  Mod().sLastAccessedFileDays = "90";
  Mod().sLastAccessedPrefetchDays = "7";
  f->picAdv_MouseUp(ui::kLeftButton, 0, 0, 0);
  ASSERT_TRUE(ClickRow("Last Accessed 90 Days Before"));
  EXPECT_EQ(f->lblProgS.Caption(),
            "Checks it for finding the files that last accessed 90 days before in your specified drives/folders "
            "according to your setting.");
  EXPECT_TRUE(LinkShown());

  // A row built from another count than the current one is no longer that function's.
  Mod().sLastAccessedFileDays = "30";
  f->lblProgS.SetCaption("kept");
  ASSERT_TRUE(ClickRow("Last Accessed 90 Days Before"));
  EXPECT_EQ(f->lblProgS.Caption(), "kept");
  EXPECT_FALSE(LinkShown());

  f->picSystem_MouseUp(ui::kLeftButton, 0, 0, 0);
  ASSERT_TRUE(ClickRow("Old Prefetch data"));
  EXPECT_NE(f->lblProgS.Caption().find("(default: 30 days ago)"), std::string::npos)
      << "whatever the prefetch day count is";
}

TEST_F(Descriptions, TreeNodesAndTheLink) {
  f->picSystem_MouseUp(ui::kLeftButton, 0, 0, 0);
  ASSERT_TRUE(ClickRow("Old Prefetch data"));
  ASSERT_TRUE(LinkShown());
  f->picPrivacy_MouseUp(ui::kLeftButton, 0, 0, 0);
  f->lblOpt.SetVisible(true);
  f->lblOptPrompt.SetVisible(true);
  f->trvPrivacy.UserClick(f->trvPrivacy.Find("we"));
  EXPECT_EQ(f->lblProgS.Caption(),
            "Includes common privacy for Windows Explorer, please check sub nodes under it to clean as your wish.");
  EXPECT_FALSE(LinkShown());
  f->trvPrivacy.UserClick(f->trvPrivacy.Find("ieaph"));
  EXPECT_EQ(f->lblProgS.Caption(),
            "Once you've used Internet Explorer for a while, you'll notice that as you start typing letters into a "
            "password box on a form, it will present you with suggestions. You will lose any saved passwords if you "
            "clean the corresponding result.");
}

TEST_F(Descriptions, ACaptionOutsideTheTablesKeepsTheStatusLine) {
  f->picSystem_MouseUp(ui::kLeftButton, 0, 0, 0);
  ASSERT_TRUE(ClickRow("Old Prefetch data"));
  f->lst.SetList(3, "memory dumps");  // compared exactly: case counts
  f->lblProgS.SetCaption("kept");
  f->lst.SetListIndex(3);
  EXPECT_EQ(f->lblProgS.Caption(), "kept");
  EXPECT_FALSE(LinkShown()) << "the click hid the link all the same";
}

// While the link shows, the status line ends above it; without it, at the frame's foot.
TEST_F(Descriptions, TheStatusLineMakesRoomForTheLink) {
  for (const char* skin : {"Big", "Small"}) {
    SCOPED_TRACE(skin);
    Mod().sInterfaceSize = skin;
    f->ChooseSkin();
    f->LayoutWindow();
    f->LayoutProgressArea();
    const int full = f->lblProgS.Height();
    ASSERT_GT(full, 0);
    f->picSystem_MouseUp(ui::kLeftButton, 0, 0, 0);
    ASSERT_TRUE(ClickRow("Old Prefetch data"));
    ASSERT_TRUE(LinkShown());
    EXPECT_EQ(f->lblProgS.Top() + f->lblProgS.Height(), f->lblOpt.Top());
    ASSERT_TRUE(ClickRow("Memory Dumps"));
    EXPECT_EQ(f->lblProgS.Height(), full);
    ASSERT_TRUE(ClickRow("Old Prefetch data"));
    f->picPrivacy_MouseUp(ui::kLeftButton, 0, 0, 0);  // hides the link too
    EXPECT_FALSE(LinkShown());
    EXPECT_EQ(f->lblProgS.Height(), full);
  }
}

// Without tips.dll the window still reads: every label and button keeps its own text.
TEST_F(Descriptions, WithoutTipsTheWindowKeepsItsOwnTexts) {
  Mod().oUtilityHelper->LoadFormTexts(*f, plat::ProgramFolder() + "\\tips.dll");  // not there
  struct Case {
    const ui::Control& control;
    const char* text;
  } cases[] = {
      {f->lblProgS, "Please click <Scan> or press <F3> to start current cleaning job."},
      {f->lblOpt, "Click here"},
      {f->lblOptPrompt, "to set related option(s)."},
      {f->sbtScan, "Scan"},
      {f->lblTimeP, "Expended"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.control.Caption(), c.text) << c.control.Name;
}

// The link is blue, and as easy to read on the window's colour as the accent it replaced.
TEST_F(Descriptions, TheLinkIsABlueThatReadsOnTheWindow) {
  auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  auto luminance = [&](std::uint32_t c) {
    auto lin = [](int v) {
      const double x = v / 255.0;
      return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(channel(c, 0)) + 0.7152 * lin(channel(c, 8)) + 0.0722 * lin(channel(c, 16));
  };
  const std::uint32_t link = f->lblOpt.ForeColor();
  const int r = channel(link, 0), g = channel(link, 8), b = channel(link, 16);
  EXPECT_TRUE(b > g && g > r && b - r >= 48) << std::hex << link << ": not a blue";
  const double contrast = (luminance(link) + 0.05) / (luminance(f->BackColor) + 0.05);
  EXPECT_GE(contrast, 3.0) << std::hex << link << " on " << f->BackColor;
  EXPECT_NE(link, f->lblOptPrompt.ForeColor()) << "the link stands out from its prompt";
  EXPECT_TRUE(f->lblOpt.FontUnderline);
}

}  // namespace
}  // namespace kvo
