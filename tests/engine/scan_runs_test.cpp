// Runs of scan functions on the test view: the progress step, the cancel flag, the
// marks asked as each turn comes, the one-click list's pieces, the end lines.
#include "engine/ScanDriver.h"
#include "engine/ScanFunction.h"
#include "platform/GoOn.h"
#include "tests/engine/scan_fixture.h"

namespace kvo::test {
namespace {

class ScanRuns : public ScanTest {
 protected:
  Strings Types() {
    Strings out;
    for (const ui::ListItem& r : V().list.Rows()) out.push_back(r.Text);
    return out;
  }
};

TEST_F(ScanRuns, CancelInTheSecondOfFourFunctionsEndsTheRunThere) {
  V().progressWidth = 1000;
  Put(std::string(kCache) + "\\one.htm");
  Put(std::string(kCookies) + "\\c.txt");
  ui::Headless::doEventsHook = [&] { M().bCancel = true; };  // the cache walk lets the window run
  ScanUnits({"ieafh", "ietifd", "iecd", "werud"}, [](std::size_t) { return true; });
  EXPECT_EQ(Types(), (Strings{"Auto-fill Form History", "Temporary Internet File"}));
  EXPECT_EQ(M().iProgressStep, 250);
  EXPECT_EQ(V().steps, 2);
}

TEST_F(ScanRuns, OnlyChosenFunctionsRunAndSetTheStep) {
  Put(std::string(kRecent) + "\\doc.lnk");
  std::vector<bool> chosen = {true, false, true};
  ui::Headless::doEventsHook = [&] { chosen[2] = false; };  // taken off while the run goes on
  ScanUnits({"werud", "ieaph", "weosh"}, [&](std::size_t i) { return bool(chosen[i]); });
  EXPECT_EQ(Types(), (Strings{"Recently Used Documents", "Recently Used Document"}));
  EXPECT_EQ(M().iProgressStep, 1500);
  EXPECT_EQ(V().steps, 1);
}

TEST_F(ScanRuns, NothingChosenStillGivesAStep) {
  ScanUnits({"ieafh"}, [](std::size_t) { return false; });
  EXPECT_EQ(M().iProgressStep, 3000);
  EXPECT_EQ(V().steps, 0);
  EXPECT_EQ(V().list.Count(), 0);
}

TEST_F(ScanRuns, OneClickPiecesEachTakeAStep) {
  struct Case {
    const char* list;
    int step, steps;
    Strings types;
  } cases[] = {
      {"|ieafh|ieaph|", 750, 4, {"Auto-fill Form History", "Auto-fill Password History"}},
      {"ieafh", 3000, 1, {"Auto-fill Form History"}},
      {"", 3000, 0, {}},
  };
  for (const Case& c : cases) {
    V().list.Clear();
    V().steps = 0;
    ScanOneClickList(c.list);
    EXPECT_EQ(M().iProgressStep, c.step) << c.list;
    EXPECT_EQ(V().steps, c.steps) << c.list;
    EXPECT_EQ(Types(), c.types) << c.list;
  }
}

TEST_F(ScanRuns, EndLines) {
  EXPECT_EQ(ScanEndStatus(true, 0, false), "Canceled, no item found.");
  EXPECT_EQ(ScanEndStatus(false, 1, true),
            "Finished, please click <Repair> or press <F5> to repair the checked issue.");
  AddRow("T", "a", "1.5", "C:\\", ActionTag::F());
  AddRow("T", "b", "N/A", "Registry", ActionTag::F());
  EXPECT_EQ(ScanSumText(V().list, false), "Sum: 2 items, 1.5 KB found.");
  EXPECT_EQ(ScanSumText(V().list, true), "Sum: 2 items found.");
}

// A function that fails keeps the rows it added; the run goes on and the failure is
// in the trace, never in front of the user.
TEST_F(ScanRuns, AFailingFunctionIsSwallowedAndTraced) {
  plat::ClearSwallowedTrace();
  SetAdvancedScan([] {
    AddRegistryRow("Half", "done", ActionTag::RK("HKEY_CURRENT_USER", "Software\\X"));
    throw std::runtime_error("lost the drive");
  });
  ScanUnits({"Advanced", "ieafh"}, [](std::size_t) { return true; });
  SetAdvancedScan(nullptr);
  EXPECT_EQ(Types(), (Strings{"Half", "Auto-fill Form History"}));
  EXPECT_EQ(V().steps, 2);
  const auto trace = plat::SwallowedTrace();
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].where, "ScanFunction");
  EXPECT_EQ(trace[0].what, "lost the drive");
  EXPECT_TRUE(ui::Headless::msgBoxLog.empty());
}

}  // namespace
}  // namespace kvo::test
