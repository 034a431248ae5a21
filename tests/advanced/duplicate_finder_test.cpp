// Duplicate files: buckets compared into groups, groups loaded into rows, the loader
// timer, and one file reached by two paths.
#include <map>
#include <string>
#include <vector>

#include "advanced/AdvancedPaths.h"
#include "advanced/DuplicateFinder.h"
#include "core/mdlPubSelf.h"
#include "tests/advanced/advanced_fixture.h"

namespace kvo::advtest {
namespace {

class Duplicates : public AdvancedTest {
 protected:
  void SetUp() override {
    AdvancedTest::SetUp();
    plat::posix::MapDrive('D', root_ + "/D");
    plat::posix::MapDrive('E', root_ + "/E");
  }
  static void Bucket(const std::string& name, const Strings& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    ASSERT_TRUE(plat::AppendFileBytes(BucketFileOf(name), text));
  }
  // Files of one name with the given contents and modification times.
  static void File(const std::string& path, const std::string& bytes, plat::FileTime modified) {
    Put(path, bytes);
    Touch(path, Utc(2026, 5, 1), modified);
  }
  // The group files as they stand at each message-loop turn of the comparison.
  void WatchGroups() {
    ui::Headless::doEventsHook = [this] {
      for (const char* b : {"A", "other"}) {
        const std::string folder = ChildPath(kComparedArea, b);
        for (const auto& e : plat::ListDir(folder).value_or(std::vector<plat::DirEntry>{}))
          groups_[e.name] = plat::ReadFileBytes(ChildPath(folder, e.name)).value_or("");
      }
    };
  }
  static bool AreaEmpty() {
    for (const char* area : {kScannedArea, kComparedArea})
      for (const auto& b : plat::ListDir(area).value_or(std::vector<plat::DirEntry>{}))
        if (!plat::ListDir(ChildPath(area, b.name)).value_or(std::vector<plat::DirEntry>{}).empty()) return false;
    return true;
  }
  std::map<std::string, std::string> groups_;
  const std::string p0_ = "C:\\x\\a.txt", p1_ = "D:\\y\\a.txt", p2_ = "E:\\z\\a.txt";
};

TEST_F(Duplicates, ThreeFileBucketCases) {
  const plat::FileTime t = Utc(2026, 1, 1), other = Utc(2026, 2, 2);
  struct Case {
    const char* size;
    const char* modified;
    std::string b0, b1, b2;
    plat::FileTime t0, t1, t2;
    std::map<std::string, std::string> groups;
    Strings rows;
  };
  const std::string p0 = p0_ + "\r\n", p1 = p1_ + "\r\n", p2 = p2_ + "\r\n";
  const Case cases[] = {
      {"Y", "Y", "same", "differs", "same", t, t, t, {{"a.txt_0", p0 + p2}},
       {"Duplicate File|a.txt|0.|C:\\x|00000000.0|F|unchecked", "Duplicate File|a.txt|0.|E:\\z|00000000.0|F|checked"}},
      {"Y", "Y", "same", "same", "same", other, t, t, {{"a.txt_1", p1 + p2}},
       {"Duplicate File|a.txt|0.|D:\\y|00000000.0|F|unchecked", "Duplicate File|a.txt|0.|E:\\z|00000000.0|F|checked"}},
      {"N", "N", "one", "two!", "three", t, other, t, {{"a.txt_0", p0 + p1 + p2}},
       {"Duplicate File|a.txt|0.|C:\\x|00000000.0|F|unchecked", "Duplicate File|a.txt|0.|D:\\y|00000000.0|F|checked",
        "Duplicate File|a.txt|0.|E:\\z|00000000.0|F|checked"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + c.modified + c.b1);
    Mod().sDupSize = c.size;
    Mod().sDupModified = c.modified;
    File(p0_, c.b0, c.t0);
    File(p1_, c.b1, c.t1);
    File(p2_, c.b2, c.t2);
    Bucket("a.txt", {p0_, p1_, p2_});
    view_.list.Clear();
    groups_.clear();
    WatchGroups();
    CompareDuplicateFiles();
    EXPECT_EQ(groups_, c.groups);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(view_.list.Row(1).ForeColor, kDuplicateHeadColour);
    EXPECT_NE(view_.list.Row(2).ForeColor, kDuplicateHeadColour);
    EXPECT_TRUE(AreaEmpty());
  }
}

TEST_F(Duplicates, StatusTextsSmallBucketsAndTheLoadersLastLine) {
  File("C:\\1\\_x", "x", Utc(2026, 1, 1));
  File("C:\\2\\_x", "x", Utc(2026, 1, 1));
  Bucket("_x", {"C:\\1\\_x", "C:\\2\\_x"});
  Bucket("alone.txt", {p0_});  // two lines counted: deleted without a group
  CompareDuplicateFiles();
  EXPECT_TRUE(Has(view_.statuses, "Comparing for 'A*' duplicate files, please wait..."));
  EXPECT_TRUE(Has(view_.statuses, "Comparing for other duplicate files, please wait..."));
  EXPECT_TRUE(Has(view_.statuses, "Loading other duplicate files, please wait..."));
  EXPECT_EQ(view_.statuses.back(), "Finished, please click <Clean> or press <F5> to clean the checked items.");
  EXPECT_EQ(view_.list.Count(), 2);
  EXPECT_TRUE(AreaEmpty());
  EXPECT_EQ(view_.timer.Interval(), 0);

  view_.list.Clear();
  LoadDuplicateResults();
  EXPECT_EQ(view_.statuses.back(), "Finished, no item found.");
  AddFileRow("Junk File", "j.tmp", 1, "C:\\");
  LoadDuplicateResults();
  EXPECT_EQ(view_.statuses.back(), "Finished, please click <Clean> or press <F5> to clean the checked item.");
  Mod().bCancel = true;
  LoadDuplicateResults();
  EXPECT_EQ(view_.statuses.back().substr(0, 10), "Canceled, ");
}

TEST_F(Duplicates, OneFileByTwoPathsIsNeverItsOwnDuplicate) {
  // A drive letter onto a folder of C: (as a substituted drive is) and one real copy.
  File("C:\\Data\\a.doc", "doc", Utc(2026, 1, 1));
  plat::posix::MapDrive('S', plat::posix::HostPath("C:\\Data"));
  File("D:\\Copy\\a.doc", "doc", Utc(2026, 1, 1));
  Mod().sDupSize = "N";
  Mod().sDupModified = "N";
  Bucket("a.doc", {"C:\\Data\\a.doc", "S:\\a.doc", "c:\\data\\A.DOC", "C:\\Data\\a.doc"});
  CompareDuplicateFiles();
  EXPECT_EQ(view_.list.Count(), 0);
  EXPECT_TRUE(plat::Stat("S:\\a.doc").has_value());

  Bucket("a.doc", {"S:\\a.doc", "C:\\Data\\a.doc", "D:\\Copy\\a.doc"});
  CompareDuplicateFiles();
  EXPECT_EQ(Rows(), (Strings{"Duplicate File|a.doc|0.|S:\\|00000000.0|F|unchecked",
                             "Duplicate File|a.doc|0.|D:\\Copy|00000000.0|F|checked"}));

  // Candidates a scan records carry the identity their folder's listing gave.
  view_.list.Clear();
  CheckFunctions({"Duplicate Files"});
  Mod().sDupOnlyCommon = "N";
  Mod().sDupNeedLeast = "N";
  for (const char* top : {"S:\\", "C:\\Data", "D:\\Copy"}) ScanFolderAdvanced(top, AdvancedKinds(), true);
  CompareDuplicateFiles();
  EXPECT_EQ(Rows(), (Strings{"Duplicate File|a.doc|0.|S:\\|00000000.0|F|unchecked",
                             "Duplicate File|a.doc|0.|D:\\Copy|00000000.0|F|checked"}));
}

TEST_F(Duplicates, AGroupWhoseFirstFileIsGoneKeepsTheNextUnchecked) {
  File("C:\\k\\b.txt", "b", Utc(2026, 1, 1));
  File("D:\\k\\b.txt", "b", Utc(2026, 1, 1));
  const std::string group = ChildPath(ChildPath(kComparedArea, "B"), "b.txt_0");
  ASSERT_TRUE(plat::WriteFileBytes(group, "C:\\gone\\b.txt\r\nC:\\k\\b.txt\r\nD:\\k\\b.txt\r\n"));
  LoadDuplicateResults();
  EXPECT_EQ(Rows(), (Strings{"Duplicate File|b.txt|0.|C:\\k|00000000.0|F|unchecked",
                             "Duplicate File|b.txt|0.|D:\\k|00000000.0|F|checked"}));
  EXPECT_EQ(view_.list.Row(1).ForeColor, kDuplicateHeadColour);
  EXPECT_FALSE(plat::Stat(group).has_value());
}

TEST_F(Duplicates, GroupsAppearWhileTheComparisonRunsAndLoadsNeverNest) {
  for (const char* n : {"a.txt", "b.txt"}) {
    File(std::string("C:\\1\\") + n, "same", Utc(2026, 1, 1));
    File(std::string("D:\\1\\") + n, "same", Utc(2026, 1, 1));
    Bucket(n, {std::string("C:\\1\\") + n, std::string("D:\\1\\") + n});
  }
  // Each message-loop turn of the comparison is a due tick of the loader timer, and a
  // tick that falls due inside a load asks for a load again.
  Strings seen;
  int intervals = 0;
  ui::Headless::clockMs = [] { return std::int64_t{0}; };  // only the turns that are not by time
  ui::Headless::doEventsHook = [&] {
    if (view_.timer.Interval() == kLoaderIntervalMs) {
      ++intervals;
      LoadDuplicateResults();
      seen.push_back(std::to_string(view_.list.Count()));
    }
  };
  CompareDuplicateFiles();
  EXPECT_GE(intervals, 1);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "2");  // bucket A's group, before bucket B is compared
  EXPECT_EQ(view_.list.Count(), 4);
  EXPECT_FALSE(view_.list.Row(1).Checked);
  EXPECT_FALSE(view_.list.Row(3).Checked);
  EXPECT_TRUE(view_.list.Row(2).Checked && view_.list.Row(4).Checked);
}

TEST_F(Duplicates, GarbageBucketsGroupNothingAndGoAway) {
  File("C:\\g\\c.txt", "c", Utc(2026, 1, 1));
  std::string junk = std::string("\x00\x01\xff\r\n\r\n\n\r", 8) + std::string(70000, 'x') + "\r\n";
  junk += "C:\\g\\c.txt\r\n\\\\?\\GLOBALROOT\\x\r\n*\r\nC:\\g\r\n..\\..\\c.txt\r\n";
  ASSERT_TRUE(plat::AppendFileBytes(BucketFileOf("c.txt"), junk));
  CompareDuplicateFiles();
  EXPECT_EQ(view_.list.Count(), 0);
  EXPECT_TRUE(AreaEmpty());
}

TEST_F(Duplicates, TheScanRecordsCandidatesByTheSettings) {
  const std::string big(11 * 1024, 'b');
  File("C:\\S\\one\\r.doc", big, Utc(2026, 1, 1));
  File("C:\\S\\two\\r.doc", big, Utc(2026, 1, 1));
  File("C:\\S\\one\\small.doc", "s", Utc(2026, 1, 1));
  File("C:\\S\\two\\small.doc", "s", Utc(2026, 1, 1));
  File("C:\\S\\one\\p.bin", big, Utc(2026, 1, 1));
  File("C:\\S\\two\\p.bin", big, Utc(2026, 1, 1));
  CheckFunctions({"Duplicate Files"});
  Mod().sDupNeedLeast = "Y";
  ScanFolderAdvanced("C:\\S", AdvancedKinds(), true);
  EXPECT_EQ(plat::ReadFileBytes(BucketFileOf("r.doc")).value_or(""), "C:\\S\\one\\r.doc\r\nC:\\S\\two\\r.doc\r\n");
  EXPECT_FALSE(plat::Stat(BucketFileOf("small.doc")).has_value());
  EXPECT_FALSE(plat::Stat(BucketFileOf("p.bin")).has_value());
  CompareDuplicateFiles();
  EXPECT_EQ(view_.list.Count(), 2);

  // Every file, whatever its type, when only common types are not asked for.
  view_.list.Clear();
  Mod().sDupOnlyCommon = "N";
  Mod().sDupNeedLeast = "N";
  ScanFolderAdvanced("C:\\S", AdvancedKinds(), true);
  CompareDuplicateFiles();
  EXPECT_EQ(view_.list.Count(), 6);
}

// A clock that moves a millisecond each time it is read stands for slow files: the
// window must get its turns within one folder of many files and within one bucket of
// many groups, not only between them.
TEST_F(Duplicates, TheWindowAnswersWithinAFolderOfManyFilesAndABucketOfManyGroups) {
  constexpr int kFiles = 2000;
  for (int i = 0; i < kFiles; ++i) Put("C:\\Many\\f" + std::to_string(i) + ".txt", "x");
  std::int64_t now = 0;
  int turns = 0;
  ui::Headless::clockMs = [&] { return ++now; };
  ui::Headless::doEventsHook = [&] { ++turns; };
  CheckFunctions({"Duplicate Files"});
  Mod().sDupOnlyCommon = "N";
  Mod().sDupNeedLeast = "N";
  ScanFolderAdvanced("C:\\Many", AdvancedKinds(), true);
  const int walkTurns = turns;
  EXPECT_GE(walkTurns, kFiles / 40);  // one turn for the whole folder before

  turns = 0;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "a" + std::to_string(i) + ".txt";
    ASSERT_TRUE(plat::WriteFileBytes(ChildPath(ChildPath(kComparedArea, "A"), name + "_0"),
                                     "C:\\Many\\f" + std::to_string(i) + ".txt\r\n"));
  }
  LoadDuplicateResults();
  EXPECT_GE(turns, kFiles / 40);  // one turn for the whole bucket before
  EXPECT_EQ(view_.list.Count(), kFiles);
}


}  // namespace
}  // namespace kvo::advtest
