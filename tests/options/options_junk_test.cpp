// The junk-file types page and the type editor.
#include "options/OptionsSupport.h"
#include "tests/options/OptionsFixture.h"

namespace kvo {
namespace {

using optionstest::OptionsTest;

class JunkPage : public OptionsTest {
 protected:
  // Two user types after the 56 built-in ones.
  frmPubOptions& OpenWithUserTypes() {
    AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("Mine", "*.mine"));
    AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("Yours", "*.yours"));
    LoadJunkTypes();
    return Open(2);
  }
  // Opens the editor the way a button does; the test then acts in it.
  frmPubType& Editor() { return TypeForm(); }
};

TEST_F(JunkPage, ButtonsFollowTheRowKind) {
  frmPubOptions& d = OpenWithUserTypes();
  d.lsvJF.SelectOnly(57);
  d.lsvJF_ItemClick(57);
  EXPECT_TRUE(d.sbtJF[1]->Enabled());
  EXPECT_TRUE(d.sbtJF[2]->Enabled());
  d.lsvJF.SelectOnly(3);
  d.lsvJF_ItemClick(3);
  EXPECT_FALSE(d.sbtJF[1]->Enabled());
  EXPECT_FALSE(d.sbtJF[2]->Enabled());
  d.sbtJF_Click(3);
  for (int i = 1; i <= d.lsvJF.Count(); ++i) EXPECT_TRUE(d.lsvJF.Row(i).Checked) << i;
}

// The user's mouse and keys move the selection; Edit and Delete follow every move,
// and neither acts on a built-in row, whatever the buttons show.
TEST_F(JunkPage, ButtonsFollowTheSelectionByMouseAndKeys) {
  frmPubOptions& d = OpenWithUserTypes();  // rows 1-56 built-in, 57 and 58 the user's
  constexpr int kEnd = 35, kHome = 36, kUp = 38, kDown = 40, kKeyA = 65, kCtrl = 2;
  d.lsvJF.UserClick(57);
  ASSERT_TRUE(d.sbtJF[1]->Enabled());
  const struct {
    int key, shift;
    int selectedRow;  // the row the commands act on
    int selectedCount;
    bool usable;      // Edit and Delete enabled
  } steps[] = {
      {kUp, 0, 56, 1, false},  {kDown, 0, 57, 1, true}, {kDown, 0, 58, 1, true},  {kDown, 0, 58, 1, true},
      {kHome, 0, 1, 1, false}, {kUp, 0, 1, 1, false},   {kEnd, 0, 58, 1, true},    {kKeyA, kCtrl, 58, 1, true},
  };
  for (const auto& s : steps) {
    d.lsvJF.UserKeyDown(s.key, s.shift);
    SCOPED_TRACE("key " + std::to_string(s.key) + " shift " + std::to_string(s.shift));
    EXPECT_EQ(d.lsvJF.SelectedIndex(), s.selectedRow);
    int count = 0;
    for (int i = 1; i <= d.lsvJF.Count(); ++i) count += d.lsvJF.Row(i).Selected ? 1 : 0;
    EXPECT_EQ(count, s.selectedCount);
    EXPECT_EQ(d.sbtJF[1]->Enabled(), s.usable);
    EXPECT_EQ(d.sbtJF[2]->Enabled(), s.usable);
  }

  // A user row clicked, then Up onto a built-in one: a double click, the Delete key and
  // both buttons (pressed whatever they show) leave it and both type files alone.
  const std::string defaults = Read(kDefaultJunkFile);
  d.lsvJF.UserClick(57);
  d.lsvJF.UserKeyDown(kUp, 0);
  ASSERT_EQ(d.lsvJF.SelectedIndex(), 56);
  ui::Headless::msgBoxLog.clear();
  d.lsvJF_DblClick();
  d.lsvJF.UserKeyDown(46, 0);
  d.sbtJF_Click(1);
  d.sbtJF_Click(2);
  EXPECT_FALSE(TypeForm().Loaded);
  EXPECT_TRUE(ui::Headless::msgBoxLog.empty()) << Msg(0);
  EXPECT_EQ(d.lsvJF.Count(), 58);
  d.sbtSave_Click();
  EXPECT_EQ(Read(kDefaultJunkFile), defaults);  // all 56 built-in types, as they were
  EXPECT_EQ(Read(kUserJunkFile), "Mine\t*.mine\tY\tY\r\nYours\t*.yours\tY\tY\r\n");
  // Down onto the user row again: a double click opens it for editing.
  d.lsvJF.UserKeyDown(kDown, 0);
  d.lsvJF_DblClick();
  EXPECT_TRUE(TypeForm().Loaded);
  EXPECT_EQ(TypeForm().Caption, "Edit Junk File Type - '" + d.lsvJF.Row(57).Text + "'");
}

TEST_F(JunkPage, EmptyListAsksNothing) {
  frmPubOptions& d = Open(2);
  d.lsvJF.Clear();
  d.sbtJF_Click(1);
  d.sbtJF_Click(2);
  EXPECT_EQ(Msg(0), "64|" + GetText("NO_TYPE_EDIT"));
  EXPECT_EQ(Msg(1), "64|" + GetText("NO_TYPE_DEL"));
  EXPECT_FALSE(TypeForm().Loaded);
}

TEST_F(JunkPage, DeleteRemovesSelectedUserRowsOnly) {
  AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("Mine again", "*.mine"));  // the same pattern twice
  frmPubOptions& d = OpenWithUserTypes();
  ASSERT_EQ(d.lsvJF.Count(), 59);
  // Rows 57 and 58 share "*.mine"; 57 is chosen, with a default row.
  for (int i = 1; i <= d.lsvJF.Count(); ++i) d.lsvJF.SetSelected(i, i == 5 || i == 57);
  ui::Headless::msgBoxAnswer = [](const std::string&, int) { return 7; };  // No
  d.sbtJF_Click(2);
  EXPECT_EQ(d.lsvJF.Count(), 59);
  EXPECT_EQ(Msg(0), "35|" + GetText("DEL_TYPE_PROMPT"));
  ui::Headless::msgBoxAnswer = [](const std::string&, int) { return 6; };
  d.sbtJF_Click(2);
  EXPECT_EQ(d.lsvJF.Count(), 58);
  EXPECT_EQ(d.lsvJF.Row(5).SubItems[0], "*.sik");  // the default row stays
  EXPECT_EQ(Read(kUserJunkFile), "Yours\t*.yours\tY\tY\tU\r\n");  // both "*.mine" lines went
  EXPECT_EQ(d.lsvJF.SelectedIndex(), 1);
  EXPECT_TRUE(d.lsvJF.HasFocus());
  EXPECT_FALSE(d.sbtJF[2]->Enabled());
  EXPECT_EQ(Mod().sJunkTypes.size(), 57u);
}

TEST_F(JunkPage, DeleteKeyAndDoubleClickRunTheButtonsWhenUsable) {
  frmPubOptions& d = OpenWithUserTypes();
  d.lsvJF.SelectOnly(1);
  d.lsvJF_ItemClick(1);
  d.lsvJF_KeyDown(46, 0);
  d.lsvJF_DblClick();
  EXPECT_TRUE(ui::Headless::msgBoxLog.empty());
  EXPECT_FALSE(TypeForm().Loaded);
  d.lsvJF.SelectOnly(58);
  d.lsvJF_ItemClick(58);
  d.lsvJF_KeyDown(46, 0);  // asks, answered Yes
  EXPECT_EQ(d.lsvJF.Count(), 57);
}

TEST_F(JunkPage, EditorAddsAUserType) {
  frmPubOptions& d = Open(2);
  frmPubType& e = Editor();
  e.Load();
  e.Caption = GetText("ADD_JUNK");
  ASSERT_TRUE(e.InAddMode());
  EXPECT_EQ(e.txt[0]->Text(), "");
  e.txt[0]->SetText("  Old Pictures ");
  e.txt[1]->SetText(" *.OLDPIC ");
  e.sbt_Click(0);  // Save && Add
  EXPECT_TRUE(ui::Headless::msgBoxLog.empty());
  ASSERT_EQ(d.lsvJF.Count(), 57);
  const ui::ListItem& row = d.lsvJF.Row(57);
  EXPECT_EQ(row.Text, "Old Pictures");
  EXPECT_EQ(row.SubItems[0], "*.OLDPIC");
  EXPECT_TRUE(row.Checked);
  EXPECT_EQ(row.Tag, "");
  EXPECT_EQ(d.lsvJF.SelectedIndex(), 57);
  EXPECT_TRUE(d.sbtJF[1]->Enabled());
  EXPECT_EQ(Read(kUserJunkFile), "Old Pictures\t*.OLDPIC\tY\tY\tU\r\n");
  EXPECT_EQ(Mod().sJunkTypes.back(), "Old Pictures|*.OLDPIC|Y|Y|U|U");
  EXPECT_TRUE(e.Loaded);  // stays open for the next one, empty
  EXPECT_EQ(e.txt[0]->Text(), "");
  EXPECT_TRUE(e.txt[0]->HasFocus());
  e.sbt_Click(2);
  EXPECT_FALSE(e.Loaded);
}

TEST_F(JunkPage, EditorRefusesWhatCannotBeSaved) {
  frmPubOptions& d = OpenWithUserTypes();
  frmPubType& e = Editor();
  const struct {
    const char* description;
    const char* pattern;
    const char* key;
    int focus;
    const char* descriptionAfter;
    const char* patternAfter;
  } cases[] = {
      {"   ", "*.x", "NEED_DESC", 0, "", "*.x"},
      {"A|B", "*.x", "DESC_ERR", 0, "A|B", "*.x"},
      {"Two", " ", "NEED_PATTERN", 1, "Two", ""},
      {"Two", "*.a;*.b", "PATTERN_ERR", 1, "Two", "*.a;*.b"},
      {"Two", "a\\b", "PATTERN_ERR", 1, "Two", "a\\b"},
      {"Two", "  *.TMP ", "", 1, "Two", "  *.TMP "},   // a default type's pattern
      {"Two", "*.Yours", "", 1, "Two", "*.Yours"},     // a user type's
  };
  for (const auto& c : cases) {
    e.Unload();
    e.Load();
    e.Caption = GetText("ADD_JUNK");
    e.txt[0]->SetText(c.description);
    e.txt[1]->SetText(c.pattern);
    ui::Headless::msgBoxLog.clear();
    e.Form_KeyDown(13, 0);  // Enter: Save && Close
    const std::string text = *c.key ? GetText(c.key) : "'" + options::Lower(options::Trim(c.pattern)) + "' " + GetText("EXIST");
    EXPECT_EQ(Msg(0), "64|" + text) << c.pattern;
    EXPECT_TRUE(e.Loaded) << c.pattern;
    EXPECT_TRUE(e.txt[c.focus]->HasFocus()) << c.pattern;
    EXPECT_EQ(e.txt[0]->Text(), c.descriptionAfter);
    EXPECT_EQ(e.txt[1]->Text(), c.patternAfter);
    EXPECT_EQ(d.lsvJF.Count(), 58) << c.pattern;
  }
}

TEST_F(JunkPage, EditingATypeReplacesItOrKeepsAnUnchangedOne) {
  frmPubOptions& d = OpenWithUserTypes();
  frmPubType& e = Editor();
  const int mine = RowOfPattern(d.lsvJF, "*.mine");
  d.lsvJF.SelectOnly(mine);
  // Only the case of the description changed: nothing is written.
  d.lsvJF.SetChecked(mine, false);
  e.Load();
  e.Caption = "Edit Junk File Type - 'Mine'";
  e.txt[0]->SetText("MINE");
  e.txt[1]->SetText("*.MINE");  // its own pattern in other case
  const std::string before = Read(kUserJunkFile);
  e.sbt_Click(1);
  EXPECT_TRUE(ui::Headless::msgBoxLog.empty());
  EXPECT_FALSE(e.Loaded);
  EXPECT_EQ(Read(kUserJunkFile), before);
  EXPECT_EQ(d.lsvJF.Row(mine).Text, "Mine");
  // Another row's pattern is refused.
  e.Load();
  e.Caption = "Edit Junk File Type - 'Mine'";
  e.txt[0]->SetText("Mine");
  e.txt[1]->SetText("*.yours");
  e.sbt_Click(1);
  EXPECT_EQ(Msg(0), "64|'*.yours' " + GetText("EXIST"));
  // A real change: removed and added again, checked, at the end.
  e.txt[1]->SetText("*.mine2");
  e.sbt_Click(0);
  EXPECT_EQ(d.lsvJF.Count(), 58);
  EXPECT_EQ(d.lsvJF.Row(58).SubItems[0], "*.mine2");
  EXPECT_TRUE(d.lsvJF.Row(58).Checked);
  EXPECT_EQ(RowOfPattern(d.lsvJF, "*.mine"), 0);
  EXPECT_EQ(Read(kUserJunkFile), "Yours\t*.yours\tY\tY\tU\r\nMine\t*.mine2\tY\tY\tU\r\n");
  EXPECT_TRUE(e.InAddMode());  // "Save && Add" after an edit goes on in add mode
  EXPECT_EQ(e.txt[1]->Text(), "");
}

TEST_F(JunkPage, EditButtonFillsTheEditor) {
  frmPubOptions& d = OpenWithUserTypes();
  const int yours = RowOfPattern(d.lsvJF, "*.yours");
  d.lsvJF.SelectOnly(yours);
  d.lsvJF.SetSelected(3, true);
  d.sbtJF_Click(1);  // the editor shows (without a window it returns at once)
  frmPubType& e = TypeForm();
  EXPECT_EQ(e.Caption, "Edit Junk File Type - 'Yours'");
  EXPECT_FALSE(e.InAddMode());
  EXPECT_EQ(e.txt[0]->Text(), "Yours");
  EXPECT_EQ(e.txt[1]->Text(), "*.yours");
  EXPECT_FALSE(d.lsvJF.Row(3).Selected);
  e.sbt_Click(2);
  d.sbtJF_Click(0);
  EXPECT_TRUE(e.InAddMode());
  EXPECT_EQ(e.txt[0]->Text(), "");
}

TEST_F(JunkPage, ColumnClicksSortAndFlip) {
  frmPubOptions& d = OpenWithUserTypes();
  d.lsvJF_ColumnClick(2);
  EXPECT_EQ(d.lsvJF.Row(1).SubItems[0], "*.#res");
  d.lsvJF_ColumnClick(2);
  EXPECT_EQ(d.lsvJF.Row(1).SubItems[0], "thumbs.db");
}

}  // namespace
}  // namespace kvo
