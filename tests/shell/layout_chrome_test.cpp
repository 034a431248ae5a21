#include <gtest/gtest.h>

#include <algorithm>

#include "platform/posix/PosixEnv.h"
#include "shell/frmPubMain.h"

using namespace kvo;

namespace {

// A window handle for the form, so the messages it sends itself can be seen.
struct FakeFormPeer : ui::FormPeer {
  void Sync(ui::Form&, ui::Prop) override {}
  std::uintptr_t Handle() const override { return 0x4242; }
  void Show(bool) override {}
  void Hide() override {}
  void PopupMenu(ui::Menu&, int, int) override {}
  void CreateControlPeers() override {}
};

struct Chrome : ::testing::Test {
  frmPubMain* f = nullptr;
  void SetUp() override {
    plat::posix::ResetEnvironment();
    f = &CreateMainForm();
    f->peer = std::make_unique<FakeFormPeer>();
    f->SetSkinPictures();
    f->picMini.SetPicture("MINI_STTC");
    f->picClose.SetPicture("CLOSE_STTC");
  }
  void TearDown() override { DestroyMainForm(); }
  static void Move(ui::Control& c, int button = 0) { c.MouseMove(button, 0, 10, 10); }
  std::vector<std::string> Window() const {  // the calls that concern the window
    std::vector<std::string> out;
    for (const std::string& l : plat::posix::CallLog())
      if (l.rfind("ReleaseCapture", 0) == 0 || l.find("WindowMessage|") != std::string::npos) out.push_back(l);
    return out;
  }
};

TEST_F(Chrome, HoverLightsUnmarkedButtonsAndTheBackgroundPutsThemBack) {
  struct Case {
    const char* button;
    bool marked;
    const char* lit;  // picture while the mouse is over it
    const char* after;
  } cases[] = {
      {"picSystem", false, "SYS_ACTV", "SYS_STTC"},
      {"picRegistry", false, "REG_ACTV", "REG_STTC"},
      {"picAdv", false, "ADV_ACTV", "ADV_STTC"},
      {"picOne", false, "ONE_ACTV", "ONE_STTC"},
      {"picOpt", false, "OPT_ACTV", "OPT_STTC"},
      {"picPrivacy", false, "PRIVACY_ACTV", "PRIVACY_STTC"},
      {"picPrivacy", true, "PRIVACY_STTC", "PRIVACY_STTC"},
      {"picOpt", true, "OPT_STTC", "OPT_STTC"},
      // The window buttons are never marked; a border does not stop them.
      {"picMini", false, "MINI_ACTV", "MINI_STTC"},
      {"picClose", true, "CLOSE_ACTV", "CLOSE_STTC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.marked ? " marked" : ""));
    SetUp();
    ui::Control& b = *f->FindControl(c.button);
    for (auto& ctl : f->Controls()) ctl->SetBorderStyle(0);
    b.SetBorderStyle(c.marked ? 1 : 0);
    Move(b);
    EXPECT_EQ(b.Picture(), c.lit);
    EXPECT_TRUE(f->bHoverShown);
    Move(f->lblBorder);
    EXPECT_EQ(b.Picture(), c.after);
    EXPECT_FALSE(f->bHoverShown);
    TearDown();
  }
}

TEST_F(Chrome, ResetReloadsAllEightOnlyAfterAHover) {
  ui::PictureBox* eight[] = {&f->picMini, &f->picClose, &f->picPrivacy, &f->picSystem,
                             &f->picRegistry, &f->picAdv, &f->picOpt, &f->picOne};
  // Without a hover since the last reset the background leaves the pictures alone.
  for (auto* p : eight) p->SetPicture("stale");
  Move(f->lblBorder);
  for (auto* p : eight) EXPECT_EQ(p->Picture(), "stale") << p->Name;

  // A hover over the marked button changes nothing visible but arms the reset.
  Move(f->picPrivacy);
  EXPECT_EQ(f->picPrivacy.Picture(), "stale");
  Move(f->picTitle);  // the title passes its moves on to the background
  const char* plain[] = {"MINI_STTC", "CLOSE_STTC", "PRIVACY_STTC", "SYS_STTC",
                         "REG_STTC",  "ADV_STTC",   "OPT_STTC",     "ONE_STTC"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(eight[i]->Picture(), plain[i]) << eight[i]->Name;
}

TEST_F(Chrome, OnlyTheBackgroundAndTitleResetTheHover) {
  Move(f->picSystem);
  Move(f->lblFrame);
  Move(f->lst);
  Move(f->trvPrivacy);
  EXPECT_EQ(f->picSystem.Picture(), "SYS_ACTV");
  EXPECT_TRUE(f->bHoverShown);
}

TEST_F(Chrome, OnlyTheLeftButtonAloneDragsTheWindow) {
  const std::vector<std::string> drag = {"ReleaseCapture", "SendWindowMessage|16962|161|2|0"};
  struct Case {
    const char* area;
    int button;
    bool drags;
  } cases[] = {
      {"lblBorder", 1, true}, {"picTitle", 1, true}, {"lblFrame", 1, true}, {"lst", 1, true},
      {"lblBorder", 0, false}, {"picTitle", 2, false}, {"lblFrame", 4, false}, {"lst", 3, false},
      {"picTitle", 5, false},
      {"trvPrivacy", 1, true}, {"trvRes", 1, true}, {"trvPrivacy", 0, false}, {"trvRes", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " button " + std::to_string(c.button));
    plat::posix::ClearCallLog();
    Move(*f->FindControl(c.area), c.button);
    EXPECT_EQ(Window(), c.drags ? drag : std::vector<std::string>{});
  }
}

TEST_F(Chrome, HoveringWithTheButtonHeldDoesNotDrag) {
  Move(f->picSystem, 1);
  Move(f->picMini, 1);
  EXPECT_TRUE(Window().empty());
}

TEST_F(Chrome, MinimiseOnALeftClickOnly) {
  for (int button : {2, 4, 3, 1}) {
    f->SetWindowState(ui::kWindowNormal);
    f->picMini.MouseUp(button, 0, 5, 5);
    EXPECT_EQ(f->WindowState(), button == 1 ? 1 : 0) << button;
  }
}

TEST_F(Chrome, ScansWaitForTheBusyPageToLoad) {
  f->mhtmLoaded = false;
  f->webGIF.busy_ = true;
  int loops = 0;
  ui::Headless::doEventsHook = [&] {
    if (++loops == 3) f->webGIF.Complete();
  };
  f->WaitForBusyPage();
  ui::Headless::doEventsHook = nullptr;
  EXPECT_EQ(loops, 3);
  EXPECT_FALSE(f->webGIF.Busy());
  EXPECT_TRUE(f->mhtmLoaded);
}

}  // namespace
