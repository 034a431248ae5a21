// Start-up and shut-down of the main window.
#include <algorithm>

#include "tests/core/CoreFixture.h"

namespace kvo {
namespace {
using namespace coretest;

class Startup : public CoreTest {};

bool Logged(const std::string& line) {
  const auto& log = plat::posix::CallLog();
  return std::find(log.begin(), log.end(), line) != log.end();
}

TEST_F(Startup, SecondInstanceEndsBeforeTouchingAnything) {
  plat::posix::SetAnotherInstanceRunning(true);
  EXPECT_FALSE(frmPubMain::Form_Initialize());
  EXPECT_FALSE(plat::Stat(kDataRoot));
  EXPECT_FALSE(plat::Stat(kDefaultBackupFolder));
  EXPECT_TRUE(plat::posix::CallLog().empty());

  plat::posix::SetAnotherInstanceRunning(false);
  EXPECT_TRUE(frmPubMain::Form_Initialize());
}

TEST_F(Startup, ClosingClosesTheHelpViewerOnly) {
  for (bool helpOpen : {true, false}) {
    SCOPED_TRACE(helpOpen ? "help viewer open" : "no help viewer");
    SetUp();
    const auto other = plat::posix::AddWindow("KVO Help - other");
    const auto help = helpOpen ? plat::posix::AddWindow("KVO Help") : 0;
    frmPubMain& f = Start();
    plat::posix::ClearCallLog();
    f.UnloadMain();
    EXPECT_FALSE(f.Loaded);
    if (helpOpen) {
      EXPECT_FALSE(plat::posix::WindowExists(help));
      EXPECT_TRUE(Logged("PostWindowMessage|" + std::to_string(help) + "|16|0|0"));
    }
    EXPECT_TRUE(plat::posix::WindowExists(other));
    const auto& log = plat::posix::CallLog();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("PostWindowMessage|", 0) == 0; }),
              helpOpen ? 1 : 0);
    TearDown();
  }
}

TEST_F(Startup, ExitEmptiesTheWorkAreaAndSavesNothing) {
  frmPubMain& f = Start();
  const std::string settings = Read(kSettingsFile);
  ASSERT_NE(settings, "<missing>");
  ASSERT_TRUE(Write(kDupe + "\\scanned\\Q\\bucket.txt", "x"));
  ASSERT_TRUE(Write(kDupe + "\\compared\\other\\2.txt", "y"));
  OptionsForm().Load();
  AboutForm().Load();

  f.UnloadMain();

  EXPECT_TRUE(Names(kDupe + "\\scanned\\Q").empty());
  EXPECT_TRUE(Names(kDupe + "\\compared\\other").empty());
  EXPECT_EQ(Names(kDupe + "\\scanned").size(), 27u);
  EXPECT_EQ(Read(kSettingsFile), settings);
  EXPECT_FALSE(OptionsForm().Loaded);
  EXPECT_FALSE(AboutForm().Loaded);
  EXPECT_FALSE(Mod().oSystemHelper || Mod().oFileSystem || Mod().oUtilityHelper || Mod().oWshShell ||
               Mod().oRegistryHelper || Mod().oTextFileHelper)
      << "the shared objects are released";
  EXPECT_TRUE(ui::LoadedForms().empty()) << "nothing keeps the message loop running";
}

}  // namespace
}  // namespace kvo
