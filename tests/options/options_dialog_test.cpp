// The Options dialog's frame: start page, the page tree, the one-click tree's
// checks and propagation, sizing, closing.
#include "tests/options/OptionsFixture.h"

namespace kvo {
namespace {

using optionstest::OptionsTest;

class OptionsDialog : public OptionsTest {};

ui::Frame* const* Frames(frmPubOptions& d) {
  static ui::Frame* frames[5];
  ui::Frame* now[] = {&d.fraOC, &d.fraJF, &d.fraDF, &d.fraCM, &d.fraOO};
  for (int i = 0; i < 5; ++i) frames[i] = now[i];
  return frames;
}

TEST_F(OptionsDialog, EveryStartPageShowsItsFrameTitlePictureAndRemark) {
  const struct {
    int page;
    const char* title;
    const char* picture;
    const char* remark;
  } cases[] = {{1, "One-click Clean/Repair", "ONE32", "OC_REMARK"}, {2, "Junk Files", "JUNK32", "JF_REMARK"},
               {3, "Duplicate Files", "DUP32", "DF_REMARK"},        {4, "Cleaning Method", "DEL32", "CM_REMARK"},
               {5, "Other Options", "OPT32", "OO_REMARK"}};
  for (const auto& c : cases) {
    frmPubOptions& d = Open(c.page);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Frames(d)[i]->Visible(), i == c.page - 1) << c.page << " frame " << i + 1;
    }
    EXPECT_EQ(Frames(d)[c.page - 1]->Left(), 2490);
    EXPECT_EQ(d.lblOpt.Caption(), c.title);
    EXPECT_EQ(d.picBig.Picture(), c.picture);
    EXPECT_EQ(d.lblRemark.Caption(), GetText(c.remark));
    EXPECT_NE(d.lblRemark.Caption(), "");
    ASSERT_NE(d.trv.SelectedItem(), nullptr);
    EXPECT_EQ(d.trv.SelectedItem(), d.trv.Roots()[static_cast<std::size_t>(c.page - 1)].get());
  }
}

TEST_F(OptionsDialog, AStartPageOutsideTheTableShowsNoPage) {
  frmPubOptions& d = Open(9);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Frames(d)[i]->Visible());
  EXPECT_EQ(d.lblRemark.Caption(), "Option Remark.");
}

TEST_F(OptionsDialog, PageTreeSwitchesPages) {
  frmPubOptions& d = Open(1);
  d.trv.UserClick(d.trv.Find("oo"));
  EXPECT_TRUE(d.fraOO.Visible());
  EXPECT_FALSE(d.fraOC.Visible());
  EXPECT_EQ(d.lblOpt.Caption(), "Other Options");
  // What sits on a page shows with it and hides with it.
  EXPECT_TRUE(d.txtOO[0]->Shown());
  EXPECT_FALSE(d.txtDF.Shown());
  EXPECT_EQ(d.txtOO[0]->AbsLeft(), 2490 + d.fraOODays.Left() + d.txtOO[0]->Left());
}

TEST_F(OptionsDialog, OneClickTreeHoldsTheFunctionsByGroup) {
  frmPubOptions& d = Open();
  auto& t = d.trvOC;
  ASSERT_EQ(t.Roots().size(), 3u);
  EXPECT_EQ(t.Roots()[0]->Key, "privacy");
  EXPECT_EQ(t.Roots()[1]->Key, "system");
  EXPECT_EQ(t.Roots()[2]->Key, "registry");
  EXPECT_EQ(t.Find("ie")->Children.size(), 9u);
  EXPECT_EQ(t.Find("we")->Children.size(), 6u);
  EXPECT_EQ(t.Find("system")->Children.size(), 13u);
  EXPECT_EQ(t.Find("registry")->Children.size(), 17u);
  EXPECT_EQ(t.Find("ietif")->Text, "Temporary Internet Files");
  EXPECT_EQ(t.Find("ietif")->Image, 2);
  EXPECT_EQ(t.Find("Fonts Issues")->Image, 11);
  EXPECT_EQ(t.Find("Junk Files"), nullptr);  // no Advanced function
  for (const char* g : {"privacy", "ie", "we", "system", "registry"}) {
    EXPECT_TRUE(t.Find(g)->Bold) << g;
    EXPECT_TRUE(t.Find(g)->Expanded) << g;
  }
  EXPECT_FALSE(t.Find("iec")->Bold);
  for (ui::TreeNode* n : t.AllNodes()) {
    EXPECT_EQ(n->BackColor, d.lsvJF.ListBackColor) << n->Key;
    EXPECT_EQ(n->ForeColor, d.lsvJF.ListForeColor) << n->Key;
  }
}

TEST_F(OptionsDialog, OpeningChecksExactlyTheSavedFunctions) {
  SystemHelper().WriteIniValue(kSettingsFile, "One-click Clean/Repair", "Functions", "|ietif|Temporary Files|");
  LoadSettings();
  frmPubOptions& d = Open();
  std::vector<std::string> checked;
  for (ui::TreeNode* n : d.trvOC.AllNodes())
    if (n->Checked) checked.push_back(n->Key);
  EXPECT_EQ(checked, (std::vector<std::string>{"ietif", "Temporary Files"}));
}

TEST_F(OptionsDialog, ChecksGoDownTheTreeNeverUp) {
  frmPubOptions& d = Open();
  auto& t = d.trvOC;
  t.UserCheck(t.Find("registry"));
  for (auto& leaf : t.Find("registry")->Children) EXPECT_TRUE(leaf->Checked) << leaf->Key;
  t.UserCheck(t.Find("Fonts Issues"));
  EXPECT_FALSE(t.Find("Fonts Issues")->Checked);
  EXPECT_TRUE(t.Find("registry")->Checked);

  t.UserCheck(t.Find("privacy"));
  int privacy = 0;
  for (ui::TreeNode* n : t.AllNodes())
    if (n->Checked && (n->Parent == t.Find("ie") || n->Parent == t.Find("we"))) ++privacy;
  EXPECT_EQ(privacy, 15);
  EXPECT_TRUE(t.Find("ie")->Checked);
  EXPECT_TRUE(t.Find("we")->Checked);
}

TEST_F(OptionsDialog, ResizeOnlyAddsTheSavedChecks) {
  SystemHelper().WriteIniValue(kSettingsFile, "One-click Clean/Repair", "Functions", "|iec|");
  LoadSettings();
  frmPubOptions& d = Open();
  d.trvOC.UserCheck(d.trvOC.Find("Fonts Issues"));
  d.trvOC.UserCheck(d.trvOC.Find("iec"));  // cleared by the user
  d.Form_Resize();
  EXPECT_TRUE(d.trvOC.Find("Fonts Issues")->Checked);
  EXPECT_TRUE(d.trvOC.Find("iec")->Checked);
  EXPECT_FALSE(d.trvOC.Find("privacy")->Checked);
}

TEST_F(OptionsDialog, SizedToEncloseTheReferenceLabelWithAMargin) {
  frmPubOptions& d = OptionsForm();
  d.Unload();
  d.FrameWidth = 120;  // what a window's frame and caption would take
  d.FrameHeight = 450;
  d.ShowModal();
  EXPECT_EQ(d.ScaleWidth(), d.lblFrame.Left() + d.lblFrame.Width() + 90);
  EXPECT_EQ(d.ScaleHeight(), d.lblFrame.Top() + d.lblFrame.Height() + 90);
  // Every control lies inside.
  for (const auto& c : d.Controls()) {
    EXPECT_LE(c->AbsLeft() + c->Width(), d.ScaleWidth() - 90) << c->Name;
    EXPECT_LE(c->AbsTop() + c->Height(), d.ScaleHeight() - 90) << c->Name;
  }
  d.FrameWidth = d.FrameHeight = 0;
}

TEST_F(OptionsDialog, CloseDropsEditsAndTheNextOpeningShowsTheSavedValues) {
  frmPubOptions& d = Open(5);
  d.txtOO[0]->SetText("100");
  d.trvOC.UserCheck(d.trvOC.Find("Fonts Issues"));
  d.lsvOO.Clear();
  d.sbtClose_Click();
  EXPECT_FALSE(d.Loaded);
  frmPubOptions& again = Open(5);
  EXPECT_EQ(again.txtOO[0]->Text(), "365");
  EXPECT_EQ(again.lsvOO.Count(), 6);
  EXPECT_TRUE(again.trvOC.Find("Fonts Issues")->Checked);  // in the default set
  EXPECT_FALSE(again.trvOC.Find("Missing Shared DLLs")->Checked);
}

}  // namespace
}  // namespace kvo
