// Result commands on selected rows and the Registry Editor jump.
#include "engine/ResultCommands.h"
#include "tests/engine/scan_fixture.h"

namespace kvo::test {
namespace {


class ResultCommands : public ScanTest {
 protected:
  void Selected(const std::string& name, ActionTag tag, const std::string& location = "C:\\D") {
    AddRow("T", name, "1.", location, std::move(tag));
    V().list.SetSelected(V().list.Count(), true);
  }
  Strings Calls() { return CallsBesideLocking(); }
  std::string LastKey() {
    auto v = M().oRegistryHelper->ReadValue(plat::Hive::CurrentUser,
                                            "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit", "LastKey");
    return v;
  }
};

TEST_F(ResultCommands, ExecuteAndPropertiesStopAfterTenRows) {
  for (int i = 1; i <= 12; ++i) Selected("f" + std::to_string(i), ActionTag::F());
  posix::ClearCallLog();
  RunResultCommand(0);
  ASSERT_EQ(Calls().size(), 10u);
  EXPECT_EQ(Calls().front(), "ShellOpen|C:\\D\\f1|3");
  EXPECT_EQ(Calls().back(), "ShellOpen|C:\\D\\f10|3");
  posix::ClearCallLog();
  RunResultCommand(2);
  ASSERT_EQ(Calls().size(), 10u);
  EXPECT_EQ(Calls().back(), "ShowProperties|C:\\D\\f10");
}

TEST_F(ResultCommands, OpenFoldersThenJumpToTheRegistryKey) {
  Selected("a", ActionTag::F(), "C:\\A");
  AddRow("T", "unselected", "1.", "C:\\U", ActionTag::F());
  Selected("b", ActionTag::DUR(), "C:\\B");
  Selected("k", ActionTag::RK("HKEY_CURRENT_USER", "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder"));
  Selected("after", ActionTag::F(), "C:\\After");
  posix::ClearCallLog();
  RunResultCommand(1);
  EXPECT_EQ(Calls(), (Strings{"ShellOpen|C:\\A|3", "ShellOpen|C:\\B|3",
                                   "StartHidden|ntsd -c q -pn regedit.exe cmd.exe", "ShellRun|regedit.exe|3"}));
  EXPECT_EQ(LastKey(), "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder");
}

TEST_F(ResultCommands, JumpKeyOfValueRows) {
  struct Case {
    ActionTag tag;
    const char* key;
  } cases[] = {
      {ActionTag::RI("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "a, b"),
       "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
      {ActionTag::RIs({{"HKEY_CURRENT_USER", "Software\\Classes\\Local Settings\\TrayNotify", "IconStreams"},
                       {"HKEY_CURRENT_USER", "Software\\Other", "PastIconsStream"}}),
       "HKEY_CURRENT_USER\\Software\\Classes\\Local Settings\\TrayNotify"},
  };
  for (const Case& c : cases) {
    V().list.Clear();
    Selected("r", c.tag);
    RunResultCommand(1);
    EXPECT_EQ(LastKey(), c.key);
  }
}

// Open stops at the eleventh selected file row; a registry row after it is not reached.
TEST_F(ResultCommands, OpenLimitComesBeforeALaterJump) {
  for (int i = 1; i <= 11; ++i) Selected("f", ActionTag::F(), "C:\\D" + std::to_string(i));
  Selected("k", ActionTag::RK("HKEY_CURRENT_USER", "Software\\X"));
  posix::ClearCallLog();
  RunResultCommand(1);
  EXPECT_EQ(Calls().size(), 10u);
  EXPECT_EQ(LastKey(), "");
}

TEST_F(ResultCommands, RowsWithoutAFileOrKeyArePassedOver) {
  Selected("c", ActionTag::Cmd("x"));
  Selected("w", ActionTag::WSL("System"));
  Selected("r", ActionTag::RE());
  Selected("t", ActionTag::FT("C:\\D\\t"));
  posix::ClearCallLog();
  for (int index : {0, 1, 2}) RunResultCommand(index);
  EXPECT_TRUE((Calls()).empty());
}

TEST_F(ResultCommands, InvertCheckFlipsEveryRow) {
  AddRow("T", "a", "1.", "C:\\", ActionTag::F(), true);
  AddRow("T", "b", "1.", "C:\\", ActionTag::RK("HKEY_CURRENT_USER", "X"), false);
  V().list.SetSelected(2, true);
  RunResultCommand(3);
  EXPECT_FALSE(V().list.Row(1).Checked);
  EXPECT_TRUE(V().list.Row(2).Checked);
  EXPECT_EQ(LastKey(), "");
}

}  // namespace
}  // namespace kvo::test
