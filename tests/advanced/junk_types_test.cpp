// The junk-file type store: built-in table, the size rule, the packing, the readers
// and the writers the Options dialog uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "advanced/JunkTypes.h"
#include "advanced/PatternIndex.h"
#include "platform/HelperLib.h"
#include "core/mdlPubSelf.h"
#include "platform/Platform.h"
#include "platform/posix/PosixEnv.h"

namespace kvo {
namespace {

class JunkTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::posix::ResetEnvironment();
    Mod() = mdlPubSelf{};
    plat::IgnoreResult(plat::CreateDir(kDataRoot));
    plat::IgnoreResult(plat::CreateDir(kDataFolder));
  }
  void TearDown() override { Mod() = mdlPubSelf{}; }
  static std::string Read(const std::string& path) { return plat::ReadFileBytes(path).value_or("<missing>"); }
  static std::string JoinedPatterns() {
    std::string all;
    for (const std::string& p : Mod().sJunkPatterns) all += (all.empty() ? "" : ";") + p;
    return all;
  }
};

TEST_F(JunkTypesTest, BuiltInTableHasItsCountsAndFlagPairs) {
  const auto& table = BuiltInJunkTypes();
  ASSERT_EQ(table.size(), 56u);
  std::set<std::string> descriptions;
  std::map<std::string, int> pairs;
  for (const JunkType& t : table) {
    descriptions.insert(t.description);
    ++pairs[t.recommended + t.checked];
    EXPECT_EQ(t.source, "D");
  }
  EXPECT_EQ(descriptions.size(), 23u);
  EXPECT_EQ(pairs["YY"], 26);
  EXPECT_EQ(pairs["NN"], 15);
  EXPECT_EQ(pairs["NY"], 12);
  EXPECT_EQ(pairs["YN"], 3);
  EXPECT_EQ(table[27].pattern, "*.#res");
  EXPECT_EQ(table[55].description, "WordPerfect Temporary Files");
}

TEST_F(JunkTypesTest, FirstStartWritesTheTableAndPacksTwoLists) {
  plat::IgnoreResult(plat::WriteFileBytes(kDefaultJunkFile, ""));
  LoadJunkTypes();
  const mdlPubSelf& m = Mod();
  ASSERT_EQ(m.sJunkTypes.size(), 56u);
  EXPECT_EQ(m.sJunkTypes[0], "Backup Files|*.old|Y|Y|D");
  EXPECT_EQ(m.sJunkTypes[55], "WordPerfect Temporary Files|*.spc|N|N|D");
  ASSERT_EQ(m.sJunkPatterns.size(), 2u);
  EXPECT_EQ(m.sJunkPatterns[0].size(), 249u);
  EXPECT_EQ(m.sJunkPatterns[1].size(), 144u);
  EXPECT_EQ(m.sJunkPatterns[0].substr(0, 12), "*.old;*.bak;");
  EXPECT_EQ(m.sJunkPatterns[0].substr(249 - 10), ";thumbs.db");
  EXPECT_EQ(m.sJunkPatterns[1].substr(0, 6), "*.pch;");
  EXPECT_EQ(m.sJunkPatterns[1].substr(144 - 6), ";*.spc");
  const std::string file = Read(kDefaultJunkFile);
  const std::string first = "Backup Files\t*.old\tY\tY\r\n";
  const std::string last = "WordPerfect Temporary Files\t*.spc\tN\tN\r\n";
  EXPECT_EQ(file.substr(0, first.size()), first);
  EXPECT_EQ(file.substr(file.size() - last.size()), last);
  // Lines 25, 50 and 56 end the three appends; every line has its own line end.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 56);
  EXPECT_EQ(Read(kUserJunkFile), "");  // created empty
}

TEST_F(JunkTypesTest, SizeRuleAt19And20Bytes) {
  // 19 bytes without a line end: the table follows them, and they join its first line.
  plat::IgnoreResult(plat::WriteFileBytes(kDefaultJunkFile, "0123456789abcdefghi"));
  LoadJunkTypes();
  ASSERT_EQ(Mod().sJunkTypes.size(), 56u);
  EXPECT_EQ(Mod().sJunkTypes[0], "0123456789abcdefghiBackup Files|*.old|Y|Y|D");

  // 20 bytes holding two lines: used as it is.
  const std::string twenty = "A\t*.a\tY\tY\r\nB\t*.bb\tN\t";
  ASSERT_EQ(twenty.size(), 20u);
  plat::IgnoreResult(plat::WriteFileBytes(kDefaultJunkFile, twenty));
  LoadJunkTypes();
  EXPECT_EQ(Read(kDefaultJunkFile), twenty);
  ASSERT_EQ(Mod().sJunkTypes.size(), 2u);
  EXPECT_EQ(Mod().sJunkTypes[1], "B|*.bb|N||D");
  EXPECT_EQ(Mod().sJunkPatterns, std::vector<std::string>{"*.a;*.bb"});
}

TEST_F(JunkTypesTest, EditorLinesFollowTheDefaultsAndEndInUU) {
  plat::IgnoreResult(plat::WriteFileBytes(kDefaultJunkFile, ""));
  AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("Mine", "*.mine"));
  AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("Yours", "*.yours"));
  EXPECT_EQ(Read(kUserJunkFile), "Mine\t*.mine\tY\tY\tU\r\nYours\t*.yours\tY\tY\tU\r\n");
  LoadJunkTypes();
  const mdlPubSelf& m = Mod();
  ASSERT_EQ(m.sJunkTypes.size(), 58u);
  EXPECT_EQ(m.sJunkTypes[56], "Mine|*.mine|Y|Y|U|U");
  EXPECT_EQ(m.sJunkTypes[57], "Yours|*.yours|Y|Y|U|U");
  ASSERT_EQ(m.sJunkPatterns.size(), 2u);
  const std::string tail = ";*.spc;*.mine;*.yours";
  EXPECT_EQ(m.sJunkPatterns[1].substr(m.sJunkPatterns[1].size() - tail.size()), tail);
  const JunkType t = JunkTypeOfEntry(m.sJunkTypes[57]);
  EXPECT_EQ(t.pattern, "*.yours");
  EXPECT_EQ(t.source, "U");
  EXPECT_FALSE(t.IsDefault());
  EXPECT_TRUE(JunkTypeOfEntry(m.sJunkTypes[0]).IsDefault());
}

TEST_F(JunkTypesTest, PackingTakesOneMoreAtExactly240) {
  // 48 patterns of 4 characters: each list reaches 240 with its ";"s at 48 patterns
  // and still takes the 49th; the next list begins only past 240.
  std::vector<std::string> patterns(100, "*.ab");
  const auto packs = PackJunkPatterns(patterns);
  ASSERT_EQ(packs.size(), 3u);
  EXPECT_EQ(packs[0].size(), 49u * 5 - 1);
  EXPECT_EQ(packs[1].size(), 49u * 5 - 1);
  EXPECT_EQ(packs[2], "*.ab;*.ab");
  EXPECT_EQ(PackJunkPatterns({}), std::vector<std::string>{""});
}

TEST_F(JunkTypesTest, LeadingBlanksStayInTheEntryButNotInThePattern) {
  plat::IgnoreResult(plat::WriteFileBytes(kDefaultJunkFile, "   Padded\t*.pad \tY\tY\r\nNoTabAtAll, still a type\r\n"));
  LoadJunkTypes();
  ASSERT_EQ(Mod().sJunkTypes.size(), 2u);
  EXPECT_EQ(Mod().sJunkTypes[0], "   Padded|*.pad |Y|Y|D");
  EXPECT_EQ(Mod().sJunkTypes[1], "NoTabAtAll, still a type|D");
  EXPECT_EQ(Mod().sJunkPatterns, std::vector<std::string>{"*.pad "});
}

TEST_F(JunkTypesTest, NoReadableFileLeavesOneEmptyEntryEach) {
  plat::posix::ResetEnvironment();  // no data folder: nothing can be written or read
  LoadJunkTypes();
  EXPECT_EQ(Mod().sJunkTypes, std::vector<std::string>{""});
  EXPECT_EQ(Mod().sJunkPatterns, std::vector<std::string>{""});
}

TEST_F(JunkTypesTest, GarbageAndVeryLongLinesLoadWithoutLoss) {
  std::string garbage = std::string("\x01\x02\xff\xfe\t\t\t\t\t\t\r\r\n\n", 14);
  const std::string longPattern(100000, 'x');
  garbage += "Long\t" + longPattern + "\tY\tY\r\n";
  garbage += "Tail\t*.tail";  // no final line end
  plat::IgnoreResult(plat::WriteFileBytes(kDefaultJunkFile, garbage));
  LoadJunkTypes();
  const mdlPubSelf& m = Mod();
  ASSERT_EQ(m.sJunkTypes.size(), 5u);  // garbage, two empty lines, long, tail
  EXPECT_EQ(m.sJunkTypes[3].substr(0, 5), "Long|");
  EXPECT_EQ(m.sJunkTypes[4], "Tail|*.tail|D");
  // The long pattern fills a list of its own; the next pattern begins another.
  ASSERT_GE(m.sJunkPatterns.size(), 2u);
  EXPECT_EQ(m.sJunkPatterns.back(), "*.tail");
  EXPECT_NE(JoinedPatterns().find(longPattern), std::string::npos);
}

TEST_F(JunkTypesTest, RewriteSplitsRowsByOriginAndWritesFourFields) {
  plat::IgnoreResult(plat::WriteFileBytes(kDefaultJunkFile, ""));
  AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("Mine", "*.mine"));
  LoadJunkTypes();
  std::vector<JunkType> rows;
  for (const std::string& e : Mod().sJunkTypes) rows.push_back(JunkTypeOfEntry(e));
  rows[1].checked = "Y";          // *.bak checked on the page
  rows.back().recommended = "N";  // a user row is always written recommended
  rows.back().checked = "N";
  RewriteJunkTypeFiles(rows);
  EXPECT_EQ(Read(kUserJunkFile), "Mine\t*.mine\tY\tN\r\n");
  const std::string def = Read(kDefaultJunkFile);
  const std::string head = "Backup Files\t*.old\tY\tY\r\nBackup Files\t*.bak\tN\tY\r\n";
  EXPECT_EQ(def.substr(0, head.size()), head);
  LoadJunkTypes();
  EXPECT_EQ(Mod().sJunkTypes.size(), 57u);
  EXPECT_EQ(Mod().sJunkTypes.back(), "Mine|*.mine|Y|N|U");
}

TEST_F(JunkTypesTest, FieldsCannotForgeFieldsOrLinesAndDeleteTakesEveryLineOfAPattern) {
  EXPECT_EQ(JunkTypeLine("a\tb", "*.x\r\n*.*", "Y", "Y"), "a b\t*.x  *.*\tY\tY");
  AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("One", "*.dup"));
  AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("Keep", "*.keep"));
  AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine("Two", "*.dup"));
  DeleteUserJunkTypes("*.dup");
  EXPECT_EQ(Read(kUserJunkFile), "Keep\t*.keep\tY\tY\tU\r\n");
}

}  // namespace
}  // namespace kvo

namespace kvo {
namespace {

// The indexed lists take exactly the names the plain matcher takes.
TEST(PatternIndex, TakesWhatTheMatcherTakes) {
  std::vector<std::string> lists;
  for (const JunkType& t : BuiltInJunkTypes()) lists.push_back(t.pattern);
  lists.push_back("*.old;*.BAK;*.;*.*;x*.tmp;*.t?p;;*;*ü.txt;*.log.;*.tmp.*");
  std::string all;
  for (const std::string& l : lists) all += l + ";";
  lists.push_back(all);
  const char* names[] = {"a.tmp", "A.TMP", ".tmp", "tmp", "a.tmpx", "x.tmp", "a.old", "b.bak", "noext", "a.b.c",
                         "thumbs.db", "THUMBS.DB", "file0001.chk", "chklist.ms", "file1234._dd", "a.#res", "0abcdefg.nch",
                         "a.log1", "a.log", "~x.doc", "a.~mp", "a.$db", "Ü.TXT", "ü.txt", "a.log.", "a.tmp.x", "",
                         "errorlog.txt", "myerrorlog.txt", "x.temp", "a.^", "b.db$"};
  for (const std::string& list : lists) {
    const PatternIndex index(list);
    for (const char* n : names) EXPECT_EQ(index.Matches(n), WildcardMatchAny(list, n)) << list << " / " << n;
  }
}

}  // namespace
}  // namespace kvo
