// Small hostile trees on which the Advanced page must never delete what the user
// keeps: an earlier scan's stale candidates, links, a second drive letter onto the
// excluded folders, a volume without access times, and files that change between
// the scan and the clean.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "advanced/AdvancedPaths.h"
#include "advanced/AdvancedScan.h"
#include "advanced/DuplicateFinder.h"
#include "core/mdlPubSelf.h"
#include "engine/Clean.h"
#include "tests/advanced/advanced_fixture.h"

namespace kvo::advtest {
namespace {

class Safety : public AdvancedTest {
 protected:
  void SetUp() override {
    AdvancedTest::SetUp();
    plat::posix::MapDrive('D', root_ + "/D");
    Mod().sCleaningMethod = "D";
  }
  static void File(const std::string& path, const std::string& bytes, plat::FileTime modified) {
    Put(path, bytes);
    Touch(path, Utc(2026, 5, 1), modified);
  }
  // Only the given keys checked below the computer node (each a drive or a folder
  // node without loaded children).
  void Tree(const Strings& keys) {
    view_.tree.Clear();
    ui::TreeNode* root = view_.tree.Add("", "Root", "My Computer", 4);
    view_.tree.SetChecked(root, true);
    for (const std::string& k : keys) view_.tree.SetChecked(view_.tree.Add("Root", k, k, 1), true);
  }
  void Scan(const Strings& keys) {
    Tree(keys);
    view_.list.Clear();
    Mod().bCancel = false;
    AdvancedScanCase();
  }
  // A scan cancelled after its first folder.
  void CancelledScan(const Strings& keys) {
    Tree(keys);
    view_.list.Clear();
    Mod().bCancel = false;
    view_.statuses.clear();
    ui::Headless::doEventsHook = [this] { Mod().bCancel = !view_.statuses.empty(); };
    AdvancedScanCase();
    ui::Headless::doEventsHook = nullptr;
    Mod().bCancel = false;
  }
  Strings Duplicates() const {
    Strings out;
    for (const std::string& r : Short())
      if (r.rfind("Duplicate File|", 0) == 0) out.push_back(r);
    return out;
  }
  static bool Exists(const std::string& path) { return plat::Stat(path).has_value(); }
  void CheckEveryRow() {
    for (int i = 1; i <= view_.list.Count(); ++i) view_.list.SetChecked(i, true);
  }
  // Replaces a file by a new one of the same bytes and times (a new identity), as a
  // program that saves by writing a copy and renaming it over the old one does.
  static void ReplaceByRename(const std::string& path) {
    const auto st = plat::Stat(path);
    ASSERT_TRUE(st);
    const std::string bytes = plat::ReadFileBytes(path).value_or("");
    Put(path + ".new", bytes);
    ASSERT_TRUE(plat::MoveFileReplacing(path + ".new", path));
    Touch(path, st->accessed, st->modified);
  }
  static void Link(const std::string& link, const std::string& target) {
    MakeDir(FolderOfPath(link));
    ASSERT_EQ(::symlink(plat::posix::HostPath(target).c_str(), plat::posix::HostPath(link).c_str()), 0) << link;
  }
};

TEST_F(Safety, AScanComparesOnlyTheCandidatesItRecordedItself) {
  const plat::FileTime t = Utc(2026, 1, 1);
  Mod().sDupSize = "Y";
  Mod().sDupModified = "Y";
  struct Case {
    const char* name;
    std::function<void()> seed;
    Strings cancelled;
    std::function<void()> between;
    Strings scanned;
    Strings stay;
  };
  const Case cases[] = {
      {"the kept file edited after a cancelled scan",
       [&] {
         File("C:\\Work\\report.txt", std::string(23, 'r'), t);
         File("D:\\Old\\report.txt", std::string(23, 'r'), t);
       },
       {"C:\\Work"},
       [&] { File("C:\\Work\\report.txt", std::string(44, 'n'), Utc(2026, 3, 3)); },
       {"D:\\Old"},
       {"C:\\Work\\report.txt", "D:\\Old\\report.txt"}},
      {"a file replaced by a rename and seen again through a second drive letter",
       [&] { File("C:\\Data\\a.doc", "doc", t); },
       {"C:\\Data"},
       [&] {
         ReplaceByRename("C:\\Data\\a.doc");
         plat::posix::MapDrive('S', plat::posix::HostPath("C:\\Data"));
       },
       {"S:"},
       {"C:\\Data\\a.doc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.seed();
    CheckFunctions({"Duplicate Files"});
    CancelledScan(c.cancelled);
    ASSERT_TRUE(plat::Stat(BucketFileOf(NameOfPath(c.stay.front()))).has_value());
    c.between();
    Scan(c.scanned);
    EXPECT_EQ(Duplicates(), Strings{});
    CheckEveryRow();
    CleanCheckedRows();
    for (const std::string& f : c.stay) EXPECT_TRUE(Exists(f)) << f;
    TearDown();
  }
  SetUp();
}

TEST_F(Safety, LinksAreNoCandidatesAndNoFileRows) {
  Mod().sDupSize = "N";
  Mod().sDupModified = "N";
  Mod().sDupOnlyCommon = "N";
  File("C:\\L\\B\\s.txt", "the real file", Utc(2026, 1, 1));
  Link("C:\\L\\A\\s.txt", "C:\\L\\B\\s.txt");  // found first: A before B
  File("C:\\L\\B\\old.doc", "old", Utc(2020, 1, 1));
  Touch("C:\\L\\B\\old.doc", Utc(2020, 1, 1), Utc(2020, 1, 1));
  Link("C:\\L\\A\\old.doc", "C:\\L\\B\\old.doc");
  Link("C:\\L\\A\\x.tmp", "C:\\L\\B\\s.txt");
  Put("C:\\L\\B\\keep.me", "k");
  // The links' own access times lie far back too.
  for (const char* l : {"s.txt", "old.doc", "x.tmp"}) {
    const struct timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, plat::posix::HostPath(std::string("C:\\L\\A\\") + l).c_str(), times,
                          AT_SYMLINK_NOFOLLOW),
              0);
  }
  MakeDir("C:\\L\\B\\sub");
  Put("C:\\L\\B\\sub\\y.tmp", "junk behind a folder link");
  Link("C:\\L\\A\\sub", "C:\\L\\B\\sub");
  CheckFunctions({kAllSix[1], kAllSix[2], kAllSix[3], kAllSix[5]});
  Scan({"C:\\L"});
  EXPECT_EQ(Short(), (Strings{"Last Accessed 365 Days Before|old.doc|C:\\L\\B", "Junk File|y.tmp|C:\\L\\B\\sub"}));
  EXPECT_TRUE(Exists("C:\\L\\B\\s.txt"));
  // The link as the place asked for is not walked through either.
  Scan({"C:\\L\\A\\sub"});
  EXPECT_EQ(Short(), Strings{});
}

TEST_F(Safety, ASecondDriveLetterReachesNoExcludedFolder) {
  // S: onto C:\ as a whole, as a drive letter substituted onto it is.
  plat::posix::MapDrive('S', plat::posix::HostPath("C:\\"));
  Mod().sExceptFolders =
      "C:\\WINDOWS/Windows System Folder|C:\\Keep/My own|C:\\Holder\\Inner/Empty on purpose|Recycle Bin/All "
      "Recycle Bins";
  Put("C:\\WINDOWS\\w.tmp", "w");
  Put("C:\\WINDOWS\\empty.txt", "");
  MakeDir("C:\\WINDOWS\\Hollow");
  Put("C:\\Keep\\k.tmp", "k");
  Put("C:\\Keep\\zero.txt", "");
  MakeDir("C:\\Keep\\Hollow");
  MakeDir("C:\\Holder\\Inner");  // an excluded folder is content of its parent
  Put(kSettingsFile, "[Main]\r\n");
  Put("C:\\ORVEDataPath\\KVO\\empty.tmp", "");
  Put("C:\\Work\\a.tmp", "a");
  Put("C:\\Work\\none.txt", "");
  MakeDir("C:\\Work\\Hollow");
  CheckFunctions(Strings(std::begin(kAllSix), std::end(kAllSix)));
  struct Case {
    Strings keys;
    Strings rows;
  };
  const Strings work = {"Junk File|a.tmp|S:\\Work", "Empty File|none.txt|S:\\Work", "Empty Folder|Hollow|S:\\Work"};
  const Case cases[] = {
      {{"S:"}, work},
      {{"S:\\Work", "S:\\Keep", "S:\\WINDOWS", "S:\\ORVEDataPath", "S:\\Holder"}, work},
      {{"S:\\ORVEDataPath\\KVO\\DupeFiles"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.front());
    Scan(c.keys);
    Strings rows;
    for (const std::string& r : Short())
      // What the fresh machine holds besides the seeded folders.
      if (r.find("Documents and Settings") == std::string::npos && r.find("Program Files") == std::string::npos &&
          r.find("KVOBak") == std::string::npos)
        rows.push_back(r);
    EXPECT_EQ(rows, c.rows);
  }
  // The clean of a scan of the whole drive leaves every excluded folder as it was.
  Scan({"S:"});
  CheckEveryRow();
  CleanCheckedRows();
  for (const char* kept : {"C:\\WINDOWS\\w.tmp", "C:\\WINDOWS\\empty.txt", "C:\\WINDOWS\\Hollow", "C:\\Keep\\k.tmp",
                           "C:\\Keep\\zero.txt", "C:\\Keep\\Hollow", "C:\\Holder\\Inner", kSettingsFile,
                           "C:\\ORVEDataPath\\KVO\\empty.tmp",
                           "C:\\ORVEDataPath\\KVO\\DupeFiles\\scanned\\A"})
    EXPECT_TRUE(Exists(kept)) << kept;
  EXPECT_FALSE(Exists("C:\\Work\\a.tmp"));
}

TEST_F(Safety, NoUnusedFilesOnAVolumeThatKeepsNoAccessTimes) {
  for (const char* d : {"C:\\Old\\ancient.doc", "D:\\Old\\ancient.doc", "D:\\More\\ancient.doc"}) {
    Put(d, "a");
    Touch(d, Utc(2024, 1, 1));
  }
  CheckFunctions({"Last Accessed 365 Days Before"});
  struct Case {
    bool cKept, dKept;
    Strings rows;
    Strings notes;
  };
  const std::string note = "Access times are not kept on D:, so no file there is listed as unused.";
  const Case cases[] = {
      {true, true,
       {"Last Accessed 365 Days Before|ancient.doc|C:\\Old", "Last Accessed 365 Days Before|ancient.doc|D:\\More",
        "Last Accessed 365 Days Before|ancient.doc|D:\\Old"},
       {}},
      {true, false, {"Last Accessed 365 Days Before|ancient.doc|C:\\Old"}, {note}},
      {false, false, {}, {"Access times are not kept on C:, so no file there is listed as unused.", note}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cKept) + std::to_string(c.dKept));
    plat::posix::SetAccessTimesKept('C', c.cKept);
    plat::posix::SetAccessTimesKept('D', c.dKept);
    Scan({"C:\\Old", "D:\\More", "D:\\Old"});  // two walks on D:, one note
    EXPECT_EQ(Short(), c.rows);
    EXPECT_EQ(AdvancedScanNotes(), c.notes);
  }
}

TEST_F(Safety, TheCleanChecksEveryDuplicateGroupAgain) {
  const plat::FileTime t = Utc(2026, 1, 1);
  Mod().sDupCommonTypes = "*.txt;*.tmp";
  const std::string kept = "C:\\A\\x.tmp", dup = "C:\\B\\x.tmp";
  struct Case {
    const char* name;
    bool junk;  // the files are junk files too: each has a row of each function
    std::function<void()> between;
    bool dupGone;
    int counted;
  };
  const Case cases[] = {
      {"nothing changed", false, [] {}, true, 1},
      // The duplicate's two rows: one deletes it, the other finds it gone.
      {"nothing changed, two functions", true, [] {}, true, 2},
      {"kept file deleted", false, [&] { ASSERT_TRUE(plat::DeleteFileForced(kept)); }, false, 0},
      {"kept file grown", false, [&] { File(kept, "xx", t); }, false, 0},
      {"kept file touched", false, [&] { File(kept, "x", t + 10000000); }, false, 0},
      {"kept file replaced", false, [&] { ReplaceByRename(kept); }, false, 0},
      {"duplicate now the kept file itself", false,
       [&] {
         ASSERT_TRUE(plat::DeleteFileForced(dup));
         ASSERT_EQ(::link(plat::posix::HostPath(kept).c_str(), plat::posix::HostPath(dup).c_str()), 0);
       },
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    File(kept, "x", t);
    File(dup, "x", t);
    if (c.junk) {
      CheckFunctions({"Duplicate Files", "Junk Files"});
    } else {
      CheckFunctions({"Duplicate Files"});
    }
    Scan({"C:\\A", "C:\\B"});
    Strings rows = {"Duplicate File|x.tmp|C:\\A", "Duplicate File|x.tmp|C:\\B"};
    if (c.junk) rows.insert(rows.begin(), {"Junk File|x.tmp|C:\\A", "Junk File|x.tmp|C:\\B"});
    ASSERT_EQ(Short(), rows);
    // Every row checked, the kept file's own rows too.
    CheckEveryRow();
    c.between();
    const CleanTotals totals = CleanCheckedRows();
    EXPECT_EQ(totals.count, c.counted);
    EXPECT_EQ(Exists(dup), !c.dupGone);
    // The kept file's rows stay, whatever happened to it.
    const Strings left = Short();
    EXPECT_NE(std::find(left.begin(), left.end(), "Duplicate File|x.tmp|C:\\A"), left.end());
    if (c.junk) EXPECT_NE(std::find(left.begin(), left.end(), "Junk File|x.tmp|C:\\A"), left.end());
    if (c.dupGone) EXPECT_TRUE(Exists(kept));
    (void)plat::DeleteFileForced(kept);
    (void)plat::DeleteFileForced(dup);
  }
  // A duplicate row of no group this scan formed has nothing to be checked against.
  view_.list.Clear();
  File(dup, "x", t);
  AddResultRow({"Duplicate File", true, "x.tmp", "0.", "C:\\B", "00000000.0", ActionTag::F(), std::nullopt});
  EXPECT_EQ(CleanCheckedRows().count, 0);
  EXPECT_TRUE(Exists(dup));
}

TEST_F(Safety, NeedLeastTakesFilesOnlyUnderTheSettingThatSaysWhich) {
  const std::string big(11 * 1024, 'b');
  for (const char* f : {"C:\\S\\one\\r.doc", "C:\\S\\two\\r.doc", "C:\\S\\one\\p.bin", "C:\\S\\two\\p.bin"})
    File(f, big, Utc(2026, 1, 1));
  for (const char* f : {"C:\\S\\one\\small.doc", "C:\\S\\two\\small.doc"}) File(f, "s", Utc(2026, 1, 1));
  CheckFunctions({"Duplicate Files"});
  struct Case {
    const char* onlyCommon;
    const char* needLeast;
    Strings buckets;
  };
  const Case cases[] = {
      {"N", "Y", {"p.bin", "r.doc"}},   {"N", "N", {"p.bin", "r.doc", "small.doc"}},
      {"N", "", {}},                    {"N", "y", {}},
      {"Y", "Y", {"r.doc"}},            {"Y", "N", {"r.doc", "small.doc"}},
      {"Y", "", {"r.doc", "small.doc"}}, {"Y", "x", {"r.doc", "small.doc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.onlyCommon) + "/" + c.needLeast);
    StartDuplicateCandidates();
    Mod().sDupOnlyCommon = c.onlyCommon;
    Mod().sDupNeedLeast = c.needLeast;
    ScanFolderAdvanced("C:\\S", AdvancedKinds(), true);
    Strings buckets;
    for (const char* n : {"p.bin", "r.doc", "small.doc"})
      if (Exists(BucketFileOf(n))) buckets.push_back(n);
    EXPECT_EQ(buckets, c.buckets);
  }
}

}  // namespace
}  // namespace kvo::advtest
