// The scan engine's frame and the Privacy functions, over the portable platform.
#include <algorithm>

#include "engine/ScanFunction.h"
#include "tests/engine/scan_fixture.h"

namespace kvo::test {
namespace {


class PrivacyScan : public ScanTest {};

TEST_F(PrivacyScan, IdentifiersWithoutACaseAndACancelledScanAddNothing) {
  V().status = "keep";
  for (const char* id : {"IETIF", "ie", "we", "", "ietif ", "Temporary Internet Files"}) {
    ScanFunction(id);
    EXPECT_EQ(V().list.Count(), 0) << id;
  }
  M().bCancel = true;
  for (const char* id : {"ieafh", "iertu", "ietif", "werud"}) ScanFunction(id);
  EXPECT_EQ(V().list.Count(), 0);
  EXPECT_EQ(V().status, "keep");
}

// Command and key rows are added on any system, whether their keys exist or not.
TEST_F(PrivacyScan, CommandAndKeyRowsNeedNothingToExist) {
  const std::string x = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
  struct Case {
    const char* id;
    std::string row;
  } cases[] = {
      {"ieafh", "Auto-fill Form History|Auto-fill Form History|N/A|Registry|00000000.0|"
                "Cmd: RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 16|checked"},
      {"ieaph", "Auto-fill Password History|Auto-fill Password History|N/A|Registry|00000000.0|"
                "Cmd: RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 32|checked"},
      {"weosh", "Open/Save History|Open/Save History|N/A|Registry|00000000.0|RK: HKEY_CURRENT_USER, Software"
                "\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU|checked"},
      {"weoem", "Other Explorer MRUs|Other Explorer MRUs|N/A|Registry|00000000.0|RK: HKEY_CURRENT_USER, Software"
                "\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\LastVisitedMRU|checked"},
      {"weurah", "User Ran Applications History|User Ran Applications History|N/A|Registry|00000000.0|"
                 "RK: HKEY_CURRENT_USER, Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\UserAssist|checked"},
      // An absent Recent folder: the key row alone.
      {"werud", "Recently Used Documents|Recently Used Documents|N/A|Registry|00000000.0|"
                "RK: HKEY_CURRENT_USER, Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs|checked"},
  };
  for (const Case& c : cases) {
    V().list.Clear();
    ScanFunction(c.id);
    EXPECT_EQ(RowDescriptions(), (Strings{c.row})) << c.id;
  }
}

// Every kind of value data: rows for the values whose text is not empty, named by
// their own value name whatever it holds.
TEST_F(PrivacyScan, ValueRowsForEveryKindOfData) {
  const std::string longData(5000, 'w');
  ASSERT_TRUE(posix::LoadRegText(
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\TypedUrls]\n"
      "\"url1\"=\"http://example.com/\"\n"
      "\"url2\"=\"\"\n"
      "@=\"default\"\n"
      "\"bin\"=hex:01,02,ff\n"
      "\"nobin\"=hex:\n"
      "\"multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
      "\"num\"=dword:0000002a\n"
      "\"a, b: c *IS* d *NDS* e\"=\"odd name\"\n"
      "\"long\"=\"" + longData + "\"\n"
      "\"\xc3\xa9t\xc3\xa9\"=\"http://caf\xc3\xa9.example/\"\n"));
  ScanFunction("iertu");
  EXPECT_EQ(V().status,
            "Scanning in 'HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer', please wait...");
  std::vector<std::string> valueNames;
  for (const ui::ListItem& r : V().list.Rows()) {
    const ActionTag tag = ActionTag::From(r);
    ASSERT_EQ(tag.kind, "RI");
    ASSERT_EQ(tag.targets.size(), 1u);
    EXPECT_EQ(tag.targets[0].hive, "HKEY_CURRENT_USER");
    EXPECT_EQ(tag.targets[0].key, "Software\\Microsoft\\Internet Explorer\\TypedUrls");
    EXPECT_EQ(r.Text, "Recently Typed URL");
    EXPECT_FALSE(r.SubItems[0].empty());
    valueNames.push_back(tag.targets[0].value);
  }
  EXPECT_EQ(Sorted(valueNames), Sorted({"url1", "", "bin", "multi", "num", "a, b: c *IS* d *NDS* e", "long",
                                               "\xc3\xa9t\xc3\xa9"}));
  EXPECT_TRUE(Has(RowNames(), longData));
  EXPECT_TRUE(Has(RowNames(), "http://example.com/"));
}

TEST_F(PrivacyScan, RunHistoryAndAMissingKey) {
  ScanFunction("werh");
  EXPECT_EQ(V().list.Count(), 0);
  EXPECT_EQ(V().status,
            "Scanning in 'HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion', please wait...");
  ASSERT_TRUE(posix::LoadRegText("REGEDIT4\n\n"
                                 "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU]\n"
                                 "\"a\"=\"notepad\\\\1\"\n\"MRUList\"=\"a\"\n"));
  ScanFunction("werh");
  EXPECT_EQ(Sorted(RowDescriptions()), Sorted({"Run History (in Start menu)|notepad\\1|N/A|Registry|00000000.0|RI: HKEY_CURRENT_USER, "
                                   "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU, a|checked",
                                   "Run History (in Start menu)|a|N/A|Registry|00000000.0|RI: HKEY_CURRENT_USER, "
                                   "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU, MRUList|checked"}));
}

TEST_F(PrivacyScan, SearchHistoryRowsAreGroupedBySubkey) {
  const std::string k = "[HKEY_CURRENT_USER\\Software\\Microsoft\\Search Assistant\\ACMru\\";
  ASSERT_TRUE(posix::LoadRegText("REGEDIT4\n\n" + k + "5603]\n\"000\"=\"a\"\n\"001\"=\"b\"\n\"002\"=\"c\"\n\n" + k +
                                 "5001]\n\"000\"=\"d\"\n\"001\"=\"e\"\n\"002\"=\"f\"\n"));
  ScanFunction("wesh");
  ASSERT_EQ(V().list.Count(), 6);
  const std::vector<std::string> subkeys =
      SubKeyNames(plat::Hive::CurrentUser, "Software\\Microsoft\\Search Assistant\\ACMru");
  ASSERT_EQ(subkeys.size(), 2u);
  for (int i = 1; i <= 6; ++i) {
    const ActionTag tag = ActionTag::From(V().list.Row(i));
    EXPECT_EQ(tag.targets.at(0).key, "Software\\Microsoft\\Search Assistant\\ACMru\\" + subkeys[(i - 1) / 3]);
    EXPECT_EQ(V().list.Row(i).Text, "Search History");
  }
}

TEST_F(PrivacyScan, FolderSummaryRows) {
  Put(std::string(kCache) + "\\a.htm", std::string(2048, 'a'));
  Put(std::string(kCache) + "\\b.gif", std::string(512, 'b'));
  Put(std::string(kCache) + "\\sub\\c.js", std::string(1024, 'c'));
  ScanFunction("ietif");
  const int direct = M().oUtilityHelper->CountFiles(kCache);
  EXPECT_EQ(RowDescriptions(), (Strings{"Temporary Internet Files|IE Cache (" + std::to_string(direct) + " Files)|3.5|" + kCache +
                          "|00000003.5|Cmd: RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 8|checked"}));
  EXPECT_EQ(V().status, std::string("Scanning in '") + kCache + "', please wait...");

  // A folder that is not there still gets its row, without size or location.
  V().list.Clear();
  ScanFunction("ieh");
  EXPECT_EQ(RowDescriptions(), (Strings{"History|History (0 Files)|||"
                                             "|Cmd: RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 1|checked"}));
}

TEST_F(PrivacyScan, DetailRowsLeaveOutIndexFilesAtEveryLevel) {
  const std::string c = kCookies;
  Put(c + "\\INDEX.DAT");
  Put(c + "\\a.txt");
  Put(c + "\\sub\\index.dat");
  Put(c + "\\sub\\b.txt");
  Put(c + "\\sub\\deeper\\Index.Dat");
  Put(c + "\\sub\\deeper\\index.dat.bak");
  posix::ClearCallLog();
  ScanFunction("iecd");
  EXPECT_EQ(Sorted(RowNames()), Sorted({"a.txt", "b.txt", "index.dat.bak"}));
  for (const ui::ListItem& r : V().list.Rows()) {
    EXPECT_EQ(r.Text, "Cookie");
    EXPECT_EQ(ActionTag::From(r).kind, "F");
    EXPECT_TRUE(r.Checked);
  }
  // The list's redrawing is locked around the walk and released after it.
  std::vector<std::string> locks;
  for (const std::string& call : posix::CallLog())
    if (call.rfind("LockWindowUpdate", 0) == 0) locks.push_back(call);
  ASSERT_EQ(locks.size(), 2u);
  EXPECT_EQ(locks.back(), "LockWindowUpdate|0");
}

TEST_F(PrivacyScan, IndexFileRowsNameTheFileItself) {
  Put(std::string(kCache) + "\\content.ie5\\index.dat", std::string(2048, 'i'));
  Put(std::string(kHistory) + "\\History.IE5\\index.dat", std::string(256, 'i'));
  ScanFunction("ieif");
  EXPECT_EQ(RowDescriptions(), (Strings{std::string("index.dat (Cache)|index.dat|2.|") + kCache + "\\content.ie5|00000002.0|DUR|checked",
                          // The cookie index is missing: its row shows no size.
                          std::string("index.dat (Cookies)|index.dat||") + kCookies + "||DUR|checked",
                          std::string("index.dat (History)|index.dat|0.2|") + kHistory +
                              "\\History.IE5|00000000.2|DUR|checked"}));
}

TEST_F(PrivacyScan, RecentDocumentsListTheWholeTreeAfterTheKeyRow) {
  const std::string r = kRecent;
  Put(r + "\\r\xc3\xa9sum\xc3\xa9.lnk", "1");
  Put(r + "\\sub\\\xe6\x96\x87\xe4\xbb\xb6.txt", "2");
  ScanFunction("werud");
  ASSERT_EQ(V().list.Count(), 3);
  EXPECT_EQ(V().list.Row(1).Text, "Recently Used Documents");
  EXPECT_EQ(V().list.Row(2).Text, "Recently Used Document");
  EXPECT_EQ(V().list.Row(2).SubItems[0], "r\xc3\xa9sum\xc3\xa9.lnk");
  EXPECT_EQ(V().list.Row(3).SubItems[0], "\xe6\x96\x87\xe4\xbb\xb6.txt");
  EXPECT_EQ(V().list.Row(3).SubItems[2], r + "\\sub");
}

}  // namespace
}  // namespace kvo::test
