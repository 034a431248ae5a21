// The Advanced page's scan: what one folder yields and in which order, the empty
// folder rule, the day boundary, the folders left out, the node walk and its units.
#include <algorithm>
#include <string>
#include <vector>

#include "advanced/AdvancedScan.h"
#include "advanced/JunkTypes.h"
#include "core/mdlPubSelf.h"
#include "tests/advanced/advanced_fixture.h"

namespace kvo::advtest {
namespace {

using AdvancedScan = AdvancedTest;

bool Contains(const Strings& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST_F(AdvancedScan, OneFolderGivesJunkShortcutsDllsThenEachFilesRowsThenSubfolders) {
  const plat::FileTime recent = Utc(2026, 5, 30);
  Put("C:\\T\\a.tmp", "");                       // junk and empty
  Put("C:\\T\\b.lnk", test::ShortcutTo("C:\\nowhere\\x.exe"));
  Put("C:\\T\\c.dll", "dll");
  Put("C:\\WINDOWS\\system32\\c.dll", "dll");
  Put("C:\\T\\d.txt", "old");                    // last accessed long ago
  Put("C:\\T\\g.bak", std::string(1536, 'b'));   // a type that is not checked
  Put("C:\\T\\h.old", std::string(1536, 'o'));
  Put("C:\\T\\z.#x", "hash");                    // "#" is a plain character
  Put("C:\\T\\sub\\e.old", "eee");
  AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("Hash Files", "*.#x"));
  LoadJunkTypes();
  for (const char* f : {"a.tmp", "b.lnk", "c.dll", "g.bak", "h.old", "z.#x", "sub\\e.old"})
    Touch(std::string("C:\\T\\") + f, recent);
  Touch("C:\\T\\d.txt", Utc(2024, 1, 1));
  CheckFunctions({kAllSix[0], kAllSix[2], kAllSix[3], kAllSix[4], kAllSix[5]});

  ScanFolderAdvanced("C:\\T", AdvancedKinds(), true);
  EXPECT_EQ(Rows(), (Strings{
                        "Junk File|h.old|1.5|C:\\T|00000001.5|F|checked",
                        "Junk File|a.tmp|0.|C:\\T|00000000.0|F|checked",
                        "Junk File|z.#x|0.|C:\\T|00000000.0|F|checked",
                        "Invalid Shortcut|b.lnk|0.1|C:\\T|00000000.1|F|checked",
                        "Redundant DLL|c.dll|0.|C:\\T|00000000.0|F|checked",
                        "Empty File|a.tmp|0|C:\\T|00000000.0|F|checked",
                        "Last Accessed 365 Days Before|d.txt|0.|C:\\T|00000000.0|F|checked",
                        "Junk File|e.old|0.|C:\\T\\sub|00000000.0|F|checked",
                    }));
  EXPECT_EQ(view_.statuses.front(), "Scanning in 'C:\\T\\', please wait...");
}

TEST_F(AdvancedScan, StatusNamesTheFolderWithItsFinalSlashAndRecurseFalseStaysInIt) {
  Put("C:\\Top\\x.tmp", "x");
  Put("C:\\Top\\In\\y.tmp", "y");
  CheckFunctions({"Junk Files"});
  ScanFolderAdvanced("C:", AdvancedKinds(), false);
  EXPECT_EQ(view_.statuses, Strings{"Scanning in 'C:\\', please wait..."});
  ScanFolderAdvanced("C:\\Top", AdvancedKinds(), false);
  EXPECT_EQ(view_.statuses.back(), "Scanning in 'C:\\Top\\', please wait...");
  EXPECT_EQ(Short(), Strings{"Junk File|x.tmp|C:\\Top"});
  ScanFolderAdvanced("C:\\Missing", AdvancedKinds(), true);
  EXPECT_EQ(view_.list.Count(), 1);
}

TEST_F(AdvancedScan, ZeroByteFilesAndEmptyFoldersMakeOneEmptyFolderRow) {
  Put("C:\\E\\x.txt", "");
  Put("C:\\E\\y.tmp", "");
  MakeDir("C:\\E\\s1");
  MakeDir("C:\\E\\s2\\s3");
  Put("C:\\E\\s2\\s3\\z.txt", "");
  Put("C:\\F\\deep\\er\\one.txt", "1");  // a byte far below: not empty, nor its parents
  MakeDir("C:\\F\\deep\\hollow");
  CheckFunctions({"Empty Folders and Files", "Junk Files"});
  ScanFolderAdvanced("C:\\E", AdvancedKinds(), true);
  ScanFolderAdvanced("C:\\F", AdvancedKinds(), true);
  EXPECT_EQ(Rows(), (Strings{"Empty Folder|E|0|C:\\|00000000.0|P|checked",
                             "Empty Folder|hollow|0|C:\\F\\deep|00000000.0|P|checked"}));

  // A drive root is never empty; a link inside a folder is content.
  const std::string host = root_ + "/emptydrive";
  plat::posix::MapDrive('E', host);
  view_.list.Clear();
  ScanFolderAdvanced("E:", AdvancedKinds(), true);
  EXPECT_EQ(view_.list.Count(), 0);
}

TEST_F(AdvancedScan, DayBoundary365IsOld364IsNot) {
  Put("C:\\D\\old365.txt", "a");
  Put("C:\\D\\old364.txt", "b");
  Touch("C:\\D\\old365.txt", Utc(2025, 6, 1, 23, 59));
  Touch("C:\\D\\old364.txt", Utc(2025, 6, 2, 0, 1));
  CheckFunctions({"Last Accessed 365 Days Before"});
  ScanFolderAdvanced("C:\\D", AdvancedKinds(), true);
  EXPECT_EQ(Short(), Strings{"Last Accessed 365 Days Before|old365.txt|C:\\D"});

  // The row asks for 365 days while the setting says 30: the captions differ, no rows.
  view_.list.Clear();
  Mod().sLastAccessedFileDays = "30";
  ScanFolderAdvanced("C:\\D", AdvancedKinds(), true);
  EXPECT_EQ(view_.list.Count(), 0);
  // A day count that is no number adds nothing.
  Mod().sLastAccessedFileDays = "many";
  ScanFolderAdvanced("C:\\D", "|Last Accessed many Days Before|", true);
  EXPECT_EQ(view_.list.Count(), 0);
}

TEST_F(AdvancedScan, ExclusionTable) {
  struct Case {
    const char* except;
    const char* folder;
    bool excluded;
  };
  const Case cases[] = {
      {"", "C:\\ORVEDataPath", true},
      {"", "c:\\orvedatapath\\KVO\\DupeFiles", true},
      {"", "C:\\RECYCLER", false},
      {"Recycle Bin/All Recycle Bins", "C:\\RECYCLER", true},
      {"Recycle Bin/All Recycle Bins", "D:\\Recycled\\S-1-5", true},
      {"Recycle Bin/All Recycle Bins", "C:\\Recyclers", false},
      {"C:\\WINDOWS/Windows System Folder", "C:\\Windows\\System32", true},
      {"C:\\WINDOWS/Windows System Folder", "C:\\Windows", true},
      {"C:\\WINDOWS/Windows System Folder", "C:\\WindowsApps", false},
      {"C:\\Backup#/Numbered", "C:\\Backup7\\x", true},
      {"C:\\Backup#/Numbered", "C:\\BackupX", false},
      {"C:\\[ab]*/Letters", "C:\\b-side", true},
      {"C:\\[!ab]*/Not letters", "C:\\b-side", false},
      // Named literally: "#" and "[...]" would not take these names as patterns.
      {"C:\\C# Projects/Code", "C:\\C# Projects", true},
      {"C:\\C# Projects/Code", "c:\\c# projects\\app", true},
      {"D:\\Music [FLAC]/Music", "D:\\Music [FLAC]\\Live", true},
      {"D:\\Music [FLAC]/Music", "D:\\Music F", true},  // "[FLAC]" is one of its letters
      {"D:\\Music [FLAC]/Music", "D:\\Music X", false},
      {"|/|C:\\Keep/A|", "C:\\Other", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FolderExclusions(c.except).Excludes(c.folder), c.excluded) << c.except << " : " << c.folder;
}

TEST_F(AdvancedScan, ACheckedDriveLeavesOutTheDataFolderRecycleBinsAndExceptionsBelowIt) {
  Put("C:\\WINDOWS\\Temp\\w.tmp", "w");
  Put("C:\\RECYCLER\\r.tmp", "r");
  Put("C:\\ORVEDataPath\\KVO\\d.tmp", "d");
  Put("C:\\C# Projects\\c.tmp", "c");
  Put("C:\\Keep\\k.tmp", "k");
  Mod().sExceptFolders += "|C:\\C# Projects/Code";
  CheckFunctions({"Junk Files", "Empty Folders and Files"});
  DriveTree({"C:"});
  AdvancedScanCase();
  const Strings rows = Short();
  EXPECT_TRUE(Contains(rows, "Junk File|k.tmp|C:\\Keep"));
  for (const std::string& r : rows) {
    EXPECT_EQ(r.find("ORVEDataPath"), std::string::npos) << r;
    EXPECT_EQ(r.find("WINDOWS"), std::string::npos) << r;
    EXPECT_EQ(r.find("RECYCLER"), std::string::npos) << r;
    EXPECT_EQ(r.find("C# Projects"), std::string::npos) << r;
  }
}

TEST_F(AdvancedScan, CheckedChildNodesOfALoadedDrive) {
  Put("C:\\top.tmp", "t");
  Put("C:\\A\\a.tmp", "a");
  Put("C:\\A\\Deep\\aa.tmp", "a");
  Put("C:\\RECYCLER\\r.tmp", "r");
  Put("C:\\ORVEDataPath\\d.tmp", "d");
  Put("C:\\Windows\\System32\\s.tmp", "s");
  Put("C:\\Skip\\s.tmp", "s");
  plat::posix::MapDrive('D', root_ + "/D");
  Put("D:\\dd.tmp", "d");
  CheckFunctions({"Junk Files"});
  DriveTree({"C:", "D:"});
  AddFolderNode("C:", "C:\\A", true);
  AddFolderNode("C:", "C:\\RECYCLER", true);
  AddFolderNode("C:", "C:\\ORVEDataPath", true);
  AddFolderNode("C:", "C:\\Skip", false);
  AddFolderNode("C:", "C:\\Windows", false);
  AddFolderNode("C:\\Windows", "C:\\Windows\\System32", true);
  AdvancedScanCase();
  // Nodes in the order they were added: C: alone, D: whole, then C:'s checked children.
  EXPECT_EQ(Short(), (Strings{"Junk File|top.tmp|C:\\", "Junk File|dd.tmp|D:\\", "Junk File|a.tmp|C:\\A",
                              "Junk File|aa.tmp|C:\\A\\Deep"}));
  // Units: C:, D:, A, RECYCLER, ORVEDataPath, System32 (excluded ones move the bar too).
  EXPECT_EQ(view_.advances, 6);
  EXPECT_EQ(Mod().iProgressStep, 500);
}

TEST_F(AdvancedScan, ProgressUnitsAndNothingChecked) {
  plat::posix::MapDrive('D', root_ + "/D");
  plat::posix::MapDrive('E', root_ + "/E");
  CheckFunctions({});
  DriveTree({"C:", "D:", "E:"});
  AdvancedScanCase();
  EXPECT_EQ(view_.advances, 0);
  EXPECT_EQ(view_.list.Count(), 0);
  EXPECT_EQ(view_.timer.Interval(), 0);

  CheckFunctions({"Duplicate Files"});
  AdvancedScanCase();
  EXPECT_EQ(Mod().iProgressStep, 600);  // three drives and two for the comparison
  EXPECT_EQ(view_.advances, 5);
}

TEST_F(AdvancedScan, CancelStopsTheWalkAndSkipsTheComparison) {
  for (int i = 0; i < 5; ++i) Put("C:\\W\\f" + std::to_string(i) + "\\a.txt", std::string(20, 'a'));
  CheckFunctions({"Junk Files", "Duplicate Files"});
  DriveTree({});
  AddFolderNode("Root", "C:\\W", true);
  int turns = 0;
  ui::Headless::clockMs = [] { return std::int64_t{0}; };  // only the turns that are not by time
  ui::Headless::doEventsHook = [&] {
    if (++turns == 3) Mod().bCancel = true;  // the root node, C:\\W, then f0
  };
  AdvancedScanCase();
  EXPECT_EQ(turns, 4);  // and the one of the folder the cancel stopped
  EXPECT_EQ(view_.advances, 0);
  EXPECT_EQ(view_.timer.Interval(), 0);
  // The candidates met before the cancel stay in their bucket until the next start.
  EXPECT_TRUE(plat::Stat(BucketFileOf("a.txt")).has_value());
}

TEST_F(AdvancedScan, HostileNamesDeepTreesAndFoldersGoneMidScan) {
  // Names the portable listing shows as Windows cannot hold them: never joined on.
  const std::string host = plat::posix::HostPath("C:\\") + "H";
  MakeDir("C:\\H");
  ASSERT_EQ(::system(("mkdir -p '" + host + "/..\\..' && echo x > '" + host + "/..\\..'/q.tmp").c_str()), 0);
  Put("C:\\H\\ok.tmp", "o");
  // Non-ASCII names.
  Put("C:\\H\\Müsik Ωμέγα\\ä.tmp", "ä");
  // Deeper than a recursive walk would go comfortably, and gone while scanned.
  std::string deep = "C:\\H\\g";
  for (int i = 0; i < 600; ++i) deep += "\\d";
  Put(deep + "\\end.tmp", "e");
  Put("C:\\H\\zz\\gone\\x.tmp", "x");
  ui::Headless::doEventsHook = [] { plat::IgnoreResult(plat::DeleteFileForced("C:\\H\\zz\\gone\\x.tmp")); plat::IgnoreResult(plat::RemoveEmptyDir("C:\\H\\zz\\gone")); };
  CheckFunctions({"Junk Files", "Empty Folders and Files"});
  ScanFolderAdvanced("C:\\H", AdvancedKinds(), true);
  const Strings rows = Short();
  EXPECT_TRUE(Contains(rows, "Junk File|ok.tmp|C:\\H"));
  EXPECT_TRUE(Contains(rows, "Junk File|ä.tmp|C:\\H\\Müsik Ωμέγα"));
  EXPECT_TRUE(Contains(rows, "Junk File|end.tmp|" + deep));
  for (const std::string& r : rows) EXPECT_EQ(r.find("q.tmp"), std::string::npos) << r;
}

}  // namespace
}  // namespace kvo::advtest
