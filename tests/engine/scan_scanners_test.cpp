// The five folder scanners: what each takes, walk order, links, cancel, status line.
#include <filesystem>

#include "engine/FolderScanners.h"
#include "tests/engine/scan_fixture.h"

namespace kvo::test {
namespace {


class Scanners : public ScanTest {
 protected:
  const std::string top_ = "C:\\Scan";
};

TEST_F(Scanners, PatternLists) {
  for (const char* name : {"FILE0001.CHK", "chklist.ms", "file0001._dd", "file01._dd", "a.chkx", "README", "x.log"})
    Put(top_ + "\\" + name);
  Put(top_ + "\\deep\\b.chk");
  struct Case {
    const char* patterns;
    std::vector<std::string> names;
  } cases[] = {
      {"", {"FILE0001.CHK", "chklist.ms", "file0001._dd", "file01._dd", "a.chkx", "README", "x.log", "b.chk"}},
      {"*.chk;chklist.m*;file????._dd", {"FILE0001.CHK", "chklist.ms", "file0001._dd", "b.chk"}},
      {"*.LOG", {"x.log"}},
      {"nothing.here", {}},
  };
  for (const Case& c : cases) {
    V().list.Clear();
    ScanFolderPattern(top_, "T", c.patterns);
    EXPECT_EQ(Sorted(RowNames()), Sorted(c.names)) << c.patterns;
  }
}

TEST_F(Scanners, ExceptLeavesOutTheNameInAnyCaseAtEveryLevel) {
  for (const std::string& dir : {top_, top_ + "\\a", top_ + "\\a\\b"}) {
    Put(dir + "\\INDEX.DAT");
    Put(dir + "\\Index.Dat");
    Put(dir + "\\index.dat.bak");
  }
  ScanFolderFilesExcept(top_, "T", "index.dat");
  EXPECT_EQ(RowNames(), (Strings{"index.dat.bak", "index.dat.bak", "index.dat.bak"}));
}

TEST_F(Scanners, InvalidShortcutsAreThoseWhoseTargetIsGone) {
  Put("C:\\Targets\\here.txt");
  Put(top_ + "\\good.lnk", ShortcutTo("C:\\Targets\\here.txt"));
  Put(top_ + "\\gone.lnk", ShortcutTo("C:\\Targets\\gone.txt"));
  Put(top_ + "\\GONE2.LNK", ShortcutTo("C:\\Targets\\gone2.txt"));
  Put(top_ + "\\unreadable.lnk", "not a link");
  Put(top_ + "\\notalink.txt", ShortcutTo("C:\\Targets\\gone.txt"));
  Put(top_ + "\\sub\\deep.lnk", ShortcutTo("C:\\Nowhere\\x.exe"));
  ScanInvalidShortcuts(top_, "Invalid Shortcut");
  EXPECT_EQ(RowNames(), (Strings{"gone.lnk", "GONE2.LNK", "deep.lnk"}));
  EXPECT_EQ(V().list.Row(1).SubItems[2], top_);
  EXPECT_EQ(V().list.Row(3).SubItems[2], top_ + "\\sub");
}

// With the day count 30 on 31 March: 1 March 23:00 is 30 days back, 2 March 00:01 only 29.
TEST_F(Scanners, OldFilesCountCalendarDays) {
  posix::SetNow(Utc(2026, 3, 31, 12, 0));
  struct File {
    const char* name;
    plat::FileTime accessed;
  } files[] = {
      {"old.pf", Utc(2026, 3, 1, 23, 0)},
      {"young.pf", Utc(2026, 3, 2, 0, 1)},
      {"today.pf", Utc(2026, 3, 31, 0, 0)},
      {"old.txt", Utc(2020, 1, 1)},
  };
  for (const File& f : files) {
    Put(top_ + "\\" + f.name);
    ASSERT_TRUE(plat::SetTimes(top_ + "\\" + f.name, 0, f.accessed, 0));
  }
  struct Case {
    std::int16_t days;
    std::vector<std::string> names;
  } cases[] = {
      {30, {"old.pf"}},
      {29, {"old.pf", "young.pf"}},
      {0, {"old.pf", "young.pf", "today.pf"}},
      {-5, {"old.pf", "young.pf", "today.pf"}},
  };
  for (const Case& c : cases) {
    V().list.Clear();
    ScanFolderForOldFiles(top_, "Old", "*.pf", c.days);
    EXPECT_EQ(Sorted(RowNames()), Sorted(c.names)) << c.days;
  }
}

TEST_F(Scanners, WalkIsDepthFirstWithEachFolderBeforeItsSubfolders) {
  Put(top_ + "\\f0");
  Put(top_ + "\\a\\f1");
  Put(top_ + "\\a\\b\\f2");
  Put(top_ + "\\a\\b\\c\\f3");
  ScanFolderFiles(top_, "T");
  EXPECT_EQ(RowNames(), (Strings{"f0", "f1", "f2", "f3"}));
  EXPECT_EQ(V().list.Row(4).SubItems[2], top_ + "\\a\\b\\c");
}

// Every row is a file of the walk; the row's Location is the folder that holds it.
TEST_F(Scanners, RowShape) {
  Put(top_ + "\\Sub\\data.bin", std::string(2048, 'd'));
  ScanFolderFiles("c:\\scan", "Some Type");
  EXPECT_EQ(RowDescriptions(), (Strings{"Some Type|data.bin|2.|" + top_ + "\\Sub|00000002.0|F|checked"}));
}

TEST_F(Scanners, HiddenAndSystemFilesAreListedByAllFive) {
  Put(top_ + "\\h.lnk", ShortcutTo("C:\\Nowhere\\x.exe"));
  ASSERT_TRUE(plat::SetAttributes(top_ + "\\h.lnk", plat::kAttrHidden | plat::kAttrSystem));
  const std::vector<std::function<void()>> scans = {
      [&] { ScanFolderFiles(top_, "T"); },
      [&] { ScanFolderFilesExcept(top_, "T", "index.dat"); },
      [&] { ScanInvalidShortcuts(top_, "T"); },
      [&] { ScanFolderPattern(top_, "T", "*.lnk"); },
      [&] { ScanFolderForOldFiles(top_, "T", "*.lnk", 0); },
  };
  for (std::size_t i = 0; i < scans.size(); ++i) {
    V().list.Clear();
    scans[i]();
    EXPECT_EQ(RowNames(), (Strings{"h.lnk"})) << "scanner " << i;
  }
}

TEST_F(Scanners, LinksToFoldersAreNotEntered) {
  Put("C:\\Elsewhere\\precious.txt");
  Put(top_ + "\\own.txt");
  std::filesystem::create_directory_symlink(posix::HostPath("C:\\Elsewhere"), posix::HostPath(top_ + "\\link"));
  ScanFolderFiles(top_, "T");
  EXPECT_EQ(RowNames(), (Strings{"own.txt"}));
  V().list.Clear();
  ScanFolderPattern(top_, "T", "");
  EXPECT_EQ(RowNames(), (Strings{"own.txt"}));
}

TEST_F(Scanners, CancelStopsEnteringFolders) {
  V().status = "keep";
  Put(top_ + "\\f");
  M().bCancel = true;
  ScanFolderFiles(top_, "T");
  EXPECT_TRUE((RowNames()).empty());
  EXPECT_EQ(V().status, "keep");

  // A cancel taken in after the first finished folder: later folders are not entered.
  M().bCancel = false;
  Put(top_ + "\\one\\f1");
  Put(top_ + "\\two\\f2");
  ui::Headless::doEventsHook = [&] { M().bCancel = true; };
  ScanFolderFiles(top_, "T");
  EXPECT_EQ(RowNames().size(), 2u);
  EXPECT_EQ(RowNames().front(), "f");
}

TEST_F(Scanners, StatusLineNamesEachFolderEntered) {
  MakeDir(top_ + "\\Empty");
  V().status = "keep";
  ScanFolderFiles(top_ + "\\Missing", "T");
  EXPECT_EQ(V().status, "keep");
  ScanFolderFiles(top_ + "\\Empty", "T");
  EXPECT_EQ(V().status, "Scanning in '" + top_ + "\\Empty', please wait...");
  EXPECT_TRUE((RowNames()).empty());
  // The lister-based scanners name the folder as it was passed.
  ScanFolderPattern("c:\\scan\\empty", "T", "");
  EXPECT_EQ(V().status, "Scanning in 'c:\\scan\\empty', please wait...");
}

}  // namespace
}  // namespace kvo::test

namespace kvo::test {
namespace {

// The walks read a pattern list once; it must take exactly what the one-off match takes.
TEST(ScannerPatterns, AListReadOnceMatchesLikeTheOneOffMatch) {
  const char* lists[] = {"*.*", "*.chk;chklist.m*;file????._dd", " *.LOG ; ;x?.t*", "*.", "readme.*",
                         "\xc3\x84*.txt", "", ";"};
  const char* names[] = {"README", "readme.txt", "FILE0001.CHK", "file001._dd", "chklist.ms", "a.log",
                         "xy.tmp", "noext", "\xc3\xa4rger.TXT", "\xc3\x84rger.txt", ".hidden", "a.chkx"};
  for (const char* list : lists) {
    const WildcardList compiled(list);
    for (const char* name : names)
      EXPECT_EQ(compiled.Matches(name), WildcardMatchAny(list, name)) << list << " / " << name;
  }
}

}  // namespace
}  // namespace kvo::test
