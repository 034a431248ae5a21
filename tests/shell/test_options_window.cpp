// The main window and its other windows: the Options dialog opened from the main
// window, the day count's row renamed at once, the result pop-up menu's captions.
#include <gtest/gtest.h>

#include "core/mdlPubSelf.h"
#include "platform/posix/PosixEnv.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"
#include "tests/options/OptionsFixture.h"

namespace kvo {
namespace {

class OptionsWindow : public optionstest::OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    f = &CreateMainForm();
    f->sbtCancel.SetVisible(false);  // as the layout leaves it
  }
  void TearDown() override {
    DestroyMainForm();
    OptionsTest::TearDown();
  }
  frmPubMain* f = nullptr;
};

TEST_F(OptionsWindow, SavedDayCountRenamesTheAdvancedRowOnlyOnTheAdvancedPage) {
  for (int page : {3, 1}) {
    Mod().sLastAccessedFileDays = "365";
    SystemHelper().WriteIniValue(kSettingsFile, "Other Options", "Last Accessed File", "365");
    f->picPrivacy.SetBorderStyle(0);
    if (page == 3) f->picAdv_MouseUp(ui::kLeftButton, 0, 0, 0);
    else f->picSystem_MouseUp(ui::kLeftButton, 0, 0, 0);
    const std::string row4 = f->lst.List(4);
    f->ShowOptions(5);
    frmPubOptions& d = OptionsForm();
    ASSERT_TRUE(d.Loaded);
    d.txtOO[0]->SetText("100");
    d.sbtSave_Click();
    EXPECT_EQ(f->lst.List(4), page == 3 ? "Last Accessed 100 Days Before" : row4) << page;
    d.sbtClose_Click();
  }
}

TEST_F(OptionsWindow, NoOptionsWhileAScanOrCleanRuns) {
  f->sbtCancel.SetVisible(true);
  f->picOpt_MouseUp(ui::kLeftButton, 0, 0, 0);
  EXPECT_FALSE(OptionsForm().Loaded);
  EXPECT_EQ(f->picOpt.BorderStyle(), 0);
  f->sbtCancel.SetVisible(false);
  f->bCleaning = true;
  f->ShowOptions(2);
  EXPECT_FALSE(OptionsForm().Loaded);
  f->bCleaning = false;
  f->picOpt_MouseUp(ui::kLeftButton, 0, 0, 0);
  EXPECT_TRUE(OptionsForm().Loaded);
  EXPECT_TRUE(OptionsForm().fraOC.Visible());
}

TEST_F(OptionsWindow, ResultMenuShowsTheInstalledCaptions) {
  std::vector<std::string> shown;
  f->popupHook = [&](ui::Menu& m, int, int) {
    for (auto& item : m.Items) shown.push_back(item->Caption);
  };
  TypeForm().Unload();
  f->lsvResult_MouseUp(ui::kRightButton, 0, 10, 10);
  EXPECT_EQ(shown, (std::vector<std::string>{"&Execute\tCtrl+X", "&Open\tCtrl+O", "&Properties...\tCtrl+P",
                                             "&Invert Check\tCtrl+I"}));
  // Its items run the result commands.
  ui::ListItem row;
  row.Text = "Temporary File";
  row.SubItems = {"a.tmp", "1.", "C:\\", ""};
  f->lsvResult.Add(row);
  TypeForm().menri->Click();
  EXPECT_TRUE(f->lsvResult.Row(1).Checked);
}

}  // namespace
}  // namespace kvo
