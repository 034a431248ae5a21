// The one-click run: one question, then a scan of the one-click list and a clean.
#include "tests/shell/main_form_fixture.h"

namespace kvo::test {
namespace {


class OneClick : public MainFormTest {
 protected:
  void Answer(int answer) {
    ui::Headless::msgBoxAnswer = [this, answer](const std::string&, int style) {
      styles_.push_back(style);
      return answer;
    };
  }
  std::vector<int> styles_;
};

TEST_F(OneClick, NoLeavesEverythingButTheBorder) {
  AddRow("T", "a", "1.", "C:\\", ActionTag::Cmd("x"));
  F().lblSum.SetCaption("keep");
  M().sOneClickFunctions = "|ieafh|";
  Answer(7);
  F().RunOneClick();
  EXPECT_EQ(styles_, (std::vector<int>{68}));
  EXPECT_EQ(F().lsvResult.Count(), 1);
  EXPECT_EQ(F().lblSum.Caption(), "keep");
  EXPECT_EQ(F().picOne.BorderStyle(), 0);
  EXPECT_EQ(F().picPrivacy.BorderStyle(), 0);
}

TEST_F(OneClick, ScansAndCleansWithOneTime) {
  Put(std::string(kRecent) + "\\doc.txt", std::string(1024, 'd'));
  M().sOneClickFunctions = "|werud|ieafh|";
  const plat::FileTime start = Utc(2026, 6, 1, 9, 0);
  posix::SetNow(start);
  // The scan's walk of the Recent folder lets the clock move on 3 seconds.
  ui::Headless::doEventsHook = [&] { posix::SetNow(start + 30000000LL); };
  Answer(6);
  F().RunOneClick();
  EXPECT_EQ(F().lsvResult.Count(), 0);
  EXPECT_FALSE(Exists(std::string(kRecent) + "\\doc.txt"));
  EXPECT_EQ(F().lblProgS.Caption(), "Finished.");
  EXPECT_EQ(F().lblSum.Caption(), "Sum: 3 items, 1. KB cleaned.");
  EXPECT_EQ(F().lblTime.Caption(), "3 seconds.");
  EXPECT_TRUE(F().Enabled);
  EXPECT_EQ(F().picOne.BorderStyle(), 0);
}

TEST_F(OneClick, AnEmptyListFindsNothing) {
  Answer(6);
  F().RunOneClick();
  EXPECT_EQ(F().lblProgS.Caption(), "Finished, no item found.");
  EXPECT_EQ(F().lblSum.Caption(), "Sum: 0 item, 0. KB found.");
  EXPECT_EQ(F().lblTime.Caption(), "0 second.");
}

TEST_F(OneClick, NoQuestionWhileAScanOrCleanRuns) {
  F().bCleaning = true;
  Answer(6);
  F().RunOneClick();
  EXPECT_TRUE(styles_.empty());
  EXPECT_EQ(F().picOne.BorderStyle(), 0);
}

}  // namespace
}  // namespace kvo::test
