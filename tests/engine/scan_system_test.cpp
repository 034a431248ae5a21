// The System functions over the portable platform: summary rows, folder walks and
// their qualifications, and the clean of what they find.
#include <filesystem>

#include "engine/Clean.h"
#include "engine/ScanFunction.h"
#include "tests/engine/scan_fixture.h"

namespace kvo::test {
namespace {

constexpr const char* kWin = "C:\\WINDOWS";
const std::string kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";

class SystemScan : public ScanTest {
 protected:
  Strings Scan(const std::string& id) {
    V().list.Clear();
    ScanFunction(id);
    return RowDescriptions();
  }
  // "Type|Name|Size|Location|SortKey|F|checked" of a scanner's file row.
  static std::string FileRow(const std::string& type, const std::string& name, const std::string& folder,
                             const std::string& size = "0.", const std::string& sortKey = "00000000.0") {
    return type + "|" + name + "|" + size + "|" + folder + "|" + sortKey + "|F|checked";
  }
  // Lock calls made while the last case ran: the list's handle, then 0.
  Strings LockCalls() {
    Strings out;
    for (const std::string& line : posix::CallLog())
      if (line.rfind("LockWindowUpdate|", 0) == 0) out.push_back(line);
    return out;
  }
  static void Link(const std::string& linkPath, const std::string& targetFolder) {
    MakeDir(targetFolder);
    MakeDir(linkPath.substr(0, linkPath.find_last_of('\\')));
    std::filesystem::create_directory_symlink(posix::HostPath(targetFolder), posix::HostPath(linkPath));
  }
};

TEST_F(SystemScan, TheThirteenCasesInTheirListOrder) {
  Strings ids;
  for (const ScanCase& c : SystemScanCases()) ids.push_back(c.id);
  EXPECT_EQ(ids, (Strings{"Empty Recycle Bin", "Temporary Files", "Memory Dumps", "CHKDSK File Fragments",
                          "Windows Log Files", "Windows System Logs", "Invalid Shortcuts in User Folders",
                          "Uninstall Files for Windows Update", "Windows Update Source Files", "Menu Order Caches",
                          "Tray Notifications Cache", "Windows Size and Location Caches", "Old Prefetch data"}));
  // Captions are compared exactly.
  EXPECT_TRUE(Scan("memory dumps").empty());
  EXPECT_TRUE(Scan("Memory Dumps ").empty());
}

TEST_F(SystemScan, RecycleBinsRow) {
  struct Case {
    std::optional<plat::RecycleInfo> answer;
    std::string row;
  } cases[] = {
      {plat::RecycleInfo{0, 0}, "Recycle Bins|Recycle Bins (0 Items)|0.|Each Recycle Bin|00000000.0|RE|checked"},
      {plat::RecycleInfo{1, 1536}, "Recycle Bins|Recycle Bins (1 Items)|1.5|Each Recycle Bin|00000001.5|RE|checked"},
      // Above 2^31 bytes the real size is shown.
      {plat::RecycleInfo{3, 3000000000}, "Recycle Bins|Recycle Bins (3 Items)|2,929,687.5|Each Recycle Bin|"
                                         "02929687.5|RE|checked"},
      // The bins cannot be asked: no count and no number of bytes.
      {std::nullopt, "Recycle Bins|Recycle Bins ( Items)|Over 2,097,152|Each Recycle Bin|99999999.9|RE|checked"},
  };
  for (const Case& c : cases) {
    posix::FixRecycleBinsAnswer(c.answer);
    posix::ClearCallLog();
    EXPECT_EQ(Scan("Empty Recycle Bin"), (Strings{c.row}));
    EXPECT_TRUE(LockCalls().empty());
  }
}

TEST_F(SystemScan, RecycleBinsRowCountsWhatTheBinsHold) {
  Put("C:\\Junk\\a.txt", std::string(2048, 'a'));
  Put("C:\\Junk\\b.txt", std::string(1024, 'b'));
  M().oSystemHelper->RecyclePath("C:\\Junk\\a.txt");
  M().oSystemHelper->RecyclePath("C:\\Junk\\b.txt");
  EXPECT_EQ(Scan("Empty Recycle Bin"),
            (Strings{"Recycle Bins|Recycle Bins (2 Items)|3.|Each Recycle Bin|00000003.0|RE|checked"}));
}

TEST_F(SystemScan, MemoryDumpRowWithAndWithoutTheFile) {
  EXPECT_EQ(Scan("Memory Dumps"), (Strings{"Memory Dumps|System Memory Dumps (0 File)|0|System Drive|00000000.0|"
                                           "FT: C:\\WINDOWS\\memory.dmp|checked"}));
  Put("C:\\WINDOWS\\MEMORY.DMP", std::string(5000, 'd'));
  EXPECT_EQ(Scan("Memory Dumps"), (Strings{"Memory Dumps|System Memory Dumps (1 File)|4.9|System Drive|00000004.9|"
                                           "FT: C:\\WINDOWS\\memory.dmp|checked"}));
  // The path follows "WinDir" as it reads at scan time.
  posix::SetEnv("WinDir", "D:\\Nowhere");
  EXPECT_EQ(Scan("Memory Dumps"), (Strings{"Memory Dumps|System Memory Dumps (0 File)|0|System Drive|00000000.0|"
                                           "FT: D:\\Nowhere\\memory.dmp|checked"}));
}

TEST_F(SystemScan, EventLogRowsCountEachLogOnItsOwn) {
  posix::SetEventLog("System", 1);
  posix::SetEventLog("Security", 1234567);
  // "Application" cannot be opened: 0, not the count of the log before it.
  EXPECT_EQ(Scan("Windows System Logs"),
            (Strings{"Windows System Log|System Category (1 Items)|N/A|Windows System|00000000.0|WSL: System|checked",
                     "Windows System Log|Application Category (0 Items)|N/A|Windows System|00000000.0|"
                     "WSL: Application|checked",
                     "Windows System Log|Security Category (1234567 Items)|N/A|Windows System|00000000.0|"
                     "WSL: Security|checked"}));
}

// No registry is read: the rows appear where the keys do not exist.
TEST_F(SystemScan, ExplorerCacheRows) {
  posix::ClearRegistry();
  EXPECT_EQ(Scan("Menu Order Caches"), (Strings{"Menu Order Caches|in Start Menu and Favorites|N/A|Registry|"
                                                "00000000.0|RK: HKEY_CURRENT_USER, " + kExplorer + "\\MenuOrder|checked"}));
  EXPECT_EQ(Scan("Tray Notifications Cache"),
            (Strings{"Tray Notifications Cache|Tray Notifications Cache|N/A|Registry|00000000.0|RIs: "
                     "HKEY_CURRENT_USER, " + kExplorer + "\\TrayNotify, IconStreams ORVEKVORISSEP HKEY_CURRENT_USER, " +
                     kExplorer + "\\TrayNotify, PastIconsStream|checked"}));
  EXPECT_EQ(Scan("Windows Size and Location Caches"),
            (Strings{"Windows Size and Location Caches|Windows Size and Location Caches|N/A|Registry|00000000.0|"
                     "RK: HKEY_CURRENT_USER, " + kExplorer + "\\StreamMRU|checked"}));
}

TEST_F(SystemScan, TemporaryFilesOfBothFoldersUnderTheLock) {
  const std::string user = M().oSystemHelper->GetUserTempFolder();
  Put(user + "\\a.tmp", std::string(1024, 'a'));
  Put(user + "\\caf\xc3\xa9 \xc3\xbc\\\xc3\x9f.tmp");
  Put("C:\\WINDOWS\\Temp\\w.log");
  posix::ClearCallLog();
  EXPECT_EQ(Scan("Temporary Files"),
            (Strings{FileRow("User Temporary File", "a.tmp", user, "1.", "00000001.0"),
                     FileRow("User Temporary File", "\xc3\x9f.tmp", user + "\\caf\xc3\xa9 \xc3\xbc"),
                     FileRow("System Temporary File", "w.log", "C:\\WINDOWS\\Temp")}));
  const Strings locks = LockCalls();
  ASSERT_EQ(locks.size(), 2u);
  EXPECT_EQ(locks.back(), "LockWindowUpdate|0");
}

TEST_F(SystemScan, TheSameFolderAsBothTemporaryFoldersIsListedTwice) {
  posix::SetEnv("TEMP", "C:\\WINDOWS\\Temp");
  Put("C:\\WINDOWS\\Temp\\x.tmp");
  EXPECT_EQ(Scan("Temporary Files"), (Strings{FileRow("User Temporary File", "x.tmp", "C:\\WINDOWS\\Temp"),
                                              FileRow("System Temporary File", "x.tmp", "C:\\WINDOWS\\Temp")}));
}

TEST_F(SystemScan, FragmentsOnlyInFoundFoldersAtTheRootsOfLocalReadyDrives) {
  const std::string fragments = "*.chk;chklist.m*;file????._dd";
  Put("C:\\FOUND.000\\FILE0000.CHK");
  Put("C:\\FOUND.000\\chklist.ms");
  Put("C:\\FOUND.000\\file0001._dd");
  Put("C:\\FOUND.000\\readme.txt");      // no pattern
  Put("C:\\FOUND.000\\file01._dd");      // too short for file????
  Put("C:\\Found.7\\deeper\\file0002.chk");
  Put("C:\\FOUND\\no-dot.chk");          // no dot: not a fragment folder
  Put("C:\\Data\\FOUND.000\\below.chk");  // not at the root
  Put("C:\\root.chk");                   // the root itself is not examined
  Link("C:\\found.link", "C:\\Elsewhere");  // a linked folder is not entered
  Put("C:\\Elsewhere\\linked.chk");
  const std::string host = root_ + "/drives";
  posix::MapDrive('D', host + "/D", plat::DriveType::Removable);
  posix::MapDrive('E', host + "/E", plat::DriveType::CdRom);
  posix::MapDrive('F', host + "/F", plat::DriveType::Network);
  posix::MapDrive('G', host + "/G", plat::DriveType::Fixed, /*ready=*/false);
  posix::MapDrive('R', host + "/R", plat::DriveType::RamDisk);
  for (char d : {'D', 'E', 'F', 'G', 'R'}) Put(std::string(1, d) + ":\\FOUND.000\\FILE0000.CHK");
  posix::ClearCallLog();
  EXPECT_EQ(Scan("CHKDSK File Fragments"),
            (Strings{FileRow("CHKDSK File Fragment", "chklist.ms", "C:\\FOUND.000"),
                     FileRow("CHKDSK File Fragment", "FILE0000.CHK", "C:\\FOUND.000"),
                     FileRow("CHKDSK File Fragment", "file0001._dd", "C:\\FOUND.000"),
                     FileRow("CHKDSK File Fragment", "file0002.chk", "C:\\Found.7\\deeper"),
                     FileRow("CHKDSK File Fragment", "FILE0000.CHK", "D:\\FOUND.000"),
                     FileRow("CHKDSK File Fragment", "FILE0000.CHK", "R:\\FOUND.000")}));
  EXPECT_EQ(LockCalls().back(), "LockWindowUpdate|0");
}

TEST_F(SystemScan, LogFilesOfTheWholeWindowsTree) {
  Put("C:\\WINDOWS\\setup.log", std::string(3072, 'l'));
  Put("C:\\WINDOWS\\Debug\\x.LOG");
  Put("C:\\WINDOWS\\a.txt");
  Put("C:\\WINDOWS\\b.logx");
  Link("C:\\WINDOWS\\linked", "C:\\Other");
  Put("C:\\Other\\kept.log");
  Put("C:\\Program Files\\app.log");
  const Strings rows = Scan("Windows Log Files");
  EXPECT_EQ(Sorted(rows), Sorted({FileRow("Windows Log File", "setup.log", kWin, "3.", "00000003.0"),
                                  FileRow("Windows Log File", "x.LOG", "C:\\WINDOWS\\Debug")}));
}

TEST_F(SystemScan, InvalidShortcutsOfTheFiveFoldersWithTheUserName) {
  WshShell& shell = *M().oWshShell;
  const std::string quick = shell.SpecialFolders(5) + "\\Microsoft\\Internet Explorer\\Quick Launch";
  const std::string folders[] = {shell.SpecialFolders(1), shell.SpecialFolders(0), shell.SpecialFolders(11),
                                 shell.SpecialFolders(10), quick};
  Put("C:\\Apps\\there.exe");
  for (const std::string& f : folders) {
    Put(f + "\\gone.lnk", ShortcutTo("C:\\Apps\\gone.exe"));
    Put(f + "\\there.lnk", ShortcutTo("C:\\Apps\\there.exe"));
  }
  const std::string desktop = folders[3];
  Put(desktop + "\\garbage.lnk", "not a link at all");
  Put(desktop + "\\missing drive.lnk", ShortcutTo("Q:\\Apps\\gone.exe"));
  Put(desktop + "\\Caf\xc3\xa9\\gone too.lnk", ShortcutTo("C:\\Apps\\caf\xc3\xa9.exe"));
  Put(desktop + "\\gone.txt");
  posix::SetEnv("USERNAME", "Zo\xc3\xab");
  EXPECT_EQ(Scan("Invalid Shortcuts in User Folders"),
            (Strings{FileRow("Invalid Shortcut (All User's Start Menu)", "gone.lnk", folders[0], "0.1", "00000000.1"),
                     FileRow("Invalid Shortcut (All User's Desktop)", "gone.lnk", folders[1], "0.1", "00000000.1"),
                     FileRow("Invalid Shortcut (Zo\xc3\xab's Start Menu)", "gone.lnk", folders[2], "0.1", "00000000.1"),
                     FileRow("Invalid Shortcut (Zo\xc3\xab's Desktop)", "gone.lnk", desktop, "0.1", "00000000.1"),
                     FileRow("Invalid Shortcut (Zo\xc3\xab's Desktop)", "gone too.lnk", desktop + "\\Caf\xc3\xa9",
                             "0.1", "00000000.1"),
                     FileRow("Invalid Shortcut (Quick Launch)", "gone.lnk", quick, "0.1", "00000000.1")}));
  posix::SetEnv("USERNAME", "");
  Strings types;
  for (const std::string& row : Scan("Invalid Shortcuts in User Folders")) types.push_back(row.substr(0, row.find('|')));
  EXPECT_TRUE(Has(types, "Invalid Shortcut ('s Start Menu)"));
  EXPECT_TRUE(Has(types, "Invalid Shortcut ('s Desktop)"));
}

TEST_F(SystemScan, UpdateLeftovers) {
  Put("C:\\WINDOWS\\$NtUninstallKB123456$\\spuninst\\spuninst.exe", std::string(2048, 'x'));
  Put("C:\\WINDOWS\\$ntuninstallkb9$\\a.dll");
  Put("C:\\WINDOWS\\Backup$NtUninstall\\no.dll");
  Put("C:\\WINDOWS\\system32\\$NtUninstallKB1$\\deep.dll");
  Link("C:\\WINDOWS\\$NtUninstallLinked$", "C:\\Precious");
  Put("C:\\Precious\\keep.dll");
  Put("C:\\WINDOWS\\SoftwareDistribution\\Download\\abc\\update.cab", std::string(1024, 'c'));
  Put("C:\\WINDOWS\\SoftwareDistribution\\DataStore\\keep.edb");
  EXPECT_EQ(Sorted(Scan("Uninstall Files for Windows Update")),
            Sorted({FileRow("Uninstall File for Windows Update", "spuninst.exe",
                            "C:\\WINDOWS\\$NtUninstallKB123456$\\spuninst", "2.", "00000002.0"),
                    FileRow("Uninstall File for Windows Update", "a.dll", "C:\\WINDOWS\\$ntuninstallkb9$")}));
  EXPECT_EQ(Scan("Windows Update Source Files"),
            (Strings{FileRow("Windows Update Source File", "update.cab",
                             "C:\\WINDOWS\\SoftwareDistribution\\Download\\abc", "1.", "00000001.0")}));
}

TEST_F(SystemScan, UpdateFoldersMissingAddNothing) {
  EXPECT_TRUE(Scan("Uninstall Files for Windows Update").empty());
  EXPECT_TRUE(Scan("Windows Update Source Files").empty());
  EXPECT_TRUE(Scan("Old Prefetch data").empty());
}

TEST_F(SystemScan, OldPrefetchDataByTheDaySetting) {
  posix::SetNow(Utc(2026, 6, 30, 12));
  const std::string pf = "C:\\WINDOWS\\Prefetch";
  auto put = [&](const std::string& name, plat::FileTime accessed) {
    Put(pf + "\\" + name);
    ASSERT_TRUE(plat::SetTimes(pf + "\\" + name, 0, accessed, 0));
  };
  put("THIRTY.EXE-1.pf", Utc(2026, 5, 31, 23, 59));  // 30 days back
  put("TWENTYNINE.EXE-2.pf", Utc(2026, 6, 1, 0, 1));  // 29 days back
  put("old.txt", Utc(2020, 1, 1));
  put("sub\\DEEP.EXE-3.pf", Utc(2025, 1, 1));
  const Strings thirty = {FileRow("Old Prefetch data", "THIRTY.EXE-1.pf", pf),
                          FileRow("Old Prefetch data", "DEEP.EXE-3.pf", pf + "\\sub")};
  struct Case {
    const char* days;
    Strings rows;
  } cases[] = {
      {"30", thirty},
      {" 30 ", thirty},
      {"29.5", thirty},  // rounds to the even 30
      {"29", {FileRow("Old Prefetch data", "THIRTY.EXE-1.pf", pf), FileRow("Old Prefetch data", "TWENTYNINE.EXE-2.pf", pf),
              FileRow("Old Prefetch data", "DEEP.EXE-3.pf", pf + "\\sub")}},
      {"32767", {}},
      {"abc", {}},
      {"40000", {}},
      {"32768", {}},
      {"", {}},
      {"3O", {}},
      {"3e1", thirty},
      {"&H1E", thirty},
      {"0,030", thirty},
      {"&H8000", {}},
  };
  for (const Case& c : cases) {
    M().sLastAccessedPrefetchDays = c.days;
    posix::ClearCallLog();
    EXPECT_EQ(Sorted(Scan("Old Prefetch data")), Sorted(c.rows)) << c.days;
    // The lock is taken and released whether the scanner runs or not.
    const Strings locks = LockCalls();
    ASSERT_EQ(locks.size(), 2u) << c.days;
    EXPECT_EQ(locks.back(), "LockWindowUpdate|0");
  }
}

// Every System case scanned, one finding left unchecked: the clean removes exactly the
// checked findings and nothing of what stands beside them.
TEST_F(SystemScan, TheCleanRemovesTheCheckedFindingsOnly) {
  ASSERT_TRUE(posix::LoadRegText(
      "REGEDIT4\n\n"
      "[HKEY_CURRENT_USER\\" + kExplorer + "\\MenuOrder\\Start Menu]\n\"Order\"=hex:01\n\n"
      "[HKEY_CURRENT_USER\\" + kExplorer + "\\StreamMRU]\n\"0\"=hex:02\n\n"
      "[HKEY_CURRENT_USER\\" + kExplorer + "\\TrayNotify]\n\"IconStreams\"=hex:01\n\"PastIconsStream\"=hex:02\n"
      "\"BalloonTip\"=dword:00000001\n"));
  posix::SetNow(Utc(2026, 6, 30, 12));
  M().sLastAccessedPrefetchDays = "30";
  const std::string user = M().oSystemHelper->GetUserTempFolder();
  const std::string desktop = M().oWshShell->SpecialFolders(10);
  Put(user + "\\a.tmp");
  Put(user + "\\held back.tmp");
  Put("C:\\WINDOWS\\Temp\\b.tmp");
  Put("C:\\WINDOWS\\memory.dmp");
  Put("C:\\FOUND.000\\FILE0000.CHK");
  Put("C:\\FOUND.000\\keep.txt");
  Put("C:\\WINDOWS\\setup.log");
  Put("C:\\WINDOWS\\setup.ini");
  Put("C:\\Apps\\there.exe");
  Put(desktop + "\\gone.lnk", ShortcutTo("C:\\Apps\\gone.exe"));
  Put(desktop + "\\there.lnk", ShortcutTo("C:\\Apps\\there.exe"));
  Put("C:\\WINDOWS\\$NtUninstallKB1$\\u.dll");
  Put("C:\\WINDOWS\\SoftwareDistribution\\Download\\d.cab");
  Put("C:\\WINDOWS\\Prefetch\\OLD.EXE-1.pf");
  ASSERT_TRUE(plat::SetTimes("C:\\WINDOWS\\Prefetch\\OLD.EXE-1.pf", 0, Utc(2026, 1, 1), 0));
  Put("C:\\WINDOWS\\Prefetch\\NEW.EXE-2.pf");
  ASSERT_TRUE(plat::SetTimes("C:\\WINDOWS\\Prefetch\\NEW.EXE-2.pf", 0, Utc(2026, 6, 29), 0));
  Link("C:\\WINDOWS\\Temp\\linked", "C:\\Precious");
  Put("C:\\Precious\\keep.tmp");
  Put("C:\\Junk\\binned.txt");
  M().oSystemHelper->RecyclePath("C:\\Junk\\binned.txt");
  posix::SetEventLog("System", 3);
  posix::SetEventLog("Application", 2);
  posix::SetEventLog("Security", 0);

  V().list.Clear();
  for (const ScanCase& c : SystemScanCases()) ScanFunction(c.id);
  const Strings names = RowNames();
  for (const char* n : {"a.tmp", "held back.tmp", "b.tmp", "FILE0000.CHK", "setup.log", "gone.lnk", "u.dll", "d.cab",
                        "OLD.EXE-1.pf", "System Memory Dumps (1 File)", "Recycle Bins (1 Items)"})
    EXPECT_TRUE(Has(names, n)) << n;
  for (const char* n : {"keep.txt", "setup.ini", "there.lnk", "NEW.EXE-2.pf", "keep.tmp"}) EXPECT_FALSE(Has(names, n)) << n;
  const auto held = std::find(names.begin(), names.end(), "held back.tmp") - names.begin();
  V().list.SetChecked(static_cast<int>(held) + 1, false);  // rows count from 1

  posix::ClearCallLog();
  CleanCheckedRows();
  EXPECT_EQ(RowNames(), (Strings{"held back.tmp"}));
  for (const std::string& gone : {user + "\\a.tmp", std::string("C:\\WINDOWS\\Temp\\b.tmp"),
                                  std::string("C:\\WINDOWS\\memory.dmp"), std::string("C:\\FOUND.000\\FILE0000.CHK"),
                                  std::string("C:\\WINDOWS\\setup.log"), desktop + "\\gone.lnk",
                                  std::string("C:\\WINDOWS\\$NtUninstallKB1$\\u.dll"),
                                  std::string("C:\\WINDOWS\\SoftwareDistribution\\Download\\d.cab"),
                                  std::string("C:\\WINDOWS\\Prefetch\\OLD.EXE-1.pf")})
    EXPECT_FALSE(Exists(gone)) << gone;
  for (const std::string& kept : {user + "\\held back.tmp", std::string("C:\\FOUND.000\\keep.txt"),
                                  std::string("C:\\WINDOWS\\setup.ini"), desktop + "\\there.lnk",
                                  std::string("C:\\WINDOWS\\Prefetch\\NEW.EXE-2.pf"), std::string("C:\\Precious\\keep.tmp"),
                                  std::string("C:\\Apps\\there.exe")})
    EXPECT_TRUE(Exists(kept)) << kept;
  EXPECT_TRUE(posix::RecycledItems().empty());
  const auto& log = posix::CallLog();
  for (const char* l : {"EventLogClear|System", "EventLogClear|Application", "EventLogClear|Security"})
    EXPECT_TRUE(std::find(log.begin(), log.end(), l) != log.end()) << l;
  EXPECT_FALSE(plat::RegKeyExists(plat::Hive::CurrentUser, kExplorer + "\\MenuOrder"));
  EXPECT_FALSE(plat::RegKeyExists(plat::Hive::CurrentUser, kExplorer + "\\StreamMRU"));
  EXPECT_FALSE(plat::RegReadValue(plat::Hive::CurrentUser, kExplorer + "\\TrayNotify", "IconStreams").has_value());
  EXPECT_FALSE(plat::RegReadValue(plat::Hive::CurrentUser, kExplorer + "\\TrayNotify", "PastIconsStream").has_value());
  EXPECT_TRUE(plat::RegReadValue(plat::Hive::CurrentUser, kExplorer + "\\TrayNotify", "BalloonTip").has_value());
}

}  // namespace
}  // namespace kvo::test
