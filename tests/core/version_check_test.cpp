// The check for a newer version against a server of the test's own.
#include <algorithm>
#include <optional>

#include "core/VersionCheck.h"
#include "core/WebAddresses.h"
#include "tests/core/CoreFixture.h"

namespace kvo {
namespace {
using namespace coretest;

const std::string kFolder = "http://127.0.0.1:8123/kvo/";
const std::string kInstaller = "http://127.0.0.1:8123/kvo/KVOSetup.exe";

std::vector<std::string> V(std::initializer_list<const char*> parts) { return {parts.begin(), parts.end()}; }

TEST(VersionText, OnlyDigitsAndDotsAroundBlanksAndLineBreaks) {
  const std::pair<const char*, std::optional<std::vector<std::string>>> cases[] = {
      {"2.19.630", V({"2", "19", "630"})},
      {"2.19.630\r\n", V({"2", "19", "630"})},
      {" \t2.19.630 \n\n", V({"2", "19", "630"})},
      {"\xEF\xBB\xBF" "2.19.631\r\n", V({"2", "19", "631"})},
      {"02.019.0630", V({"2", "19", "630"})},
      {"3", V({"3"})},
      {"0.000", V({"0", "0"})},
      {"", std::nullopt},
      {"\r\n", std::nullopt},
      {"v2.19.630", std::nullopt},
      {"2.19 beta", std::nullopt},
      {"2..19", std::nullopt},
      {".2", std::nullopt},
      {"2.", std::nullopt},
      {"2.19\r\n630", std::nullopt},
      {"<html><body>Please log in</body></html>", std::nullopt},
      {"-2.19", std::nullopt},
  };
  for (const auto& [text, parts] : cases) EXPECT_EQ(ParseVersion(text), parts) << text;
}

TEST(VersionText, ComparedPartByPartAsNumbers) {
  struct Case {
    const char *a, *b;
    int order;
  } cases[] = {
      {"2.19.630", "2.19.630", 0},  {"2.19.631", "2.19.630", 1},  {"2.19.629", "2.19.630", -1},
      {"2.19.1000", "2.19.630", 1}, {"2.20", "2.19.630", 1},      {"2.19.630.0", "2.19.630", 0},
      {"2.19.630.1", "2.19.630", 1}, {"10.0", "9.99", 1},         {"3", "2.19.630", 1},
      {"99999999999999999999999.1", "99999999999999999999999", 1},
      {"2.19.0630", "2.19.630", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " against " + c.b);
    EXPECT_EQ(CompareVersions(*ParseVersion(c.a), *ParseVersion(c.b)), c.order);
    EXPECT_EQ(CompareVersions(*ParseVersion(c.b), *ParseVersion(c.a)), -c.order);
  }
}

class VersionCheck : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Web().updateFolder = kFolder;
    Web().installer = kInstaller;
    Mod().CreateSharedObjects();
    ui::Headless::msgBoxLog.clear();
    ui::Headless::msgBoxAnswer = [this](const std::string&, int) { return answer; };
    ASSERT_TRUE(Write(plat::ProgramFolder() + "\\tips.dll",
                      "[Message & Text]\r\nUPGRADE=A newer version.\r\nNO_NEWVER=No newer version.\r\n"
                      "VERCHECK_FAIL=The check failed.\r\n"));
  }
  void TearDown() override {
    ui::Headless::msgBoxAnswer = nullptr;
    CoreTest::TearDown();
  }
  // nullopt: the download fails (no answer in time).
  static void Serve(const char* file, std::optional<std::string> body) {
    plat::posix::SetHttpResponse(kFolder + file, body ? 200 : 0, body.value_or(""));
  }
  static bool Logged(const std::string& line) {
    const auto& log = plat::posix::CallLog();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  static std::string Boxes() {
    std::string s;
    for (const auto& b : ui::Headless::msgBoxLog) s += b + ";";
    return s;
  }
  int answer = 2;
};

TEST_F(VersionCheck, WhatEachPublishedTextShows) {
  struct Case {
    std::optional<std::string> published;
    const char* atStartUp;  // the message boxes shown, "style|text;" each
    const char* fromMenu;
  } cases[] = {
      {"2.19.630", "", "64|No newer version.;"},
      {"2.19.630\r\n", "", "64|No newer version.;"},
      {"2.19.629", "", "64|No newer version.;"},
      {"2.19.630.0", "", "64|No newer version.;"},
      {"", "", "48|The check failed.;"},
      {"<html>Sign in to the network</html>", "", "48|The check failed.;"},
      {std::nullopt, "", "48|The check failed.;"},
      {"2.19.631\r\n", "33|A newer version.\r\n\r\nFixes.;", "33|A newer version.\r\n\r\nFixes.;"},
      {"2.19.1000", "33|A newer version.\r\n\r\nFixes.;", "33|A newer version.\r\n\r\nFixes.;"},
  };
  Serve("update.txt", "Fixes.");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.published.value_or("<no answer>"));
    Serve("latestver.txt", c.published);
    for (auto start : {VersionCheckStart::StartUp, VersionCheckStart::Menu}) {
      ui::Headless::msgBoxLog.clear();
      plat::posix::ClearCallLog();
      EXPECT_FALSE(CheckForNewerVersion("v2.19.630", start)) << "Cancel";
      EXPECT_EQ(Boxes(), start == VersionCheckStart::StartUp ? c.atStartUp : c.fromMenu);
      EXPECT_TRUE(Logged("HttpGet|" + kFolder + "latestver.txt|6"));
      EXPECT_FALSE(Logged("ShellRun|" + kInstaller + "|3"));
    }
  }
}

TEST_F(VersionCheck, OkOpensTheInstallerAddress) {
  Serve("latestver.txt", "2.20\n");
  Serve("update.txt", "What is new:\r\n- faster scans");
  answer = 1;
  EXPECT_TRUE(CheckForNewerVersion("v2.19.630", VersionCheckStart::StartUp));
  EXPECT_TRUE(Logged("HttpGet|" + kFolder + "update.txt|26"));
  EXPECT_TRUE(Logged("ShellRun|" + kInstaller + "|3"));
  EXPECT_EQ(Boxes(), "33|A newer version.\r\n\r\nWhat is new:\r\n- faster scans;");
}

TEST_F(VersionCheck, NotesThatFailLeaveTheQuestionWithoutThem) {
  Serve("latestver.txt", "2.19.631");
  Serve("update.txt", std::nullopt);
  EXPECT_FALSE(CheckForNewerVersion("v2.19.630", VersionCheckStart::Menu));
  EXPECT_EQ(Boxes(), "33|A newer version.\r\n\r\n;");
}

TEST_F(VersionCheck, AcceptedAtStartUpTheProgramEndsThroughItsShutDown) {
  Serve("latestver.txt", "2.19.631\r\n");
  Serve("update.txt", "Fixes.");
  answer = 1;
  frmPubMain& f = CreateMainForm();
  f.Load();
  EXPECT_TRUE(Logged("ShellRun|" + kInstaller + "|3"));
  EXPECT_FALSE(f.Loaded) << "the start-up unloaded the window";
  EXPECT_FALSE(Mod().oSystemHelper) << "through its shut-down";
  EXPECT_TRUE(ui::LoadedForms().empty());
}

TEST_F(VersionCheck, CancelledAtStartUpTheProgramGoesOn) {
  Serve("latestver.txt", "2.19.631");
  frmPubMain& f = CreateMainForm();
  f.Load();
  EXPECT_TRUE(f.Loaded);
  EXPECT_EQ(Boxes(), "33|A newer version.\r\n\r\n;");
}

TEST_F(VersionCheck, TheMenuCommandClosesTheProgramOnOk) {
  Serve("latestver.txt", "2.19.630");
  frmPubMain& f = CreateMainForm();
  f.Load();
  EXPECT_EQ(Boxes(), "") << "equal: silent at start-up";
  TypeForm().menhl_Click();
  EXPECT_EQ(Boxes(), "64|No newer version.;");
  EXPECT_TRUE(f.Loaded);

  Serve("latestver.txt", "2.19.631");
  Serve("update.txt", "Fixes.");
  answer = 1;
  ui::Headless::msgBoxLog.clear();
  TypeForm().menhl_Click();
  EXPECT_EQ(Boxes(), "33|A newer version.\r\n\r\nFixes.;");
  EXPECT_TRUE(Logged("ShellRun|" + kInstaller + "|3"));
  EXPECT_FALSE(f.Loaded);
}

}  // namespace
}  // namespace kvo
