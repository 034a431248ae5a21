// The main window's keys: each one with its exact shift state, and nothing with
// any other.
#include <algorithm>
#include <map>

#include "core/WebAddresses.h"
#include "engine/ResultRow.h"
#include "tests/core/CoreFixture.h"

namespace kvo {
namespace {
using namespace coretest;

constexpr int kCtrl = 2, kAlt = 4;

class Keys : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Web().updateFolder = "http://127.0.0.1:9/update/";  // nothing answers: start-up stays quiet
    ui::Headless::msgBoxLog.clear();
    ui::Headless::msgBoxAnswer = [](const std::string&, int) { return 7; };  // declines the one-click run
  }
  void TearDown() override {
    ui::Headless::msgBoxAnswer = nullptr;
    ui::Headless::doEventsHook = nullptr;
    CoreTest::TearDown();
  }

  // The started window (started again once a key closed it) on page `page`, with one
  // selected, checked file row in the result list and nothing yet done.
  frmPubMain& Ready(int page) {
    if (!started_ || !MainForm().Loaded) {
      if (started_) {
        TearDown();
        SetUp();
      }
      Start();
      started_ = true;
    }
    frmPubMain& f = MainForm();
    if (page == 0) f.picPrivacy_MouseUp(ui::kLeftButton, 0, 0, 0);
    if (page == 1) f.picSystem_MouseUp(ui::kLeftButton, 0, 0, 0);
    if (page == 2) f.picRegistry_MouseUp(ui::kLeftButton, 0, 0, 0);
    f.lsvResult.Clear();
    f.lblProgS.SetCaption("");
    Mod().bCancel = false;
    ResultRow row;
    row.type = "Temporary File";
    row.name = "a.tmp";
    row.size = "1.";
    row.location = "C:\\x";
    row.tag = ActionTag::F();
    AddResultRow(row);
    f.lsvResult.SetSelected(1, true);
    f.lsvResult.SetChecked(1, true);
    OptionsForm().iStartPage = 9;
    plat::posix::ClearCallLog();
    ui::Headless::msgBoxLog.clear();
    return f;
  }

  static bool Logged(const std::string& prefix) {
    const auto& log = plat::posix::CallLog();
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }

  bool started_ = false;

  // What a key press did, told by what the handler it reached leaves behind.
  std::string Effect(frmPubMain& f, int startPage) {
    std::string e;
    auto add = [&](const char* what) { e += e.empty() ? what : std::string(",") + what; };
    if (!f.Loaded) return "close";
    if (Logged("ShellOpen|C:\\x\\a.tmp|")) add("execute");
    if (Logged("ShellOpen|C:\\x|")) add("open");
    if (Logged("ShowProperties|C:\\x\\a.tmp")) add("properties");
    if (f.lsvResult.Count() == 1 && !f.lsvResult.Row(1).Checked && f.lblProgS.Caption() != "Finished.") add("invert");
    if (Logged("ShellRun|HH ")) add("help");
    if (f.lblProgS.Caption().rfind("Finished, ", 0) == 0) add("scan");
    if (f.lblProgS.Caption() == "Finished.") add("clean");
    if (!ui::Headless::msgBoxLog.empty() && ui::Headless::msgBoxLog[0].rfind("68|", 0) == 0) add("one-click");
    if (f.iCurPage != startPage) add(("page " + std::to_string(f.iCurPage)).c_str());
    if (OptionsForm().iStartPage == 1) add("options");
    if (Mod().bCancel) add("cancel");
    return e;
  }
};

TEST_F(Keys, EachKeyWorksWithItsShiftStateAlone) {
  const std::map<std::pair<int, int>, std::string> table = {
      {{'X', kCtrl}, "execute"},   {{'O', kCtrl}, "open"},      {{'P', kCtrl}, "properties"},
      {{'I', kCtrl}, "invert"},    {{112, 0}, "help"},          {{114, 0}, "scan"},
      {{116, 0}, "clean"},         {{'1', 0}, "one-click"},     {{'P', 0}, "page 0"},
      {{'S', 0}, "page 1"},        {{'R', 0}, "page 2"},        {{'A', 0}, "page 3"},
      {{'O', 0}, "options"},       {{115, kAlt}, "close"},
  };
  const int keys[] = {'X', 'O', 'P', 'I', 112, 114, 116, '1', 'S', 'R', 'A', 27, 115, 97 /* keypad 1 */};
  for (int key : keys) {
    for (int shift = 0; shift < 8; ++shift) {
      SCOPED_TRACE("key " + std::to_string(key) + ", shift " + std::to_string(shift));
      // Every page key is pressed away from its own page, which would ignore it.
      const int start = key == 'R' ? 1 : 2;
      frmPubMain& f = Ready(start);
      f.Form_KeyDown(key, shift);
      const auto it = table.find({key, shift});
      EXPECT_EQ(Effect(f, start), it == table.end() ? "" : it->second);
    }
  }
}

TEST_F(Keys, F5OnTheRegistryPageRepairs) {
  frmPubMain& f = Ready(2);
  ASSERT_TRUE(f.sbtRepair.Visible());
  f.Form_KeyDown(116, 0);
  EXPECT_EQ(f.lblProgS.Caption(), "Finished.");
  EXPECT_EQ(f.lsvResult.Count(), 0) << "the checked row was acted on";
}

TEST_F(Keys, EscCancelsOnlyARunningScan) {
  frmPubMain& f = Ready(0);
  f.Form_KeyDown(27, 0);
  EXPECT_FALSE(Mod().bCancel) << "no scan runs";

  // Pressed while the scan lets the message loop run: the scan stops at its next function.
  int pressed = 0;
  ui::Headless::doEventsHook = [&] {
    if (f.sbtCancel.Visible() && pressed++ == 0) f.Form_KeyDown(27, 0);
  };
  f.Form_KeyDown(114, 0);
  EXPECT_GT(pressed, 0) << "the scan let the message loop run";
  EXPECT_EQ(f.lblProgS.Caption().rfind("Canceled, ", 0), 0u) << f.lblProgS.Caption();
  EXPECT_FALSE(Mod().bCancel) << "the scan's end clears the flag";
}

TEST_F(Keys, APageKeyOnItsOwnPageChangesNothing) {
  frmPubMain& f = Ready(1);
  f.lst.SetSelected(3, false);
  f.Form_KeyDown('S', 0);
  EXPECT_FALSE(f.lst.Selected(3));
  f.Form_KeyDown('R', 0);
  f.Form_KeyDown('S', 0);
  EXPECT_TRUE(f.lst.Selected(3)) << "coming back rebuilds the list with every function checked";
}

TEST_F(Keys, AltF4ClosesThroughTheShutDown) {
  frmPubMain& f = Ready(0);
  ASSERT_TRUE(Write(kDupe + "\\scanned\\A\\bucket.txt", "x"));
  f.Form_KeyDown(115, kAlt);
  EXPECT_FALSE(f.Loaded);
  EXPECT_TRUE(Names(kDupe + "\\scanned\\A").empty()) << "the work area was emptied";
  EXPECT_FALSE(Mod().oSystemHelper) << "the shared objects were released";
}

}  // namespace
}  // namespace kvo
