// Loading the settings into the dialog, Save's writes and its checks, Recommend.
#include "tests/options/OptionsFixture.h"

namespace kvo {
namespace {

using optionstest::OptionsTest;

class OptionsSave : public OptionsTest {};

TEST_F(OptionsSave, LoadShowsEverySetting) {
  SystemHelper sh;
  sh.WriteIniValue(kSettingsFile, "Cleaning Method", "Method", "S");
  sh.WriteIniValue(kSettingsFile, "Duplicate Files", "Only Common", "N");
  sh.WriteIniValue(kSettingsFile, "Duplicate Files", "Need Least", "N");
  sh.WriteIniValue(kSettingsFile, "Duplicate Files", "Least Size", "  ");
  sh.WriteIniValue(kSettingsFile, "Other Options", "Interface Size", "auto");
  LoadSettings();
  frmPubOptions& d = Open(3);
  EXPECT_TRUE(d.optCM[2]->Value());
  EXPECT_TRUE(d.txtDF.Enabled());
  EXPECT_TRUE(d.sbtCM.Enabled());
  EXPECT_EQ(d.txtDF.Text(), "C:\\KVOBak");
  EXPECT_TRUE(d.optDF[0]->Value());
  EXPECT_FALSE(d.lstDF.Enabled());
  EXPECT_FALSE(d.sbtDF[0]->Enabled());
  EXPECT_EQ(d.txtDFSS.Text(), "0");
  EXPECT_FALSE(d.txtDFSS.Enabled());
  EXPECT_EQ(d.cbxDF[1]->Value(), 1);
  EXPECT_EQ(d.lstDF.ListCount(), 23);
  EXPECT_EQ(d.lstDF.List(0), "*.7z");  // kept in alphabetical order
  EXPECT_TRUE(d.lstDF.Selected(0));
  for (auto* o : d.optOO) EXPECT_FALSE(o->Value());  // "auto" is none of the three
  EXPECT_EQ(d.txtOO[0]->Text(), "365");
  EXPECT_EQ(d.txtOO[1]->Text(), "30");
  ASSERT_EQ(d.lsvOO.Count(), 6);
  EXPECT_EQ(d.lsvOO.Row(1).Text, "Recycle Bin");
  EXPECT_EQ(d.lsvOO.Row(1).SubItems[0], "All Recycle Bins");
  ASSERT_EQ(d.lsvJF.Count(), 56);
  EXPECT_EQ(d.lsvJF.Row(2).Text, "Backup Files");
  EXPECT_EQ(d.lsvJF.Row(2).SubItems[0], "*.bak");
  EXPECT_EQ(d.lsvJF.Row(2).Tag, "N");
  EXPECT_FALSE(d.lsvJF.Row(2).Checked);
  EXPECT_TRUE(frmPubOptions::IsDefaultRow(d.lsvJF.Row(2)));
  EXPECT_FALSE(d.sbtJF[1]->Enabled());  // the first row is a default one
  EXPECT_FALSE(d.sbtJF[2]->Enabled());
}

TEST_F(OptionsSave, NeedCommStopsSaveWithNothingWritten) {
  frmPubOptions& d = Open(3);
  const std::string before = Read(kSettingsFile), defjunk = Read(kDefaultJunkFile);
  d.optDF[1]->UserClick();
  while (d.lstDF.ListCount() > 0) d.lstDF.RemoveItem(0);
  d.trvOC.UserCheck(d.trvOC.Find("privacy"));
  d.lsvJF.SetChecked(1, false);
  d.sbtSave_Click();
  EXPECT_EQ(Msg(0), "64|" + GetText("NEED_COMM"));
  EXPECT_EQ(Read(kSettingsFile), before);
  EXPECT_EQ(Read(kDefaultJunkFile), defjunk);
}

TEST_F(OptionsSave, OneClickListHoldsCheckedFunctionsOnly) {
  frmPubOptions& d = Open();
  for (ui::TreeNode* n : d.trvOC.AllNodes()) d.trvOC.SetChecked(n, false);
  d.sbtSave_Click();
  EXPECT_EQ(Setting("One-click Clean/Repair", "Functions"), "|");
  EXPECT_EQ(Mod().sOneClickFunctions, "|");

  d.trvOC.UserCheck(d.trvOC.Find("privacy"));
  d.sbtSave_Click();
  EXPECT_EQ(Setting("One-click Clean/Repair", "Functions"),
            "|ietif|iec|ieh|iertu|ieafh|ieaph|ietifd|iecd|ieif|werud|werh|wesh|weurah|weosh|weoem|");
}

TEST_F(OptionsSave, MethodRKeepsTheBackupFolder) {
  frmPubOptions& d = Open(4);
  d.optCM[1]->UserClick();
  EXPECT_FALSE(d.txtDF.Enabled());
  d.txtDF.SetText("D:\\Elsewhere");
  d.sbtSave_Click();
  EXPECT_EQ(Setting("Cleaning Method", "Method"), "R");
  EXPECT_EQ(Setting("Cleaning Method", "Backup Folder"), "C:\\KVOBak");
  d.optCM[2]->UserClick();
  d.txtDF.SetText("  C:\\KVOBak2 ");
  d.sbtSave_Click();
  EXPECT_EQ(Setting("Cleaning Method", "Method"), "S");
  EXPECT_EQ(Setting("Cleaning Method", "Backup Folder"), "C:\\KVOBak2");
  EXPECT_EQ(Mod().sBackupFolder, "C:\\KVOBak2");
}

TEST_F(OptionsSave, NumbersDropLeadingZerosAndKeepTheirKeyWhenTheyCannotBeHeld) {
  const struct {
    const char* text;
    std::optional<int> value;
  } rules[] = {{"0100", 100}, {"32767", 32767}, {"32768", std::nullopt}, {"99999", std::nullopt},
               {"", std::nullopt}, {" 7 ", 7}, {"abc", std::nullopt}, {"-5", -5}};
  for (const auto& r : rules) {
    auto n = OptionNumber(r.text);
    EXPECT_EQ(n.has_value(), r.value.has_value()) << r.text;
    if (n && r.value) {
      EXPECT_EQ(*n, *r.value) << r.text;
    }
  }
  frmPubOptions& d = Open(5);
  d.txtOO[0]->SetText("0100");
  d.txtOO[1]->SetText("030");
  d.cbxDF[3]->SetValue(0);  // the size box is not in use: its value is only kept
  d.cbxDF_Click(3);
  d.txtDFSS.SetText("40000");
  d.sbtSave_Click();
  EXPECT_EQ(ui::Headless::msgBoxLog.size(), 0u);
  EXPECT_EQ(Setting("Other Options", "Last Accessed File"), "100");
  EXPECT_EQ(Setting("Other Options", "Last Accessed Prefetch"), "30");
  EXPECT_EQ(Setting("Duplicate Files", "Least Size"), "10");
  EXPECT_EQ(Setting("Duplicate Files", "Need Least"), "N");
}

TEST_F(OptionsSave, SaveRunsTheBoundChecksBeforeWritingAnything) {
  const struct {
    int box;  // 0 size, 1 and 2 the day counts
    const char* text;
    const char* tail;
    int page;
    const char* key = "LBOUND_ERR";
  } cases[] = {{1, "0", " 59.", 5}, {2, "5", " 5.", 5},    {1, "", " 59.", 5},
               {0, "0", " 0.", 3},  {0, "40000", " 32767.", 3, "UBOUND_ERR"}, {2, "50000", " 32767.", 5, "UBOUND_ERR"}};
  for (const auto& c : cases) {
    frmPubOptions& d = Open(2);
    ui::TextBox* boxes[] = {&d.txtDFSS, d.txtOO[0], d.txtOO[1]};
    const std::string before = Read(kSettingsFile);
    boxes[c.box]->SetText(c.text);
    d.trvOC.UserCheck(d.trvOC.Find("registry"));
    ui::Headless::msgBoxLog.clear();
    d.sbtSave_Click();
    EXPECT_EQ(Msg(0), "64|" + GetText(c.key) + c.tail) << c.text;
    EXPECT_EQ(ui::Headless::msgBoxLog.size(), 1u);
    EXPECT_EQ(Read(kSettingsFile), before) << c.text;
    EXPECT_TRUE(boxes[c.box]->HasFocus());
    EXPECT_TRUE(boxes[c.box]->Shown());
    EXPECT_EQ(d.trv.SelectedItem()->Key, c.page == 3 ? "df" : "oo");
  }
}

TEST_F(OptionsSave, ListsAreJoinedInTheOrderShown) {
  frmPubOptions& d = Open(3);
  d.optDF[1]->UserClick();
  d.lstDF.Clear();
  d.lstDF.AddItem("*.zip");
  d.lstDF.AddItem("*.avi");
  d.lsvOO.Clear();
  ui::ListItem a;
  a.Text = "Recycle Bin";
  a.SubItems = {"All Recycle Bins"};
  d.lsvOO.Add(a);
  ui::ListItem b;
  b.Text = "D:\\Music";
  b.SubItems = {""};
  d.lsvOO.Add(b);
  d.sbtSave_Click();
  EXPECT_EQ(Setting("Duplicate Files", "Common Types"), "*.avi;*.zip");
  EXPECT_EQ(Setting("Other Options", "Except Folders"), "Recycle Bin/All Recycle Bins|D:\\Music/");
  d.lsvOO.Clear();
  d.sbtSave_Click();
  EXPECT_EQ(Setting("Other Options", "Except Folders"), "");
}

TEST_F(OptionsSave, JunkTypeFilesAreRewrittenFromTheList) {
  AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("My Types", "*.mine"));
  LoadJunkTypes();
  frmPubOptions& d = Open(2);
  ASSERT_EQ(d.lsvJF.Count(), 57);
  d.lsvJF.SetChecked(1, false);  // "*.old", a default type
  d.lsvJF.SetChecked(57, false);
  d.sbtSave_Click();
  const std::string def = Read(kDefaultJunkFile);
  EXPECT_EQ(def.substr(0, def.find("\r\n")), "Backup Files\t*.old\tY\tN");
  EXPECT_EQ(Read(kUserJunkFile), "My Types\t*.mine\tY\tN\r\n");  // written with four fields
  frmPubOptions& again = Open(2);
  EXPECT_TRUE(frmPubOptions::IsDefaultRow(again.lsvJF.Row(1)));
  EXPECT_FALSE(again.lsvJF.Row(1).Checked);
  EXPECT_FALSE(frmPubOptions::IsDefaultRow(again.lsvJF.Row(57)));
}

TEST_F(OptionsSave, RecommendRestoresTheDefaultsAndKeepsUserTypes) {
  AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("My Types", "*.mine"));
  LoadJunkTypes();
  frmPubOptions& d = Open(5);
  d.txtOO[0]->SetText("100");
  d.txtOO[1]->SetText("10");
  d.lsvJF.SetChecked(2, true);  // "*.bak", unchecked as built in
  d.sbtSave_Click();
  ASSERT_EQ(Mod().sLastAccessedFileDays, "100");
  std::vector<std::string> captions;
  d.lastAccessedCaptionChanged = [&](const std::string& c) { captions.push_back(c); };
  d.sbtRecommend_Click();
  EXPECT_EQ(d.txtOO[0]->Text(), "365");
  EXPECT_EQ(d.txtOO[1]->Text(), "30");
  EXPECT_EQ(Mod().sLastAccessedFileDays, "365");
  EXPECT_EQ(captions, (std::vector<std::string>{"Last Accessed 365 Days Before"}));
  ASSERT_EQ(d.lsvJF.Count(), 57);
  EXPECT_FALSE(d.lsvJF.Row(2).Checked);
  EXPECT_EQ(d.lsvJF.Row(57).SubItems[0], "*.mine");
  EXPECT_EQ(Setting("Cleaning Method", "Method"), "D");
}

TEST_F(OptionsSave, DayCountCaptionIsReportedOnlyWhenItChanged) {
  frmPubOptions& d = Open(5);
  std::vector<std::string> captions;
  d.lastAccessedCaptionChanged = [&](const std::string& c) { captions.push_back(c); };
  d.sbtSave_Click();
  d.txtOO[0]->SetText("0100");
  d.sbtSave_Click();
  d.sbtSave_Click();
  EXPECT_EQ(captions, (std::vector<std::string>{"Last Accessed 100 Days Before"}));
}

}  // namespace
}  // namespace kvo
