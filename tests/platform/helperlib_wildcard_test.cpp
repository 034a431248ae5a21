#include <gtest/gtest.h>

#include "platform/HelperLib.h"

namespace kvo {
namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool expected;
};

TEST(Wildcard, SinglePatterns) {
  const MatchCase cases[] = {
      {"*.tmp", "a.tmp", true},
      {"*.tmp", "A.TMP", true},
      {"*.tmp", "a.tmpx", false},  // never through a short alias
      {"*.tmp", "a.tmp.bak", false},
      {"~*", "~WRL0001.tmp", true},
      {"?", "a", true},
      {"?", "", false},
      {"a?c", "ac", false},  // "?" is exactly one character
      {"a?c", "abc", true},
      {"a?c", "a.c", true},
      {"*", "anything.at.all", true},
      {"*.*", "noextension", true},
      {"*.*", "a.b", true},
      {"readme.*", "README", true},
      {"readme.*", "readme.txt", true},
      {"readme.*", "readmes", false},
      {"*.", "noextension", true},
      {"*.", "a.b", false},
      {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaab", true},
      {"index.dat", "INDEX.DAT", true},
      {"index.dat", "index.dat.bak", false},
      // A "*" in the name is a literal that must not use up the pattern's star.
      {"*", "*x", true},
      {"a*", "a*b", true},
      {"*.*", "*a", true},
      {"*b", "*b", true},
      {"a?", "a*", true},
      {"a", "*", false},
      // Non-ASCII names fold like ASCII ones; a non-ASCII letter is one "?".
      {"*.TXT", "r\xC3\xA9sum\xC3\xA9.txt", true},
      {"R\xC3\x89SUM\xC3\x89.txt", "r\xC3\xA9sum\xC3\xA9.txt", true},
      {"r?sum?.txt", "r\xC3\xA9sum\xC3\xA9.txt", true},
      {"\xD0\x94\xD0\x9E\xD0\x9A.*", "\xD0\xB4\xD0\xBE\xD0\xBA.doc", true},  // Cyrillic
      {"\xC5\xBB*", "\xC5\xBC\xC3\xB3\xC5\x82w", true},                      // Latin Extended-A
      {"", "a", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.expected) << c.pattern << " vs " << c.name;
  }
}

TEST(Wildcard, PatternLists) {
  const char* list = "*.chk;chklist.m*;file????._dd";
  const MatchCase cases[] = {
      {list, "FILE0001.CHK", true}, {list, "chklist.ms", true}, {list, "file0001._dd", true},
      {list, "file001._dd", false}, {list, "a.chkx", false},    {list, "chklist", false},
      {" *.log ; *.tmp ", "x.tmp", true},  // blanks around pieces do not count
      {"*.log;;", "x.tmp", false},         // empty pieces match nothing
      {";", "x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatchAny(c.pattern, c.name), c.expected) << c.pattern << " vs " << c.name;
  }
}

TEST(Wildcard, FoldCaseKeepsBytesThatAreNotText) {
  EXPECT_TRUE(EqualsNoCase("\xC3\x84pfel", "\xC3\xA4PFEL"));
  EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
  // Invalid UTF-8 passes through unchanged and compares exactly.
  EXPECT_EQ(FoldCase("A\xFF\xC3"), "a\xFF\xC3");
  EXPECT_FALSE(EqualsNoCase("\xC4", "\xE4"));
}

}  // namespace
}  // namespace kvo
