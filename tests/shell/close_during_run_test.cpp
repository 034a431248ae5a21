// A close asked for while a scan or a clean lets the message loop run waits for the
// run's end; the Options dialog does not open under a scan.
#include "core/WebAddresses.h"
#include "engine/ResultRow.h"
#include "tests/core/CoreFixture.h"

namespace kvo {
namespace {
using namespace coretest;

constexpr int kAlt = 4, kKeyF3 = 114, kKeyF4 = 115, kKeyF5 = 116;

class CloseDuringRun : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    saved = Web();
    Web().updateFolder = "http://127.0.0.1:9/update/";
    ui::Headless::msgBoxLog.clear();
    ui::Headless::msgBoxAnswer = [this](const std::string&, int) { return answer; };
    f = &Start();
  }
  void TearDown() override {
    ui::Headless::doEventsHook = nullptr;
    ui::Headless::msgBoxAnswer = nullptr;
    CoreTest::TearDown();
    Web() = saved;
  }
  // Runs `during` once, the first time the message loop runs while `when` holds.
  void Once(std::function<bool()> when, std::function<void()> during) {
    ui::Headless::doEventsHook = [this, when, during] {
      if (done || !when()) return;
      done = true;
      during();
      // Still all there for the rest of the run.
      stillLoaded = f->Loaded && Mod().oSystemHelper && Mod().oFileSystem;
    };
  }
  bool Scanning() const { return f->sbtCancel.Visible(); }

  WebAddresses saved;
  frmPubMain* f = nullptr;
  int answer = 1;
  bool done = false, stillLoaded = false;
};

TEST_F(CloseDuringRun, AltF4DuringAScanStopsItAndClosesAtItsEnd) {
  ASSERT_TRUE(Write(kDupe + "\\scanned\\A\\bucket.txt", "x"));
  Once([&] { return Scanning(); }, [&] { f->Form_KeyDown(kKeyF4, kAlt); });
  f->Form_KeyDown(kKeyF3, 0);
  ASSERT_TRUE(done) << "the scan let the message loop run";
  EXPECT_TRUE(stillLoaded) << "nothing was released under the scan";
  EXPECT_FALSE(f->Loaded) << "closed when the scan ended";
  EXPECT_EQ(f->lblProgS.Caption().rfind("Canceled, ", 0), 0u) << f->lblProgS.Caption();
  EXPECT_FALSE(Mod().oSystemHelper);
  EXPECT_TRUE(Names(kDupe + "\\scanned\\A").empty()) << "through the shut-down";
}

TEST_F(CloseDuringRun, TheCloseButtonDuringACleanWaitsForTheClean) {
  ResultRow row;
  row.type = "Temporary File";
  row.name = "a.tmp";
  row.size = "1.";
  row.location = "C:\\x";
  row.tag = ActionTag::F();
  ASSERT_TRUE(plat::CreateDir("C:\\x"));
  ASSERT_TRUE(Write("C:\\x\\a.tmp", "x"));
  AddResultRow(row);
  // The clean lets the message loop run while its busy page loads.
  f->webGIF.busy_ = true;
  Once([&] { return f->bCleaning; }, [&] {
    f->picClose_MouseUp(ui::kLeftButton, 0, 0, 0);
    f->webGIF.Complete();
  });
  f->Form_KeyDown(kKeyF5, 0);
  ASSERT_TRUE(done);
  EXPECT_TRUE(stillLoaded);
  EXPECT_FALSE(plat::Stat("C:\\x\\a.tmp")) << "the clean ran to its end";
  EXPECT_FALSE(f->Loaded);
}

TEST_F(CloseDuringRun, OkToTheVersionQuestionDuringAScan) {
  Web().updateFolder = "http://127.0.0.1:8123/kvo/";
  Web().installer = "http://127.0.0.1:8123/kvo/KVOSetup.exe";
  plat::posix::SetHttpResponse("http://127.0.0.1:8123/kvo/latestver.txt", 200, "2.19.631\r\n");
  Once([&] { return Scanning(); }, [&] { TypeForm().menhl_Click(); });
  f->Form_KeyDown(kKeyF3, 0);
  ASSERT_TRUE(done);
  EXPECT_TRUE(stillLoaded);
  const auto& log = plat::posix::CallLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "ShellRun|http://127.0.0.1:8123/kvo/KVOSetup.exe|3"), log.end());
  EXPECT_FALSE(f->Loaded);
}

TEST_F(CloseDuringRun, OneClickClosedDuringItsScanCleansNothing) {
  ASSERT_TRUE(Write(plat::UserTempFolder() + "\\left.tmp", "x"));
  answer = 6;  // yes to the one-click question
  Once([&] { return Scanning(); }, [&] { f->Form_KeyDown(kKeyF4, kAlt); });
  f->picOne_MouseUp(ui::kLeftButton, 0, 0, 0);
  ASSERT_TRUE(done);
  EXPECT_TRUE(stillLoaded);
  EXPECT_FALSE(f->Loaded);
  EXPECT_TRUE(plat::Stat(plat::UserTempFolder() + "\\left.tmp")) << "no clean after the close was asked for";
}

TEST_F(CloseDuringRun, OptionsDoNotOpenDuringAScan) {
  OptionsForm().iStartPage = 9;
  Once([&] { return Scanning(); }, [&] {
    f->Form_KeyDown('O', 0);
    f->picOpt_MouseUp(ui::kLeftButton, 0, 0, 0);
    f->lblOpt_Click();
  });
  f->Form_KeyDown(kKeyF3, 0);
  ASSERT_TRUE(done);
  EXPECT_EQ(OptionsForm().iStartPage, 9);
  EXPECT_EQ(f->picOpt.BorderStyle(), 0);
  EXPECT_EQ(f->picPrivacy.BorderStyle(), 1);
  EXPECT_TRUE(f->Loaded);
  f->Form_KeyDown('O', 0);
  EXPECT_EQ(OptionsForm().iStartPage, 1) << "after the scan the key opens the dialog";
}

}  // namespace
}  // namespace kvo
