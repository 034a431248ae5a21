// The main window's folder tree handlers and the Advanced page's scan through the
// window: a check loads one level and checks it, a click also opens or closes the
// node, and the scan button on the Advanced page runs the program's Advanced scan.
#include <gtest/gtest.h>

#include "core/mdlPubSelf.h"
#include "platform/Platform.h"
#include "platform/posix/PosixEnv.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo {
namespace {

class FolderTreeHandlers : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::posix::ResetEnvironment();
    Mod() = mdlPubSelf{};
    ui::Headless::msgBoxAnswer = [](const std::string&, int) { return 7; };
    f = &CreateMainForm();
    f->Load();
  }
  void TearDown() override {
    OptionsForm().Unload();
    TypeForm().Unload();
    AboutForm().Unload();
    DestroyMainForm();
    Mod() = mdlPubSelf{};
    ui::Headless::msgBoxAnswer = nullptr;
  }
  frmPubMain* f = nullptr;
};

TEST_F(FolderTreeHandlers, CheckLoadsAndMarksOneLevelClickAlsoOpensAndCloses) {
  plat::IgnoreResult(plat::CreateDir("C:\\One"));
  plat::IgnoreResult(plat::CreateDir("C:\\One\\Two"));
  f->picAdv_MouseUp(1, 0, 0, 0);
  ui::TreeNode* c = f->trvRes.Find("C:");
  ASSERT_NE(c, nullptr);
  f->trvRes.UserCheck(c);  // unchecks the drive: its folders come in unchecked
  ui::TreeNode* one = f->trvRes.Find("C:\\One");
  ASSERT_NE(one, nullptr);
  EXPECT_FALSE(one->Checked);
  EXPECT_EQ(f->trvRes.Find("C:\\One\\Two"), nullptr);
  EXPECT_EQ(one->BackColor, f->lst.BackColor());

  f->trvRes.SetChecked(c, true);
  f->trvRes.UserClick(c);  // checks them again, opens the drive
  EXPECT_TRUE(one->Checked);
  EXPECT_TRUE(c->Expanded);
  f->trvRes.UserClick(one);
  EXPECT_TRUE(one->Expanded);
  ASSERT_NE(f->trvRes.Find("C:\\One\\Two"), nullptr);
  f->trvRes.UserClick(one);
  EXPECT_FALSE(one->Expanded);
  EXPECT_EQ(one->Children.size(), 1u);
}

TEST_F(FolderTreeHandlers, TheScanButtonRunsTheAdvancedScan) {
  plat::IgnoreResult(plat::CreateDir("C:\\Junky"));
  plat::IgnoreResult(plat::WriteFileBytes("C:\\Junky\\x.tmp", "x"));
  f->picAdv_MouseUp(1, 0, 0, 0);
  f->trvRes.UserCheck(f->trvRes.Find("C:"));  // unchecks all of C:
  f->trvRes.SetChecked(f->trvRes.Find("C:\\Junky"), true);
  f->sbtScan_Click();
  bool found = false;
  for (const ui::ListItem& r : f->lsvResult.Rows())
    found = found || (r.Text == "Junk File" && r.SubItems[0] == "x.tmp" && r.SubItems[2] == "C:\\Junky");
  EXPECT_TRUE(found);
  EXPECT_EQ(f->lsvResult.Count(), 1);
}

}  // namespace
}  // namespace kvo
