// The main window's Clean and Repair buttons: the lines, the bar, and no clean
// while one runs or a scan does.
#include "platform/posix/PosixEnv.h"
#include "tests/shell/main_form_fixture.h"

namespace kvo::test {
namespace {

class CleanButtons : public MainFormTest {};

TEST_F(CleanButtons, ButtonsCleanAndEndFinished) {
  const std::string dir = "C:\\Junk";
  using Press = void (frmPubMain::*)();
  for (Press press : {&frmPubMain::sbtClean_Click, &frmPubMain::sbtRepair_Click}) {
    Put(dir + "\\gone.txt");
    AddRow("T", "gone.txt", "1.5", dir, ActionTag::F());
    (F().*press)();
    EXPECT_FALSE(Exists(dir + "\\gone.txt"));
    EXPECT_EQ(F().lsvResult.Count(), 0);
    EXPECT_EQ(F().lblSum.Caption(), "Sum: 1 item, 1.5 KB cleaned.");
    EXPECT_EQ(F().lblProgS.Caption(), "Finished.");
    EXPECT_EQ(F().lblTime.Caption(), "0 second.");
  }
}

// Rows the repair could not do stay, and the end of the run says how many and why, once.
TEST_F(CleanButtons, TheEndSaysWhatCouldNotBeRepaired) {
  ASSERT_TRUE(plat::posix::LoadRegText("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Kvo]\n\"a\"=\"1\"\n\"b\"=\"2\"\n"));
  plat::posix::LockRegistryKey(plat::Hive::LocalMachine, "Software\\Kvo");
  AddRow("Key", "a", "N/A", "Registry", ActionTag::RI("HKEY_LOCAL_MACHINE", "Software\\Kvo", "a"));
  AddRow("Key", "b", "N/A", "Registry", ActionTag::RI("HKEY_LOCAL_MACHINE", "Software\\Kvo", "b"));
  AddRow("Log", "l", "N/A", "Windows System", ActionTag::WSL("NoSuchLog"));
  F().sbtRepair_Click();
  EXPECT_EQ(F().lsvResult.Count(), 3);
  EXPECT_EQ(F().lblSum.Caption(), "Sum: 0 item, 0. KB cleaned.");
  EXPECT_EQ(F().lblProgS.Caption(),
            "Finished, 2 entries could not be repaired: run Klarvo as administrator to repair entries of the whole "
            "machine. 1 event log could not be cleared: run Klarvo as administrator to clear them.");
}

TEST_F(CleanButtons, ProgressBar) {
  struct Case {
    int rows;
    std::vector<int> widths;  // after the start's 0, then the end's full width
  } cases[] = {
      {30, {0, 2600, 5200, 3000}},  // updated before rows 30 and 4
      {10, {0, 1, 3000}},           // a step of 1 twip below 26 rows
  };
  for (const Case& c : cases) {
    F().lsvResult.Clear();
    for (int i = 0; i < c.rows; ++i) AddRow("Cmd", "c", "N/A", "Registry", ActionTag::Cmd("x"));
    auto peer = std::make_unique<RecordingPeer>();
    RecordingPeer* bar = peer.get();
    F().lblProgMI.peer = std::move(peer);
    F().sbtClean_Click();
    EXPECT_EQ(bar->widths, c.widths) << c.rows;
    EXPECT_EQ(F().lblProgMI.Caption(), "100%");
    F().lblProgMI.peer.reset();
  }
}

TEST_F(CleanButtons, NothingToCleanOrAlreadyBusy) {
  F().lblSum.SetCaption("keep");
  F().sbtClean_Click();
  EXPECT_EQ(F().lblSum.Caption(), "keep");
  AddRow("Cmd", "c", "N/A", "Registry", ActionTag::Cmd("x"));
  F().sbtCancel.SetVisible(true);
  F().sbtClean_Click();
  F().sbtCancel.SetVisible(false);
  F().bCleaning = true;
  F().sbtClean_Click();
  EXPECT_EQ(F().lsvResult.Count(), 1);
  EXPECT_EQ(F().lblSum.Caption(), "keep");
}

}  // namespace
}  // namespace kvo::test
