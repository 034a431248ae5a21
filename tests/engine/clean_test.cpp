// The clean: methods, counting rules, folder rows, links, registry targets, lines.
// It runs on the test view; the window's own part is in tests/shell.
#include <filesystem>

#include "engine/Clean.h"
#include "engine/ScanFunction.h"
#include "tests/engine/scan_fixture.h"

namespace kvo::test {
namespace {


class Clean : public ScanTest {
 protected:
  const std::string dir_ = "C:\\Junk";
  void FileRow(const std::string& name, const std::string& size = "1.", bool checked = true) {
    AddRow("T", name, size, dir_, ActionTag::F(), checked);
  }
  std::vector<std::string> Left() { return RowNames(); }
  // What the Clean (or Repair) button has the engine do; the sum line it would show.
  void RunClean() { sum_ = CleanSumText(CleanCheckedRows()); }
  std::string sum_;
};

TEST_F(Clean, CountingRules) {
  Put(dir_ + "\\gone.txt");
  Put(dir_ + "\\kept.txt");
  Put(dir_ + "\\readonly.txt");
  ASSERT_TRUE(plat::SetAttributes(dir_ + "\\readonly.txt", plat::kAttrReadOnly));
  FileRow("gone.txt", "1.5");
  FileRow("kept.txt", "7.", /*checked=*/false);
  FileRow("readonly.txt", "2.");
  FileRow("never-there.txt", "N/A");  // already gone: counted
  AddRow("Cmd", "c", "N/A", "Registry", ActionTag::Cmd("  RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 8 "));
  AddRow("Log", "l", "N/A", "Windows System", ActionTag::WSL("NoSuchLog"));  // cannot be cleared: stays
  AddRow("Dur", "index.dat", "3.", dir_, ActionTag::DUR());
  AddRow("Bin", "b", "Over 2,097,152", "Each Recycle Bin", ActionTag::RE());
  AddRow("Key", "k", "N/A", "Registry", ActionTag::RK("HKEY_CURRENT_USER", "Software\\Nothing"));
  posix::ClearCallLog();
  RunClean();
  EXPECT_EQ(Left(), (Strings{"kept.txt", "l"}));
  EXPECT_TRUE(Exists(dir_ + "\\kept.txt"));
  EXPECT_FALSE(Exists(dir_ + "\\readonly.txt"));
  EXPECT_EQ(sum_, "Sum: 7 items, 6.5 KB cleaned.");
  const auto& log = posix::CallLog();
  auto logged = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) != log.end(); };
  EXPECT_TRUE(logged("ShellRun|RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 8|3"));
  EXPECT_TRUE(logged("DeleteAtReboot|" + dir_ + "\\index.dat"));
  EXPECT_TRUE(logged("EmptyRecycleBins"));
}

TEST_F(Clean, AFileStillThereIsNotCounted) {
  Put(dir_ + "\\a.txt");
  FileRow("a.txt");
  M().sCleaningMethod = "X";  // no method: nothing is done
  RunClean();
  EXPECT_EQ(Left(), (Strings{"a.txt"}));
  EXPECT_EQ(sum_, "Sum: 0 item, 0. KB cleaned.");
}

TEST_F(Clean, BackupNamesAreFlatAndFree) {
  const std::string b = "C:\\Bak";
  Put(b + "\\a.txt", "old");
  Put(b + "\\a.txt.1", "older");
  Put(dir_ + "\\a.txt", "new");
  Put(dir_ + "\\sub\\a.txt", "newer");
  Put(dir_ + "\\b.txt", "b");
  FileRow("a.txt");
  AddRow("T", "a.txt", "1.", dir_ + "\\sub", ActionTag::F());
  FileRow("b.txt");
  M().sCleaningMethod = "S";
  M().sBackupFolder = b;
  RunClean();
  EXPECT_TRUE((Left()).empty());
  // The walk runs from the last row: b.txt, then sub\a.txt, then a.txt.
  EXPECT_EQ(plat::ReadFileBytes(b + "\\b.txt").value_or(""), "b");
  EXPECT_EQ(plat::ReadFileBytes(b + "\\a.txt.2").value_or(""), "newer");
  EXPECT_EQ(plat::ReadFileBytes(b + "\\a.txt.3").value_or(""), "new");
  EXPECT_EQ(plat::ReadFileBytes(b + "\\a.txt").value_or(""), "old");
}

TEST_F(Clean, AMissingBackupFolderMovesNothing) {
  Put(dir_ + "\\a.txt");
  FileRow("a.txt");
  M().sCleaningMethod = "S";
  M().sBackupFolder = "C:\\NoSuchBak";
  RunClean();
  EXPECT_EQ(Left(), (Strings{"a.txt"}));
  EXPECT_TRUE(Exists(dir_ + "\\a.txt"));
  EXPECT_FALSE(Exists("C:\\NoSuchBak"));
}

TEST_F(Clean, RecycleSendsTheFileToTheBin) {
  Put(dir_ + "\\a.txt");
  FileRow("a.txt");
  AddRow("T", "x", "1.", "C:\\", ActionTag::FT("  " + dir_ + "\\b.txt "));
  Put(dir_ + "\\b.txt");
  M().sCleaningMethod = "R";
  RunClean();
  EXPECT_TRUE((Left()).empty());
  EXPECT_EQ(Sorted(posix::RecycledItems()), Sorted({dir_ + "\\a.txt", dir_ + "\\b.txt"}));
}

// An empty folder found by the scan goes only while it is still empty.
TEST_F(Clean, FolderRowsOnlyWhileStillEmpty) {
  for (const char* method : {"D", "R", "S"}) {
    SCOPED_TRACE(method);
    V().list.Clear();
    M().sCleaningMethod = method;
    M().sBackupFolder = "C:\\Bak";
    MakeDir("C:\\Bak");
    MakeDir(dir_ + "\\empty\\inner");
    Put(dir_ + "\\filled\\new.txt", "arrived after the scan");
    AddRow("Empty Folder", "empty", "N/A", dir_, ActionTag::P());
    AddRow("Empty Folder", "filled", "N/A", dir_, ActionTag::P());
    RunClean();
    EXPECT_EQ(Left(), (Strings{"filled"}));
    EXPECT_FALSE(Exists(dir_ + "\\empty"));
    EXPECT_TRUE(Exists(dir_ + "\\filled\\new.txt"));
    if (std::string(method) == "S") {
      EXPECT_TRUE(Exists("C:\\Bak\\empty"));
    }
    plat::IgnoreResult(plat::DeleteFileForced(dir_ + "\\filled\\new.txt"));
    plat::IgnoreResult(plat::RemoveEmptyDir(dir_ + "\\filled"));
  }
}

// A row that names no object below its folder leaves everything alone and is not
// counted: the folder (empty, so a folder row could take it), the root, the row.
TEST_F(Clean, MalformedRowsDoNothing) {
  struct Case {
    const char* what;
    std::string name, location;
    ActionTag tag;
  } cases[] = {
      {"folder row without a name", "", dir_, ActionTag::P()},
      {"folder row named by blanks", "  ", dir_, ActionTag::P()},
      {"folder row naming its folder", ".", dir_, ActionTag::P()},
      {"folder row naming the parent", "..", dir_ + "\\inner", ActionTag::P()},
      {"folder row without a folder", "Junk", "", ActionTag::P()},
      {"file row without a name", "", dir_, ActionTag::F()},
      {"file row without a folder", "Junk", "", ActionTag::F()},
      {"file path left blank", "x", "C:\\", ActionTag::FT("   ")},
      {"file path of a drive root", "x", "C:\\", ActionTag::FT("C:\\")},
      {"file path of a bare drive", "x", "C:\\", ActionTag::FT("C:")},
      {"file path of the root", "x", "C:\\", ActionTag::FT("\\")},
      {"file path of a folder", "x", "C:\\", ActionTag::FT(dir_ + "\\")},
  };
  for (const char* method : {"D", "R", "S"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(method) + ": " + c.what);
      V().list.Clear();
      posix::ClearCallLog();
      M().sCleaningMethod = method;
      M().sBackupFolder = "C:\\Bak";
      MakeDir("C:\\Bak");
      MakeDir(dir_ + "\\inner");
      AddRow("Odd", c.name, "1.", c.location, c.tag);
      RunClean();
      EXPECT_EQ(V().list.Count(), 1);
      EXPECT_EQ(sum_, "Sum: 0 item, 0. KB cleaned.");
      EXPECT_TRUE(Exists(dir_ + "\\inner"));
      EXPECT_TRUE(posix::RecycledItems().empty());
      EXPECT_FALSE(Exists("C:\\Bak\\Junk"));
    }
  }
}

// Deleting acts on a link itself, never on what it points at.
TEST_F(Clean, LinksAreRemovedAsLinks) {
  Put("C:\\Keep\\precious.txt", "keep me");
  namespace fs = std::filesystem;
  MakeDir(dir_);
  fs::create_symlink(posix::HostPath("C:\\Keep\\precious.txt"), posix::HostPath(dir_ + "\\file-link"));
  MakeDir(dir_ + "\\folder");
  fs::create_directory_symlink(posix::HostPath("C:\\Keep"), posix::HostPath(dir_ + "\\folder\\dir-link"));
  FileRow("file-link");
  AddRow("Empty Folder", "folder", "N/A", dir_, ActionTag::P());
  RunClean();
  EXPECT_EQ(plat::ReadFileBytes("C:\\Keep\\precious.txt").value_or(""), "keep me");
  EXPECT_FALSE(fs::is_symlink(posix::HostPath(dir_ + "\\file-link")));
  EXPECT_FALSE(Exists(dir_ + "\\folder"));
}

TEST_F(Clean, RegistryTargetsAreTakenWhole) {
  ASSERT_TRUE(posix::LoadRegText(
      "REGEDIT4\n\n"
      "[HKEY_CURRENT_USER\\Software\\Vendor, Inc.]\n\"v\"=\"1\"\n\n"
      "[HKEY_CURRENT_USER\\Software\\Vendor]\n\"keep\"=\"1\"\n\n"
      "[HKEY_CURRENT_USER\\Software\\Tray]\n\"IconStreams\"=hex:01\n\"PastIconsStream\"=hex:02\n\"Other\"=\"x\"\n\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Run]\n\"a, b: c\"=\"x\"\n\"a\"=\"keep\"\n"));
  AddRow("K", "k", "N/A", "Registry", ActionTag::RK("HKEY_CURRENT_USER", "Software\\Vendor, Inc."));
  AddRow("V", "v", "N/A", "Registry", ActionTag::RI("HKEY_LOCAL_MACHINE", "Software\\Run", "a, b: c"));
  AddRow("Tray", "t", "N/A", "Registry",
         ActionTag::RIs({{"HKEY_CURRENT_USER", "Software\\Tray", "IconStreams"},
                         {"HKEY_CURRENT_USER", "Software\\Tray", "PastIconsStream"}}));
  RunClean();
  EXPECT_TRUE((Left()).empty());
  EXPECT_EQ(sum_, "Sum: 3 items, 0. KB cleaned.");
  EXPECT_FALSE(plat::RegKeyExists(plat::Hive::CurrentUser, "Software\\Vendor, Inc."));
  EXPECT_TRUE(plat::RegReadValue(plat::Hive::CurrentUser, "Software\\Vendor", "keep").has_value());
  EXPECT_FALSE(plat::RegReadValue(plat::Hive::LocalMachine, "Software\\Run", "a, b: c").has_value());
  EXPECT_TRUE(plat::RegReadValue(plat::Hive::LocalMachine, "Software\\Run", "a").has_value());
  EXPECT_FALSE(plat::RegReadValue(plat::Hive::CurrentUser, "Software\\Tray", "IconStreams").has_value());
  EXPECT_FALSE(plat::RegReadValue(plat::Hive::CurrentUser, "Software\\Tray", "PastIconsStream").has_value());
  EXPECT_TRUE(plat::RegReadValue(plat::Hive::CurrentUser, "Software\\Tray", "Other").has_value());
}

// What the scan lists, the clean removes: odd values and names included.
TEST_F(Clean, ScannedValuesAndFilesAreCleaned) {
  ASSERT_TRUE(posix::LoadRegText(
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\TypedUrls]\n"
      "\"url1\"=\"http://a/\"\n\"url2\"=\"\"\n\"bin\"=hex:00\n\"multi\"=hex(7):61,00,00,00,00,00\n"
      "@=\"d\"\n\"\xc3\xa9\"=dword:00000001\n"));
  Put(std::string(kCookies) + "\\caf\xc3\xa9.txt");
  Put(std::string(kCookies) + "\\index.dat");
  ScanFunction("iertu");
  ScanFunction("iecd");
  V().list.SetChecked(1, false);  // the first value row stays
  const ActionTag kept = ActionTag::From(V().list.Row(1));
  RunClean();
  EXPECT_EQ(V().list.Count(), 1);
  auto values = plat::RegEnumValues(plat::Hive::CurrentUser, "Software\\Microsoft\\Internet Explorer\\TypedUrls");
  ASSERT_TRUE(values.has_value());
  std::vector<std::string> names;
  for (const auto& v : *values) names.push_back(v.name);
  EXPECT_EQ(Sorted(names), Sorted({"url2", kept.targets.at(0).value}));
  EXPECT_FALSE(Exists(std::string(kCookies) + "\\caf\xc3\xa9.txt"));
  EXPECT_TRUE(Exists(std::string(kCookies) + "\\index.dat"));
}

TEST_F(Clean, SumLines) {
  struct Case {
    std::vector<const char*> sizes;
    const char* sum;
  } cases[] = {
      {{"1.5", "N/A", "2."}, "Sum: 3 items, 3.5 KB cleaned."},
      {{"4."}, "Sum: 1 item, 4. KB cleaned."},
      {{"1,234.5", "0.5"}, "Sum: 2 items, 1,235. KB cleaned."},
  };
  for (const Case& c : cases) {
    for (const char* s : c.sizes) AddRow("Cmd", "c", s, "Registry", ActionTag::Cmd("x"));
    RunClean();
    EXPECT_EQ(sum_, c.sum);
  }
}

}  // namespace
}  // namespace kvo::test
