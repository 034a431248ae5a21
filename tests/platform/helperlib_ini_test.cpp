#include <gtest/gtest.h>

#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"

namespace kvo {
namespace {

using namespace std::string_literals;

TEST(IniText, Reads) {
  const std::string text =
      "stray=before any section\r\n"
      "[Other]\r\n"
      "Size=wrong section\r\n"
      "[ Duplicate Files ]\n"
      "  Size  = Y \r"
      "garbage line without equals\r\n"
      "Common Types=*.txt;*.pdf\r\n"
      "Empty=\r\n"
      "Eq=a=b\r\n"
      "Size=second occurrence\r\n"
      "[duplicate files]\r\n"
      "Late=from a repeated section\r\n"
      "[Message & Text]\r\n"
      "NUL=a\0b\r\n"
      "Last=no line end"s;
  struct {
    const char* section;
    const char* key;
    std::string expected;
  } cases[] = {
      {"Duplicate Files", "Size", " Y "},  // value untrimmed, key trimmed, first wins
      {"DUPLICATE FILES", "size", " Y "},
      {"Duplicate Files", "Common Types", "*.txt;*.pdf"},
      {"Duplicate Files", "Empty", ""},
      {"Duplicate Files", "Eq", "a=b"},
      {"Duplicate Files", "Late", "from a repeated section"},
      {"Duplicate Files", "Missing", ""},
      {"Missing", "Size", ""},
      {"", "stray", ""},  // keys before any section are ignored
      {"Message & Text", "NUL", "a\0b"s},
      {"Message & Text", "Last", "no line end"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniRead(text, c.section, c.key), c.expected)
        << c.section << "/" << c.key;
  }
}

TEST(IniText, WritesInPlaceAndKeepsOtherLines) {
  const std::string before = "; comment\r\n[A]\r\nKey=old\r\nOther=1\r\n\r\n[B]\r\nX=2\r\n";
  struct {
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
  } cases[] = {
      {"a", "KEY", "new", "; comment\r\n[A]\r\nKey=new\r\nOther=1\r\n\r\n[B]\r\nX=2\r\n"},
      {"A", "Third", "3", "; comment\r\n[A]\r\nKey=old\r\nOther=1\r\nThird=3\r\n\r\n[B]\r\nX=2\r\n"},
      {"C", "Y", "v", before + "[C]\r\nY=v\r\n"},
      {"A", "Key", "two\r\nlines", "; comment\r\n[A]\r\nKey=twolines\r\nOther=1\r\n\r\n[B]\r\nX=2\r\n"},
      {"A", "Key", "[B]\nX=forged", "; comment\r\n[A]\r\nKey=[B]X=forged\r\nOther=1\r\n\r\n[B]\r\nX=2\r\n"},
      {"A", "a=b", "v", before},  // names that cannot be stored are refused
      {"", "k", "v", before},
      {"A", "", "v", before},
      {"x]y", "k", "v", before},
      {"A", " [B]k", "v", before},  // would read back as a section header
  };
  for (const auto& c : cases) {
    const std::string after = IniWrite(before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.expected) << c.section << "/" << c.key;
  }
  // Appending to a text whose last line has no line end.
  EXPECT_EQ(IniWrite("[A]\r\nK=1", "A", "L", "2"), "[A]\r\nK=1\r\nL=2\r\n");
  EXPECT_EQ(IniWrite("[A]", "A", "L", "2"), "[A]\r\nL=2\r\n");
  EXPECT_EQ(IniWrite("", "A", "L", "2"), "[A]\r\nL=2\r\n");
}

TEST(IniText, SurvivesHostileText) {
  std::string hostile(3u << 20, 'x');  // a 3 MB line
  hostile += "\r\n[\r\n]\r\n[[]]\r\n=\r\n==\r\n";
  hostile += "\0\0\0[S]\0\r\n"s;
  hostile += "[S]\r\nk=v\r\n";
  for (int i = 0; i < 256; ++i) hostile.push_back(static_cast<char>(i));
  EXPECT_EQ(IniRead(hostile, "S", "k"), "v");
  const std::string written = IniWrite(hostile, "S", "k", "w");
  EXPECT_EQ(IniRead(written, "S", "k"), "w");
  EXPECT_EQ(written.size(), hostile.size());
}

TEST(IniText, SectionEntries) {
  const auto e = IniSectionEntries("[F]\r\na=1\r\nA=dup\r\n junk\r\n b = 2\r\n[G]\r\nc=3\r\n", "f");
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0], (std::pair<std::string, std::string>{"a", "1"}));
  EXPECT_EQ(e[1], (std::pair<std::string, std::string>{"b", " 2"}));
}

class IniFile : public ::testing::Test {
 protected:
  void SetUp() override { plat::posix::ResetEnvironment(); }
  SystemHelper sys;
};

TEST_F(IniFile, MissingFileReadsEmptyAndWriteCreatesIt) {
  const std::string file = "C:\\ORVEDataPath\\KVO\\kvo.dll";
  ASSERT_TRUE(plat::CreateDir("C:\\ORVEDataPath"));
  ASSERT_TRUE(plat::CreateDir("C:\\ORVEDataPath\\KVO"));
  EXPECT_EQ(sys.ReadIniValue(file, "Other Options", "Interface Size"), "");
  sys.WriteIniValue(file, "Other Options", "Interface Size", "Small");
  sys.WriteIniValue(file, "Cleaning Method", "Method", "D");
  sys.WriteIniValue(file, "Other Options", "Interface Size", "Big");
  EXPECT_EQ(sys.ReadIniValue(file, "Other Options", "Interface Size"), "Big");
  EXPECT_EQ(sys.ReadIniValue(file, "Cleaning Method", "Method"), "D");
  EXPECT_EQ(*plat::ReadFileBytes(file), "[Other Options]\r\nInterface Size=Big\r\n[Cleaning Method]\r\nMethod=D\r\n");
}

TEST_F(IniFile, NonAsciiTextRoundTripsThroughTheCodePage) {
  const std::string file = "C:\\t\xC3\xA9st.ini";
  const std::string value = "C:\\Dokumente und Einstellungen\\J\xC3\xBCrgen";  // representable in the code page
  sys.WriteIniValue(file, "Other Options", "Except Folders", value);
  EXPECT_EQ(sys.ReadIniValue(file, "other options", "except folders"), value);
  const auto raw = plat::ReadFileBytes(file);
  ASSERT_TRUE(raw);
  EXPECT_EQ(plat::AnsiToUtf8(*raw), "[Other Options]\r\nExcept Folders=" + value + "\r\n");
}

}  // namespace
}  // namespace kvo
