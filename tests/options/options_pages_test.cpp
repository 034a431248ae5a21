// Pages 3 to 5: enabling rules, the common extensions, the number boxes and their
// focus checks, the backup-folder check, the exception folders.
#include "tests/options/OptionsFixture.h"

namespace kvo {
namespace {

using optionstest::OptionsTest;

class OptionPages : public OptionsTest {};

TEST_F(OptionPages, OptionsEnableWhatTheyRule) {
  frmPubOptions& d = Open(3);
  d.optDF[0]->UserClick();
  EXPECT_FALSE(d.lstDF.Enabled());
  EXPECT_FALSE(d.sbtDF[1]->Enabled());
  d.optDF[1]->UserClick();
  EXPECT_TRUE(d.lstDF.Enabled());
  EXPECT_TRUE(d.sbtDF[0]->Enabled());
  // The three option groups are separate: choosing one leaves the others' choice.
  EXPECT_TRUE(d.optCM[0]->Value());
  EXPECT_TRUE(d.optOO[2]->Value());
  d.cbxDF[3]->UserClick();
  EXPECT_FALSE(d.txtDFSS.Enabled());
  d.cbxDF[3]->UserClick();
  EXPECT_TRUE(d.txtDFSS.Enabled());
  d.optCM[2]->UserClick();
  EXPECT_TRUE(d.txtDF.Enabled());
  EXPECT_TRUE(d.sbtCM.Enabled());
  EXPECT_EQ(d.txtDF.BackColor(), d.functionListBackColour);
  d.optCM[1]->UserClick();
  EXPECT_FALSE(d.txtDF.Enabled());
  EXPECT_FALSE(d.sbtCM.Enabled());
  EXPECT_EQ(d.txtDF.BackColor(), d.BackColor);
  EXPECT_FALSE(d.optCM[0]->Value());
  EXPECT_TRUE(d.optDF[1]->Value());
}

TEST_F(OptionPages, AddingAnExtension) {
  frmPubOptions& d = Open(3);
  d.lstDF.Clear();
  d.lstDF.AddItem("*.mp3");
  d.lstDF.AddItem("*.mpeg");
  d.lstDF.AddItem("*.txt");
  Answers({"TXT", "*.mp3", "a;b", "  mp "});
  d.sbtDF_Click(0);
  EXPECT_EQ(Msg(0), "0|'*.TXT' " + GetText("EXIST"));
  EXPECT_EQ(Msg(1), "64|" + GetText("EXT_ERR"));
  EXPECT_EQ(Msg(2), "64|" + GetText("EXT_ERR"));
  const auto& asked = ui::Headless::inputBoxLog;
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0], GetText("INPUT_EXT") + "|");
  EXPECT_EQ(asked[1], GetText("INPUT_EXT") + "|TXT");  // the answer before comes back
  ASSERT_EQ(d.lstDF.ListCount(), 4);
  EXPECT_EQ(d.lstDF.List(0), "*.mp");
  // Cancel adds nothing.
  Answers({});
  d.sbtDF_Click(0);
  EXPECT_EQ(d.lstDF.ListCount(), 4);
}

TEST_F(OptionPages, RemovingExtensionsAndSelectingAll) {
  frmPubOptions& d = Open(3);
  const int all = d.lstDF.ListCount();
  for (int i = 0; i < d.lstDF.ListCount(); ++i) d.lstDF.SetSelected(i, false);
  d.sbtDF_Click(1);  // nothing selected
  EXPECT_EQ(d.lstDF.ListCount(), all);
  EXPECT_TRUE(d.lstDF.Selected(0));
  d.lstDF.SetSelected(1, true);
  d.sbtDF_Click(1);
  EXPECT_EQ(d.lstDF.ListCount(), all - 2);
  d.lstDF_KeyUp(65, 0);  // A alone does nothing
  EXPECT_FALSE(d.lstDF.Selected(3));
  d.lstDF_KeyUp(65, 2);
  for (int i = 0; i < d.lstDF.ListCount(); ++i) EXPECT_TRUE(d.lstDF.Selected(i));
}

TEST_F(OptionPages, NumberBoxesTakeDigitsOnly) {
  frmPubOptions& d = Open(5);
  d.txtOO[0]->SetText("");
  d.txtOO[0]->UserType("1a2-3 4");
  EXPECT_EQ(d.txtOO[0]->Text(), "123");  // three digits at most
  d.txtOO[0]->UserType("\b");
  EXPECT_EQ(d.txtOO[0]->Text(), "12");
  d.txtDFSS.SetText("");
  d.txtDFSS.UserType("x123456");
  EXPECT_EQ(d.txtDFSS.Text(), "12345");
}

TEST_F(OptionPages, LeavingANumberBoxOutsideItsBounds) {
  const struct {
    int box;
    const char* text;
    const char* tail;  // "" passes
    const char* key = "LBOUND_ERR";
  } cases[] = {{0, "59", " 59."}, {0, "60", ""},  {1, "5", " 5."},    {1, "6", ""},
               {2, "", " 0."},    {2, "1", ""},   {2, "32767", ""},   {2, "40000", " 32767.", "UBOUND_ERR"},
               {2, "32768", " 32767.", "UBOUND_ERR"}, {2, "000032768", " 32767.", "UBOUND_ERR"},
               {2, "00001", ""},  {0, "999", ""}, {0, "99999", " 32767.", "UBOUND_ERR"},
               {1, "40000", " 32767.", "UBOUND_ERR"}};
  // What the user reads: it says the value is too large and names the largest.
  EXPECT_EQ(GetText("UBOUND_ERR") + " 32767.", "The value is too large. Please enter a number not greater than 32767.");
  for (const auto& c : cases) {
    frmPubOptions& d = Open(c.box == 2 ? 3 : 5);
    ui::TextBox* boxes[] = {d.txtOO[0], d.txtOO[1], &d.txtDFSS};
    ui::TextBox& box = *boxes[c.box];
    box.SetFocus();
    box.SetText(c.text);
    ui::Headless::msgBoxLog.clear();
    d.sbtSave.SetFocus();
    if (*c.tail) {
      EXPECT_EQ(Msg(0), "64|" + GetText(c.key) + c.tail) << c.text;
      EXPECT_TRUE(box.HasFocus()) << c.text;
      EXPECT_EQ(box.Text(), c.text);
      EXPECT_EQ(box.SelLength, static_cast<int>(box.Text().size()));
    } else {
      EXPECT_TRUE(ui::Headless::msgBoxLog.empty()) << c.text;
      EXPECT_TRUE(d.sbtSave.HasFocus());
    }
  }
}

// Two empty day counts (a settings file without them): leaving one for the other
// gives one message, and the focus stays in the box that was left.
TEST_F(OptionPages, TwoFailingBoxesNeverTakeTheFocusFromEachOther) {
  SystemHelper().WriteIniValue(kSettingsFile, "Other Options", "Last Accessed File", "");
  SystemHelper().WriteIniValue(kSettingsFile, "Other Options", "Last Accessed Prefetch", "");
  LoadSettings();
  frmPubOptions& d = Open(5);
  d.txtOO[0]->SetFocus();
  int boxes = 0;
  ui::Headless::msgBoxAnswer = [&](const std::string&, int) {
    if (++boxes > 5) throw std::runtime_error("message boxes without end");
    return 1;
  };
  d.txtOO[1]->SetFocus();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(Msg(0), "64|" + GetText("LBOUND_ERR") + " 59.");
  EXPECT_TRUE(d.txtOO[0]->HasFocus());
  // Once it holds a good value the user moves on, and the other box checks in turn.
  d.txtOO[0]->SetText("90");
  d.txtOO[1]->SetFocus();
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(d.txtOO[1]->HasFocus());
  d.txtOO[0]->SetFocus();
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(Msg(1), "64|" + GetText("LBOUND_ERR") + " 5.");
  EXPECT_TRUE(d.txtOO[1]->HasFocus());
}

TEST_F(OptionPages, BackupFolderCheckKeepsTheUserOnPage4) {
  frmPubOptions& d = Open(4);
  d.optCM[2]->UserClick();
  d.txtDF.SetFocus();
  d.txtDF.SetText(" C:\\No Such Folder ");
  d.trv_NodeClick(d.trv.Find("oo"));  // the page changed (the keyboard in the tree)
  d.trv.SetFocus();
  EXPECT_EQ(Msg(0), "64|'C:\\No Such Folder' does not exists, please specify another.");
  EXPECT_TRUE(d.fraCM.Visible());
  EXPECT_FALSE(d.fraOO.Visible());
  EXPECT_EQ(d.trv.SelectedItem()->Key, "cm");
  EXPECT_TRUE(d.txtDF.HasFocus());
  EXPECT_EQ(d.txtDF.SelLength, static_cast<int>(d.txtDF.Text().size()));
  // An empty box fails too; an existing folder passes.
  ui::Headless::msgBoxLog.clear();
  d.txtDF.SetText("");
  d.sbtSave.SetFocus();
  EXPECT_EQ(Msg(0), "64|'' does not exists, please specify another.");
  ui::Headless::msgBoxLog.clear();
  d.txtDF.SetText("C:\\KVOBak");
  d.sbtSave.SetFocus();
  EXPECT_TRUE(ui::Headless::msgBoxLog.empty());
}

TEST_F(OptionPages, BrowseButtonsUseTheFolderPicker) {
  frmPubOptions& d = Open(4);
  plat::posix::SetBrowseForFolderAnswer("C:\\Picked");
  d.sbtCM_Click();
  EXPECT_EQ(d.txtDF.Text(), "C:\\Picked");
  plat::posix::SetBrowseForFolderAnswer("");
  d.sbtCM_Click();
  EXPECT_EQ(d.txtDF.Text(), "C:\\Picked");
}

TEST_F(OptionPages, ExceptionFolders) {
  frmPubOptions& d = Open(5);
  const int before = d.lsvOO.Count();
  plat::posix::SetBrowseForFolderAnswer("");
  d.sbtOO_Click(0);
  EXPECT_EQ(d.lsvOO.Count(), before);
  EXPECT_TRUE(ui::Headless::inputBoxLog.empty());
  plat::posix::SetBrowseForFolderAnswer("D:\\Music");
  Answers({"Songs/Albums", " Songs "});
  d.sbtOO_Click(0);
  EXPECT_EQ(Msg(0), "64|" + GetText("EXCEPT_DESC_ERR"));
  ASSERT_EQ(d.lsvOO.Count(), before + 1);
  EXPECT_EQ(d.lsvOO.Row(before + 1).Text, "D:\\Music");
  EXPECT_EQ(d.lsvOO.Row(before + 1).SubItems[0], "Songs");
  Answers({});  // Cancel at the description: added without one
  d.sbtOO_Click(0);
  EXPECT_EQ(d.lsvOO.Row(before + 2).SubItems[0], "");
  for (int i = 1; i <= d.lsvOO.Count(); ++i) d.lsvOO.SetSelected(i, i > before);
  d.sbtOO_Click(1);
  EXPECT_EQ(d.lsvOO.Count(), before);
  d.lsvOO_ColumnClick(1);
  EXPECT_EQ(d.lsvOO.Row(1).Text.substr(0, 3), "C:\\");
  d.lsvOO_ColumnClick(1);
  EXPECT_EQ(d.lsvOO.Row(1).Text, "Recycle Bin");
}

}  // namespace
}  // namespace kvo
