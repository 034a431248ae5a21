#include <gtest/gtest.h>

#include "core/mdlPubSelf.h"
#include "platform/posix/PosixEnv.h"
#include "shell/frmPubMain.h"

using namespace kvo;

namespace {

struct Layout : ::testing::Test {
  frmPubMain* f = nullptr;
  void SetUp() override {
    plat::posix::ResetEnvironment();
    f = &CreateMainForm();
  }
  void TearDown() override {
    DestroyMainForm();
    ui::App::SetScreen(0, 0);
    Mod().sInterfaceSize.clear();
  }
  void Start(const std::string& size, int screenW, int screenH, int twips = 15) {
    ui::App::SetScreen(screenW, screenH, twips);
    Mod().sInterfaceSize = size;
    f->ChooseSkin();
    f->SetSkinPictures();
    f->LayoutWindow();
    f->LayoutProgressArea();
  }
};

TEST_F(Layout, SkinFollowsTheSettingExactly) {
  struct Case {
    const char* setting;
    int screenPixels, twips;
    bool big;
  } cases[] = {
      {"Auto", 1024, 15, true},   {"Auto", 1023, 15, false}, {"Auto", 1024, 12, true},
      {"Auto", 1023, 12, false},  {"auto", 1920, 15, false}, {"AUTO", 1920, 15, false},
      {"Big", 800, 15, true},     {"big", 1920, 15, false},  {"Small", 1920, 15, false},
      {"", 1920, 15, false},      {" Big", 1920, 15, false}, {"Huge", 1920, 15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.setting + "\" at " + std::to_string(c.screenPixels) + " px");
    f->bBigSkin = !c.big;  // the choice must overwrite whatever was there
    Start(c.setting, c.screenPixels, 768, c.twips);
    EXPECT_EQ(f->bBigSkin, c.big);
    EXPECT_EQ(f->picTitle.Picture(), c.big ? "TITLE_BIG" : "TITLE_SM");
    EXPECT_EQ(f->Width, c.big ? 14895 : 11529);
  }
}

TEST_F(Layout, EveryControlLandsWhereTheSkinPutsIt) {
  constexpr int _ = -1;  // not fixed by the layout
  struct Pos {
    int l, t, w, h;
  };
  struct Row {
    const char* name;
    int index;
    Pos big, small;
  } rows[] = {
      {"picTitle", -1, {0, 0, 14895, 1140}, {0, 0, 11529, 1140}},
      {"lblProdLogo", -1, {90, _, 1110, 1080}, {90, _, 1110, 1080}},
      {"lblCompLogo", -1, {12000, _, 2115, 825}, {8700, _, 2115, 825}},
      {"picMini", -1, {14250, 30, 255, 285}, {10905, 30, 255, 285}},
      {"picClose", -1, {14550, 30, 255, 285}, {11205, 30, 255, 285}},
      {"picHelp", -1, {14175, 465, 240, 240}, {10875, 465, 240, 240}},
      {"picCommend", -1, {14475, 465, 240, 240}, {11175, 465, 240, 240}},
      {"lblVer", -1, {5050, 60, 960, 240}, {5050, 60, 960, 240}},
      {"lblBorder", -1, {0, 0, 14895, 11175}, {0, 0, 11529, 8650}},
      {"picPrivacy", -1, {140, 1230, 1020, 1020}, {140, 1230, 1020, 1020}},
      {"picSystem", -1, {140, 2340, 960, 960}, {140, 2340, 960, 960}},
      {"picRegistry", -1, {140, 3390, 960, 960}, {140, 3390, 960, 960}},
      {"picAdv", -1, {140, 4440, 960, 960}, {140, 4440, 960, 960}},
      {"picOpt", -1, {140, 5490, 960, 960}, {140, 5490, 960, 960}},
      {"picOne", -1, {140, 6540, 960, 960}, {140, 6540, 960, 960}},
      {"trvPrivacy", -1, {1250, 1230, 2860, 6810}, {1250, 1230, 2860, 4150}},
      {"lsvResult", -1, {4200, 1230, 10555, 9415}, {4200, 1230, 7189, 6890}},
      {"sbtToolbar", 0, {9805, 10735, 1035, 300}, {6439, 8210, 1035, 300}},
      {"sbtToolbar", 1, {10930, 10735, 825, 300}, {7564, 8210, 825, 300}},
      {"sbtToolbar", 2, {11845, 10735, 1365, 300}, {8479, 8210, 1365, 300}},
      {"sbtToolbar", 3, {13300, 10735, 1365, 300}, {9934, 8210, 1365, 300}},
      {"cbxAll", -1, {4298, 1310, 240, 195}, {4298, 1310, 240, 195}},
      {"lblFrame", -1, {1250, 8130, 2860, 2905}, {1250, 5470, 2860, 3040}},
      {"sbtScan", -1, {1340, 8220, 855, 405}, {1340, 5560, 855, 405}},
      {"sbtCancel", -1, {1340, 8220, 855, 405}, {1340, 5560, 855, 405}},
      {"sbtClean", -1, {2285, 8220, 855, 405}, {2285, 5560, 855, 405}},
      {"sbtRepair", -1, {2285, 8220, 855, 405}, {2285, 5560, 855, 405}},
      {"webGIF", -1, {3300, 8170, 700, 700}, {3300, 5510, 700, 700}},
      {"lblTimeP", -1, {1340, 8715, 720, 195}, {1340, 6055, 720, 195}},
      {"lblTime", -1, {2150, 8715, 885, 195}, {2150, 6055, 885, 195}},
      {"lblSum", -1, {1340, 9000, 1950, 195}, {1340, 6340, 1950, 195}},
      {"lblProgMO", -1, {1340, 9285, 2680, 300}, {1340, 6625, 2680, 300}},
      {"lblProgMI", -1, {1340, 9285, 0, 300}, {1340, 6625, 0, 300}},
      {"lblProgS", -1, {1340, 9675, 2680, 1270}, {1340, 7015, 2680, 1405}},
      {"lblOpt", -1, {1340, 10750, 825, 195}, {1340, 8225, 825, 195}},
      {"lblOptPrompt", -1, {2255, 10750, 1725, 195}, {2255, 8225, 1725, 195}},
  };
  for (bool big : {true, false}) {
    SetUp();
    Start(big ? "Big" : "Small", 1280, 1024);
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(big ? "big " : "small ") + r.name + (r.index >= 0 ? std::to_string(r.index) : ""));
      const ui::Control* c = f->FindControl(r.name, r.index);
      ASSERT_NE(c, nullptr);
      const Pos& p = big ? r.big : r.small;
      if (p.l != _) {
        EXPECT_EQ(c->Left(), p.l);
      }
      if (p.t != _) {
        EXPECT_EQ(c->Top(), p.t);
      }
      EXPECT_EQ(c->Width(), p.w);
      EXPECT_EQ(c->Height(), p.h);
    }
    // The stand-ins wait hidden under the buttons they replace.
    EXPECT_FALSE(f->sbtCancel.Visible());
    EXPECT_FALSE(f->sbtRepair.Visible());
    EXPECT_TRUE(f->sbtScan.Visible());
    // Big: at the top, centred; small: centred, then 200 higher (1280 x 1024 screen).
    EXPECT_EQ(f->Left, big ? (19200 - 14895) / 2 : (19200 - 11529) / 2);
    EXPECT_EQ(f->Top, big ? 100 : (15360 - 8650) / 2 - 200);
    // The result toolbar ends 140 above the window's bottom in both skins.
    EXPECT_EQ(f->Height - (f->sbtToolbar[3]->Top() + f->sbtToolbar[3]->Height()), 140);
    EXPECT_EQ(f->Width - (f->lsvResult.Left() + f->lsvResult.Width()), 140);
    TearDown();
  }
}

TEST_F(Layout, PagePicturesStartPlain) {
  Start("Big", 1280, 1024);
  const char* expected[][2] = {{"picPrivacy", "PRIVACY_STTC"}, {"picSystem", "SYS_STTC"}, {"picRegistry", "REG_STTC"},
                               {"picAdv", "ADV_STTC"},         {"picOpt", "OPT_STTC"},    {"picOne", "ONE_STTC"}};
  for (auto& e : expected) EXPECT_EQ(f->FindControl(e[0])->Picture(), e[1]) << e[0];
}

TEST_F(Layout, TreesTakeTheResultListsColours) {
  ui::TreeNode* group = f->trvPrivacy.Add("", "ie", "Internet Explorer");
  ui::TreeNode* leaf = f->trvPrivacy.Add("ie", "ietif", "Temporary Internet Files");
  f->lsvResult.ListBackColor = 0x00ABCDEFu;
  f->lsvResult.ListForeColor = 0x00123456u;
  f->ApplyColours();
  for (ui::TreeNode* n : {group, leaf}) {
    EXPECT_EQ(n->BackColor, 0x00ABCDEFu) << n->Key;
    EXPECT_EQ(n->ForeColor, 0x00123456u) << n->Key;
  }
  EXPECT_EQ(f->trvPrivacy.TreeBackColor, 0x00ABCDEFu);
  EXPECT_EQ(f->trvRes.TreeBackColor, 0x00ABCDEFu);
}

}  // namespace
