#include <gtest/gtest.h>

#include "core/mdlPubSelf.h"
#include "platform/posix/PosixEnv.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo {
namespace {

class Pages : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::posix::ResetEnvironment();
    Mod().sLastAccessedFileDays = "365";
    Mod().oFileSystem = std::make_unique<FileSystem>();
    Mod().oUtilityHelper = std::make_unique<UtilityHelper>();
    ui::Headless::msgBoxAnswer = [](const std::string&, int) { return 7; };  // declines a one-click run
    f = &CreateMainForm();
    f->trvPrivacy.Move(1250, 1230, 2860, 6810);
    f->LoadPrivacyTree();
    f->sbtCancel.SetVisible(false);  // as the layout leaves it: no scan runs
  }
  void TearDown() override {
    DestroyMainForm();
    Mod().oFileSystem.reset();
    Mod().oUtilityHelper.reset();
    ui::Headless::msgBoxAnswer = nullptr;
  }
  // The marks of picPrivacy, picSystem, picRegistry, picAdv, picOne, picOpt.
  std::string Marks() const {
    std::string s;
    for (const auto* p : {&f->picPrivacy, &f->picSystem, &f->picRegistry, &f->picAdv, &f->picOne, &f->picOpt})
      s += p->BorderStyle() == 1 ? '1' : '0';
    return s;
  }
  // A mouse-up on one of the six buttons, in the order of Marks().
  void Click(int button, int which) {
    switch (which) {
      case 0: f->picPrivacy_MouseUp(button, 0, 0, 0); break;
      case 1: f->picSystem_MouseUp(button, 0, 0, 0); break;
      case 2: f->picRegistry_MouseUp(button, 0, 0, 0); break;
      case 3: f->picAdv_MouseUp(button, 0, 0, 0); break;
      case 4: f->picOne_MouseUp(button, 0, 0, 0); break;
      case 5: f->picOpt_MouseUp(button, 0, 0, 0); break;
    }
  }
  int CheckedRows() const {
    int n = 0;
    for (int i = 0; i < f->lst.ListCount(); ++i) n += f->lst.Selected(i);
    return n;
  }
  frmPubMain* f = nullptr;
};

TEST_F(Pages, SwitchesFillTheListWithEveryFunctionChecked) {
  struct Case {
    int page, rows;
    const char* marks;
    const char* fourth;
    bool repair;
  } cases[] = {
      {1, 14, "010000", "CHKDSK File Fragments", false},
      {2, 18, "001000", "Application Shells Issues", true},
      {3, 7, "000100", "Last Accessed 365 Days Before", false},
      {1, 14, "010000", "CHKDSK File Fragments", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    if (f->lst.ListCount() > 2) f->lst.SetSelected(2, false);  // the user's marks are not kept
    Click(ui::kLeftButton, c.page);
    EXPECT_EQ(f->iCurPage, c.page);
    EXPECT_EQ(Marks(), c.marks);
    ASSERT_EQ(f->lst.ListCount(), c.rows);
    EXPECT_EQ(CheckedRows(), c.rows);
    EXPECT_EQ(f->lst.List(0), "Uncheck All");
    EXPECT_EQ(f->lst.List(4), c.fourth);
    EXPECT_TRUE(f->lst.Visible());
    EXPECT_FALSE(f->trvPrivacy.Visible());
    EXPECT_EQ(f->trvRes.Visible(), c.page == 3);
    EXPECT_EQ(f->sbtRepair.Visible(), c.repair);
    EXPECT_EQ(f->sbtClean.Visible(), !c.repair);
  }
  EXPECT_EQ(f->picSystem.Picture(), "SYS_STTC");
  EXPECT_EQ(f->lst.Height(), 6810);

  f->trvPrivacy.UserCheck(f->trvPrivacy.Find("iec"));
  f->lblOpt.SetVisible(true);
  f->picPrivacy_MouseUp(ui::kLeftButton, 0, 0, 0);
  EXPECT_EQ(f->iCurPage, 0);
  EXPECT_EQ(Marks(), "100000");
  EXPECT_TRUE(f->trvPrivacy.Visible());
  EXPECT_FALSE(f->lst.Visible());
  EXPECT_FALSE(f->lblOpt.Visible());
  EXPECT_FALSE(f->trvPrivacy.Find("iec")->Checked);  // the tree is not rebuilt
}

TEST_F(Pages, ToggleRowChecksAndUnchecksEveryFunctionRow) {
  f->picRegistry_MouseUp(ui::kLeftButton, 0, 0, 0);
  f->lst.SetSelected(0, false);
  EXPECT_EQ(CheckedRows(), 0);
  EXPECT_EQ(f->lst.List(0), "Check All");
  f->lst.SetSelected(0, true);
  EXPECT_EQ(CheckedRows(), 18);
  EXPECT_EQ(f->lst.List(0), "Uncheck All");
  for (int i = 1; i < f->lst.ListCount(); ++i) f->lst.SetSelected(i, false);
  EXPECT_TRUE(f->lst.Selected(0));
  EXPECT_EQ(CheckedRows(), 1);
  EXPECT_EQ(f->lst.List(0), "Uncheck All");
}

TEST_F(Pages, ClicksThatChangeNothing) {
  f->picSystem_MouseUp(ui::kLeftButton, 0, 0, 0);
  f->lst.SetSelected(3, false);
  f->picSystem_MouseUp(ui::kLeftButton, 0, 0, 0);  // the current page's button
  EXPECT_FALSE(f->lst.Selected(3));
  EXPECT_EQ(f->lst.ListCount(), 14);

  for (int button : {ui::kRightButton, ui::kMiddleButton}) {
    for (int which = 0; which < 6; ++which) {
      OptionsForm().iStartPage = 4;
      Click(button, which);
      EXPECT_EQ(Marks(), "010000");
      EXPECT_EQ(f->iCurPage, 1);
      EXPECT_EQ(OptionsForm().iStartPage, 4);
    }
  }
  EXPECT_FALSE(f->lst.Selected(3));
}

TEST_F(Pages, OneClickAndOptionsGiveTheMarkBack) {
  f->picRegistry_MouseUp(ui::kLeftButton, 0, 0, 0);
  f->lst.SetSelected(5, false);
  OptionsForm().iStartPage = 3;
  f->picOpt_MouseUp(ui::kLeftButton, 0, 0, 0);
  EXPECT_EQ(OptionsForm().iStartPage, 1);
  EXPECT_EQ(Marks(), "001000");
  f->picOne_MouseUp(ui::kLeftButton, 0, 0, 0);
  EXPECT_EQ(Marks(), "001000");
  EXPECT_EQ(f->iCurPage, 2);
  EXPECT_FALSE(f->lst.Selected(5));  // the lists are left as they are
}

TEST_F(Pages, OptionsLinkChoosesTheDialogPage) {
  Mod().sLastAccessedFileDays = "30";
  f->picAdv_MouseUp(ui::kLeftButton, 0, 0, 0);
  struct Case {
    int row, page;
  } cases[] = {{6, 2}, {2, 3}, {4, 5}, {1, 9}, {0, 9}};
  ASSERT_EQ(f->lst.List(4), "Last Accessed 30 Days Before");
  for (const auto& c : cases) {
    OptionsForm().iStartPage = 9;
    f->lst.SetListIndex(c.row);
    f->lblOpt_Click();
    EXPECT_EQ(OptionsForm().iStartPage, c.page) << f->lst.List(c.row);
  }
  f->picSystem_MouseUp(ui::kLeftButton, 0, 0, 0);
  f->lst.SetListIndex(13);
  ASSERT_EQ(f->lst.List(13), "Old Prefetch data");
  f->lblOpt_Click();
  EXPECT_EQ(OptionsForm().iStartPage, 5);
  EXPECT_EQ(Marks(), "010000");
}

TEST_F(Pages, AdvancedPageListsReadyLocalDrives) {
  using plat::DriveType;
  const std::string root = plat::posix::HostPath("C:\\");
  plat::posix::MapDrive('C', root, DriveType::Fixed, true, "System");
  plat::posix::MapDrive('D', root + "/../D", DriveType::Fixed, true, "");
  plat::posix::MapDrive('E', root + "/../E", DriveType::CdRom, true, "DISC");
  plat::posix::MapDrive('F', root + "/../F", DriveType::Removable, false, "");  // empty card reader
  plat::posix::MapDrive('G', root + "/../G", DriveType::Removable, true, "STICK");
  plat::posix::MapDrive('H', root + "/../H", DriveType::Network, true, "share");
  plat::posix::MapDrive('R', root + "/../R", DriveType::RamDisk, true, "RAM");
  f->lst.SetBackColor(0x00112233u);
  f->lst.SetForeColor(0x00445566u);

  for (int pass = 0; pass < 2; ++pass) {  // coming back gives a fresh tree
    f->picAdv_MouseUp(ui::kLeftButton, 0, 0, 0);
    const auto& roots = f->trvRes.Roots();
    ASSERT_EQ(roots.size(), 1u);
    const ui::TreeNode& pc = *roots[0];
    EXPECT_EQ(pc.Key, "Root");
    EXPECT_EQ(pc.Text, "My Computer");
    EXPECT_EQ(pc.Image, 4);
    EXPECT_TRUE(pc.Expanded);
    std::string texts;
    for (const auto& d : pc.Children) {
      texts += d->Key + "=" + d->Text + ";";
      EXPECT_TRUE(d->Checked);
      EXPECT_EQ(d->Image, 1);
      EXPECT_EQ(d->BackColor, 0x00112233u);
      EXPECT_EQ(d->ForeColor, 0x00445566u);
      EXPECT_TRUE(d->Children.empty());
    }
    EXPECT_EQ(texts, "C:=C: (System);D:=D: ();G:=G: (STICK);R:=R: (RAM);");
    EXPECT_TRUE(pc.Checked);
    EXPECT_EQ(pc.BackColor, 0x00112233u);
    ASSERT_NE(f->trvRes.Find("C:"), nullptr);
    f->trvRes.SetChecked(f->trvRes.Find("C:"), false);
    f->picSystem_MouseUp(ui::kLeftButton, 0, 0, 0);
  }
  f->picAdv_MouseUp(ui::kLeftButton, 0, 0, 0);
  EXPECT_EQ(f->lst.Left(), 1250);
  EXPECT_EQ(f->lst.Height(), 2000);
  EXPECT_EQ(f->trvRes.Top(), 1230 + 2000 + 90);
  EXPECT_EQ(f->trvRes.Top() + f->trvRes.Height(), 1230 + 6810);
  EXPECT_EQ(f->trvRes.Width(), 2860);
}

}  // namespace
}  // namespace kvo
