// The scan driver: modes, progress, cancel, and the status, time and sum lines.
#include "tests/shell/main_form_fixture.h"

namespace kvo::test {
namespace {


class ScanDriver : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // The privacy tree as the main window builds it: two groups, their leaves.
    ui::TreeView& t = F().trvPrivacy;
    t.Add("", "ie", "Internet Explorer");
    for (const char* k : {"ietif", "iec", "ieh", "iertu", "ieafh", "ieaph", "ietifd", "iecd", "ieif"}) t.Add("ie", k, k);
    t.Add("", "we", "Windows Explorer");
    for (const char* k : {"werud", "werh", "wesh", "weurah", "weosh", "weoem"}) t.Add("we", k, k);
  }
  void CheckLeaves(std::initializer_list<const char*> keys) {
    for (ui::TreeNode* n : F().trvPrivacy.AllNodes()) n->Checked = false;
    for (const char* k : keys) F().trvPrivacy.Find(k)->Checked = true;
  }
  // A System- or Registry-style page whose list holds the given captions, all checked.
  void ListPage(ui::PictureBox& page, std::initializer_list<const char*> captions) {
    F().picPrivacy.SetBorderStyle(0);
    page.SetBorderStyle(1);
    F().lst.SetVisible(true);
    F().lst.Clear();
    F().lst.AddItem("Uncheck All");
    for (const char* c : captions) {
      F().lst.AddItem(c);
      F().lst.SetSelected(F().lst.ListCount() - 1, true);
    }
  }
  RecordingPeer* RecordBar() {
    auto p = std::make_unique<RecordingPeer>();
    RecordingPeer* raw = p.get();
    F().lblProgMI.peer = std::move(p);
    return raw;
  }
};

TEST_F(ScanDriver, CancelDuringTheSecondOfFourPrivacyFunctions) {
  F().lblProgMO.SetWidth(1000);
  CheckLeaves({"ieafh", "ietifd", "iecd", "werud"});
  Put(std::string(kCache) + "\\one.htm");
  Put(std::string(kCookies) + "\\c.txt");
  // The cache walk (second unit in tree order) lets the message loop run: Cancel is clicked there.
  ui::Headless::doEventsHook = [&] {
    if (F().sbtCancel.Visible()) F().sbtCancel_Click();
  };
  F().sbtScan_Click();
  std::vector<std::string> types;
  for (const ui::ListItem& r : F().lsvResult.Rows()) types.push_back(r.Text);
  // The cache walk ends normally; the cookie walk and the Recent documents never start.
  EXPECT_EQ(types, (Strings{"Auto-fill Form History", "Temporary Internet File"}));
  EXPECT_EQ(F().lblProgS.Caption(), "Canceled, please click <Clean> or press <F5> to clean the checked items.");
  EXPECT_FALSE(M().bCancel);
  EXPECT_EQ(M().iProgressStep, 250);
  EXPECT_EQ(F().lblProgMI.Width(), 500);  // two units ran
  EXPECT_TRUE(F().sbtScan.Visible());
  EXPECT_FALSE(F().sbtCancel.Visible());
  EXPECT_EQ(F().cbxAll.Value(), 1);
}

TEST_F(ScanDriver, OneClickProgressCaptions) {
  F().picPrivacy.SetBorderStyle(0);
  F().picOne.SetBorderStyle(1);
  M().sOneClickFunctions = "|ietif|iec|";
  RecordingPeer* bar = RecordBar();
  F().sbtScan_Click();
  EXPECT_EQ(M().iProgressStep, 750);
  EXPECT_EQ(bar->captions, (Strings{"25%", "50%", "75%", "100%"}));
  EXPECT_EQ(bar->widths, (std::vector<int>{0, 750, 1500, 2250, 3000}));
  EXPECT_EQ(F().lsvResult.Count(), 2);
}

TEST_F(ScanDriver, StepRoundingReachesAHundredPercent) {
  F().lblProgMO.SetWidth(1000);
  CheckLeaves({"ieafh", "ieaph", "weosh"});
  F().sbtScan_Click();
  EXPECT_EQ(M().iProgressStep, 333);
  EXPECT_EQ(F().lblProgMI.Width(), 999);
  EXPECT_EQ(F().lblProgMI.Caption(), "100%");
}

// Rows of known sizes come from the cache summary (one file of the given size).
TEST_F(ScanDriver, StatusAndSumLines) {
  struct Case {
    const char* name;
    bool registry;
    std::vector<const char*> captions;
    std::string status, sum;
  } cases[] = {
      {"system, none", false, {}, "Finished, no item found.", "Sum: 0 item, 0. KB found."},
      {"system, one", false, {"ietif"}, "Finished, please click <Clean> or press <F5> to clean the checked item.",
       "Sum: 1 item, 2.5 KB found."},
      {"system, three", false, {"ietif", "ieafh", "ieaph"},
       "Finished, please click <Clean> or press <F5> to clean the checked items.", "Sum: 3 items, 2.5 KB found."},
      {"registry, none", true, {}, "Finished, no issue found.", "Sum: 0 item found."},
      {"registry, one", true, {"weosh"}, "Finished, please click <Repair> or press <F5> to repair the checked issue.",
       "Sum: 1 item found."},
      {"registry, three", true, {"weosh", "weoem", "weurah"},
       "Finished, please click <Repair> or press <F5> to repair the checked issues.", "Sum: 3 items found."},
  };
  Put(std::string(kCache) + "\\f.bin", std::string(2560, 'f'));
  for (const Case& c : cases) {
    F().picSystem.SetBorderStyle(0);
    F().picRegistry.SetBorderStyle(0);
    F().lst.Clear();
    ListPage(c.registry ? F().picRegistry : F().picSystem, {});
    for (const char* cap : c.captions) {
      F().lst.AddItem(cap);
      F().lst.SetSelected(F().lst.ListCount() - 1, true);
    }
    F().lst.AddItem("unchecked row");
    F().sbtScan_Click();
    EXPECT_EQ(F().lblProgS.Caption(), c.status) << c.name;
    EXPECT_EQ(F().lblSum.Caption(), c.sum) << c.name;
    EXPECT_EQ(F().lblTime.Caption(), "0 second.") << c.name;
    if (c.captions.empty()) {
      EXPECT_EQ(F().lblProgMI.Width(), 0) << c.name;
    }
  }
}

TEST_F(ScanDriver, TimeLine) {
  Put(std::string(kRecent) + "\\doc.lnk");
  CheckLeaves({"werud"});
  for (int seconds : {0, 1, 75}) {
    const plat::FileTime start = Utc(2026, 5, 1, 10, 0);
    posix::SetNow(start);
    // The Recent walk lets the message loop run; the clock moves on there.
    ui::Headless::doEventsHook = [&] { posix::SetNow(start + seconds * 10000000LL + 5000000); };
    F().sbtScan_Click();
    EXPECT_EQ(F().lblTime.Caption(), seconds == 75 ? "75 seconds." : std::to_string(seconds) + " second.");
  }
}

TEST_F(ScanDriver, NoScanWhileACleanOrAScanRuns) {
  AddRow("T", "n", "1.", "C:\\", ActionTag::F());
  F().lblSum.SetCaption("keep");
  CheckLeaves({"ieafh"});
  F().bCleaning = true;
  F().sbtScan_Click();
  F().bCleaning = false;
  F().sbtCancel.SetVisible(true);
  F().sbtScan_Click();
  EXPECT_EQ(F().lsvResult.Count(), 1);
  EXPECT_EQ(F().lblSum.Caption(), "keep");
}

}  // namespace
}  // namespace kvo::test
