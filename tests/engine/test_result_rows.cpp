#include <gtest/gtest.h>

#include <limits>

#include "engine/ResultRow.h"
#include "tests/engine/scan_fixture.h"

namespace kvo {
namespace {

TEST(ResultSizes, BytesToTextAndSortKey) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
    const char* key;
  } cases[] = {
      {0, "0.", "00000000.0"},
      {256, "0.2", "00000000.2"},        // 0.25: tie, to the even digit
      {768, "0.8", "00000000.8"},        // 0.75: tie, to the even digit
      {2048, "2.", "00000002.0"},
      {1263616, "1,234.", "00001234.0"},
      {1264128, "1,234.5", "00001234.5"},
      {1535, "1.5", "00000001.5"},       // 1.499 rounds up to 1.5
      {51, "0.", "00000000.0"},          // 0.0498
      {52, "0.1", "00000000.1"},         // 0.0508
      {1075, "1.", "00000001.0"},        // 1.0498
      {1280, "1.2", "00000001.2"},       // 1.25: tie, stays on the even 2
      {1382, "1.3", "00000001.3"},       // 1.3496
      {1024ull * 102399, "102,399.", "00102399.0"},
      {1024ull * 123456789, "123,456,789.", "123456789.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(SizeTextOfBytes(c.bytes), c.text);
    EXPECT_EQ(SortKeyOfBytes(c.bytes), c.key);
    EXPECT_EQ(SizeText(KilobytesOf(c.bytes)), c.text);
    EXPECT_EQ(SortKeyText(KilobytesOf(c.bytes)), c.key);
  }
  EXPECT_DOUBLE_EQ(KilobytesOf(256), 0.2);
  EXPECT_DOUBLE_EQ(KilobytesOf(1263616), 1234.0);
}

TEST(ResultSizes, ParsePercentAndRounding) {
  struct Parse {
    const char* text;
    std::optional<double> value;
  } parses[] = {
      {"2.", 2.0}, {"1,234.5", 1234.5}, {"0.", 0.0}, {"0", 0.0}, {"12,345,678.9", 12345678.9},
      {"N/A", std::nullopt}, {"Over 2,097,152", std::nullopt}, {"", std::nullopt}, {".", std::nullopt},
      {"1,", std::nullopt}, {"2.5 KB", std::nullopt},
  };
  for (const auto& p : parses) {
    SCOPED_TRACE(p.text);
    EXPECT_EQ(ParseSizeText(p.text), p.value);
  }
  struct Pct {
    double ratio;
    const char* text;
  } pcts[] = {{0, "%"}, {0.004, "%"}, {0.25, "25%"}, {0.999, "100%"}, {1.0, "100%"}, {1.2, "100%"}, {0.333, "33%"}};
  for (const auto& p : pcts) EXPECT_EQ(PercentText(p.ratio), p.text) << p.ratio;
  struct Round {
    double v;
    std::int64_t r;
  } rounds[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {333.3, 333}, {750, 750}, {-0.5, 0}, {-1.5, -2}, {2.51, 3}};
  for (const auto& r : rounds) EXPECT_EQ(RoundHalfEven(r.v), r.r) << r.v;
}

// Values past what the integers hold, and ratios that are no number, give a text
// (the native build's sanitizer stops on any cast that does not fit).
TEST(ResultSizes, EdgesOfTheNumbers) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const auto big = ParseSizeText("1000000000000000000");
  ASSERT_TRUE(big);
  EXPECT_EQ(SizeText(*big), "1,000,000,000,000,000,000.");
  EXPECT_EQ(SortKeyText(*big), "1000000000000000000.0");
  const auto huge = ParseSizeText("1" + std::string(300, '0'));
  ASSERT_TRUE(huge);
  EXPECT_EQ(SizeText(*huge), "0.");  // past every integer: shown as zero
  EXPECT_EQ(SizeText(-*big), "-1,000,000,000,000,000,000.");
  EXPECT_EQ(SizeText(inf), "0.");
  EXPECT_EQ(SizeText(nan), "0.");
  EXPECT_EQ(SizeTextOfBytes(UINT64_MAX), "18,014,398,509,481,984.");
  struct Pct {
    double ratio;
    const char* text;
  } pcts[] = {{inf, "100%"}, {-inf, "%"}, {nan, "%"}, {1e300, "100%"}, {-1e300, "%"}};
  for (const auto& p : pcts) EXPECT_EQ(PercentText(p.ratio), p.text) << p.ratio;
  EXPECT_EQ(RoundHalfEven(1e19), INT64_MAX);
  EXPECT_EQ(RoundHalfEven(-1e19), INT64_MIN);
  EXPECT_EQ(RoundHalfEven(inf), INT64_MAX);
  EXPECT_EQ(RoundHalfEven(nan), 0);
}

// A tag's parts come back exactly, whatever the names hold.
TEST(ActionTags, PartsSurviveTheRow) {
  const ActionTag tags[] = {
      ActionTag::F(),
      ActionTag::RE(),
      ActionTag::FT("C:\\WINDOWS\\a, b: c.log"),
      ActionTag::Cmd("RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 1"),
      ActionTag::WSL("System"),
      ActionTag::RI("HKEY_CURRENT_USER", "Software\\Microsoft\\Internet Explorer\\TypedURLs", "url1, x: y"),
      ActionTag::RK("HKEY_LOCAL_MACHINE", "Software\\Acme, Inc."),
      ActionTag::RIs({{"HKEY_CURRENT_USER", "Software\\A", "v ORVEKVORISSEP w"}, {"HKEY_CLASSES_ROOT", "B", " v "}}),
  };
  for (const auto& t : tags) {
    SCOPED_TRACE(t.Notation());
    ui::ListItem item;
    t.StoreIn(item);
    EXPECT_EQ(item.Tag, t.Notation());
    const ActionTag back = ActionTag::From(item);
    EXPECT_EQ(back.kind, t.kind);
    EXPECT_EQ(back.data, t.data);
    ASSERT_EQ(back.targets.size(), t.targets.size());
    for (size_t i = 0; i < t.targets.size(); ++i) {
      EXPECT_EQ(back.targets[i].hive, t.targets[i].hive);
      EXPECT_EQ(back.targets[i].key, t.targets[i].key);
      EXPECT_EQ(back.targets[i].value, t.targets[i].value);
    }
  }
  EXPECT_EQ(tags[5].Notation(), "RI: HKEY_CURRENT_USER, Software\\Microsoft\\Internet Explorer\\TypedURLs, url1, x: y");
  EXPECT_EQ(tags[6].Notation(), "RK: HKEY_LOCAL_MACHINE, Software\\Acme, Inc.");
  EXPECT_EQ(tags[7].Notation(),
            "RIs: HKEY_CURRENT_USER, Software\\A, v ORVEKVORISSEP w ORVEKVORISSEP HKEY_CLASSES_ROOT, B,  v ");
}

// Rows go to the engine's view: a plain list here.
class ResultList : public ::testing::Test {
 protected:
  void SetUp() override { SetView(&view_); }
  void TearDown() override { SetView(nullptr); }
  test::TestView view_;
  test::TestView* f = &view_;
};

TEST_F(ResultList, RowTakesTheWritersFields) {
  AddResultRow({"Duplicate File", false, "a.txt", "2.", "C:\\d", "00000002.0", ActionTag::F(), 0x000000FFu});
  AddFileRow("Temporary Files", "b.tmp", 768, "C:\\WINDOWS\\Temp");
  ASSERT_EQ(f->list.Count(), 2);
  const auto& a = f->list.Row(1);
  EXPECT_EQ(a.Text, "Duplicate File");
  EXPECT_FALSE(a.Checked);
  EXPECT_EQ(a.SubItems, (std::vector<std::string>{"a.txt", "2.", "C:\\d", "00000002.0"}));
  EXPECT_EQ(a.ForeColor, 0x000000FFu);
  const auto& b = f->list.Row(2);
  EXPECT_TRUE(b.Checked);
  EXPECT_EQ(b.SubItems, (std::vector<std::string>{"b.tmp", "0.8", "C:\\WINDOWS\\Temp", "00000000.8"}));
  EXPECT_EQ(b.Tag, "F");
}

}  // namespace
}  // namespace kvo
