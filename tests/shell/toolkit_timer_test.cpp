#include <gtest/gtest.h>

#include "platform/ui/Controls.h"

using namespace kvo::ui;

namespace {

struct ClockFixture : ::testing::Test {
  std::int64_t now = 1000;
  void SetUp() override { Headless::clockMs = [this] { return now; }; }
  void TearDown() override { Headless::clockMs = nullptr; Headless::doEventsHook = nullptr; }
};

using ToolkitTimer = ClockFixture;

TEST_F(ToolkitTimer, TicksOnlyInsideDoEventsWhenDue) {
  Form form("frmT");
  Timer& tim = form.Make<Timer>("tim");
  int ticks = 0;
  tim.Tick = [&] { ++ticks; };
  form.Load();
  tim.SetInterval(100);

  now += 99;
  DoEvents();
  EXPECT_EQ(ticks, 0);  // not due yet
  now += 5000;          // long overdue, but nothing runs outside the message loop
  EXPECT_EQ(ticks, 0);
  DoEvents();
  EXPECT_EQ(ticks, 1);  // a late timer ticks once, not once per missed interval
  DoEvents();
  EXPECT_EQ(ticks, 1);
  now += 100;
  DoEvents();
  EXPECT_EQ(ticks, 2);

  tim.SetInterval(0);  // stopped
  now += 1000;
  DoEvents();
  EXPECT_EQ(ticks, 2);
  tim.SetInterval(50);
  tim.SetEnabled(false);
  now += 1000;
  DoEvents();
  EXPECT_EQ(ticks, 2);
  tim.SetEnabled(true);  // counting starts again from here
  DoEvents();
  now += 50;
  DoEvents();
  EXPECT_EQ(ticks, 3);

  form.Unload();  // an unloaded form's timers stay quiet
  now += 1000;
  DoEvents();
  EXPECT_EQ(ticks, 3);
}

TEST_F(ToolkitTimer, ATickThatRunsTheLoopDoesNotTickItselfAgain) {
  Form form("frmT");
  Timer& tim = form.Make<Timer>("tim");
  Timer& other = form.Make<Timer>("other");
  int ticks = 0, otherTicks = 0, hooks = 0;
  tim.Tick = [&] {
    ++ticks;
    now += 1000;
    DoEvents();
  };
  other.Tick = [&] { ++otherTicks; };
  Headless::doEventsHook = [&] { ++hooks; };
  form.Load();
  tim.SetInterval(10);
  other.SetInterval(10);
  now += 10;
  DoEvents();
  EXPECT_EQ(ticks, 1);
  EXPECT_GE(otherTicks, 1);  // the other timer still runs inside the long tick
  EXPECT_EQ(hooks, 2);
}

TEST(ToolkitForm, LoadShowUnloadAndFindControl) {
  struct F : Form {
    F() : Form("frmF") { Make<Label>("lblA"); Make<SuperButton>("sbt", 0); Make<SuperButton>("sbt", 1); }
    int loads = 0, cancelUnload = 0;
    void Form_Load() override { ++loads; }
    void Form_Unload(int& cancel) override { cancel = cancelUnload; }
  } f;
  EXPECT_EQ(f.FindControl("LBLA"), f.Controls()[0].get());  // names as the loader writes them
  EXPECT_EQ(f.FindControl("sbt", 1), f.Controls()[2].get());
  EXPECT_EQ(f.FindControl("sbt"), nullptr);  // an indexed group needs its index
  f.Show();
  f.Show();
  EXPECT_EQ(f.loads, 1);
  EXPECT_TRUE(f.Loaded && f.Shown);
  ASSERT_EQ(LoadedForms().size(), 1u);
  f.cancelUnload = 1;
  f.Unload();
  EXPECT_TRUE(f.Loaded);
  f.cancelUnload = 0;
  f.Unload();
  EXPECT_FALSE(f.Loaded || f.Shown);
  EXPECT_TRUE(LoadedForms().empty());
  {
    Form gone("frmGone");
    gone.Load();
  }
  EXPECT_TRUE(LoadedForms().empty());  // a destroyed form leaves the list
}

TEST(ToolkitHeadless, MessageBoxesAnswerThroughTheHooks) {
  Headless::msgBoxLog.clear();
  EXPECT_EQ(MsgBox("plain", 0), 1);
  EXPECT_EQ(MsgBox("yes or no", 68), 6);
  Headless::msgBoxAnswer = [](const std::string&, int style) { return style == 33 ? 2 : 7; };
  EXPECT_EQ(MsgBox("newer version", 33), 2);
  Headless::msgBoxAnswer = nullptr;
  EXPECT_EQ(Headless::msgBoxLog, (std::vector<std::string>{"0|plain", "68|yes or no", "33|newer version"}));
  Headless::inputBoxAnswer = [](const std::string& p) { return "typed for " + p; };
  EXPECT_EQ(InputBox("ext"), "typed for ext");
  Headless::inputBoxAnswer = nullptr;
  Headless::msgBoxLog.clear();
}

TEST(ToolkitBusyPage, FindsTheAnimationThePageNames) {
  struct Case {
    const char* html;
    const char* src;
  } cases[] = {
      {"<html><body><IMG SRC=\"scan.bmp\" width=48></body></html>", "scan.bmp"},
      {"<img alt='x' src='anim/Scan Strip.bmp'>", "anim/Scan Strip.bmp"},
      {"<img datasrc=\"no\" src = busy.bmp >", "busy.bmp"},
      {"<img src=busy.bmp/>", "busy.bmp"},
      {"<p>no picture</p>", ""},
      {"<img alt=\"broken", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BusyPage::ImageSource(c.html), c.src) << c.html;
}

}  // namespace
