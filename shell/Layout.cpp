// Skin choice, the skin's pictures, the main window's layout and its colours.
// Every position is in twips and follows from the neighbours, mostly 90 apart.
#include "core/mdlPubSelf.h"
#include "platform/HelperLib.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {
constexpr int kGap = 90;

// The shared helper when start-up has made it; the helper keeps no state of its
// own, so a local one does the same work before that (tests, early failures).
SystemHelper& Helper() {
  static SystemHelper local;
  return Mod().oSystemHelper ? *Mod().oSystemHelper : local;
}

void Below(ui::Control& c, const ui::Control& above) { c.Move(above.Left(), above.Top() + above.Height() + kGap); }
void RightOf(ui::Control& c, const ui::Control& left) { c.Move(left.Left() + left.Width() + kGap, left.Top()); }
}  // namespace

void frmPubMain::ChooseSkin() {
  const std::string& size = Mod().sInterfaceSize;  // exact, case-sensitive
  if (size == "Auto") {
    const int twipsPerPixel = ui::App::TwipsPerPixelX();
    bBigSkin = twipsPerPixel > 0 && ui::App::ScreenWidthTwips() / twipsPerPixel > 1023;
  } else {
    bBigSkin = size == "Big";
  }
}

void frmPubMain::SetSkinPictures() {
  picTitle.SetPicture(bBigSkin ? "TITLE_BIG" : "TITLE_SM");
  picPrivacy.SetPicture("PRIVACY_STTC");
  picSystem.SetPicture("SYS_STTC");
  picRegistry.SetPicture("REG_STTC");
  picAdv.SetPicture("ADV_STTC");
  picOpt.SetPicture("OPT_STTC");
  picOne.SetPicture("ONE_STTC");
}

void frmPubMain::LayoutWindow() {
  lblProdLogo.SetLeft(90);

  const int screenW = ui::App::ScreenWidthTwips();
  const int screenH = ui::App::ScreenHeightTwips();
  if (bBigSkin) {
    lblCompLogo.SetLeft(12000);
    picMini.Move(14250, 30);
    picClose.Move(14550, 30);
    const int w = 14895, h = 11175;
    Move((screenW - w) / 2, 100, w, h);
  } else {
    lblCompLogo.SetLeft(8700);
    picMini.Move(10905, 30);
    picClose.Move(11205, 30);
    const int w = 11529, h = 8650;
    Move((screenW - w) / 2, (screenH - h) / 2 - 200, w, h);
  }

  picTitle.Move(0, 0, Width, 1140);
  picHelp.Move(lblCompLogo.Left() + lblCompLogo.Width() + 60, picMini.Top() + picMini.Height() + 150);
  picCommend.Move(picHelp.Left() + picHelp.Width() + 60, picHelp.Top());
  lblVer.Move(5050, 60);
  lblBorder.Move(0, 0, Width, Height);

  // The page buttons stand in one column; the marked one is a little larger.
  picPrivacy.Move(140, 1230);
  ui::PictureBox* column[] = {&picPrivacy, &picSystem, &picRegistry, &picAdv, &picOpt, &picOne};
  for (int i = 1; i < 6; ++i) Below(*column[i], *column[i - 1]);

  trvPrivacy.Move(picPrivacy.Left() + picPrivacy.Width() + kGap, picPrivacy.Top(), 2860, bBigSkin ? 6810 : 4150);
  // The list's right edge keeps the same 140 from the window's edge as the buttons' left.
  lsvResult.Move(trvPrivacy.Left() + trvPrivacy.Width() + kGap, trvPrivacy.Top(),
                 Width - 2 * picPrivacy.Left() - 2 * kGap - picPrivacy.Width() - trvPrivacy.Width(),
                 Height - picPrivacy.Top() - 140 - kGap - 300);

  // The result toolbar: right-aligned under the list, right to left.
  ui::SuperButton& last = *sbtToolbar[3];
  last.Move(lsvResult.Left() + lsvResult.Width() - last.Width() - kGap, lsvResult.Top() + lsvResult.Height() + kGap);
  for (int i = 2; i >= 0; --i) {
    ui::SuperButton& b = *sbtToolbar[i];
    b.Move(sbtToolbar[i + 1]->Left() - kGap - b.Width(), last.Top());
  }

  // Over the first column header, whose caption starts with blanks for it.
  cbxAll.Move(lsvResult.Left() + 98, lsvResult.Top() + 80);

  // The frame's bottom lines up with the result toolbar's.
  lblFrame.Move(trvPrivacy.Left(), trvPrivacy.Top() + trvPrivacy.Height() + kGap, trvPrivacy.Width(),
                lsvResult.Height() + sbtToolbar[0]->Height() - trvPrivacy.Height());

  sbtScan.Move(lblFrame.Left() + kGap, lblFrame.Top() + kGap);
  sbtCancel.Move(sbtScan.Left(), sbtScan.Top());
  sbtCancel.SetVisible(false);
  RightOf(sbtClean, sbtScan);
  sbtRepair.Move(sbtClean.Left(), sbtClean.Top());
  sbtRepair.SetVisible(false);

  webGIF.Move(3300, sbtScan.Top() - 50, 700, 700);
}

void frmPubMain::LayoutProgressArea() {
  lblTimeP.Move(sbtScan.Left(), sbtScan.Top() + sbtScan.Height() + kGap);
  RightOf(lblTime, lblTimeP);
  Below(lblSum, lblTimeP);
  lblProgMO.Move(lblSum.Left(), lblSum.Top() + lblSum.Height() + kGap, lblFrame.Width() - 2 * kGap, 300);
  lblProgMI.Move(lblProgMO.Left(), lblProgMO.Top(), 0, 300);
  lblProgS.Move(lblProgMO.Left(), lblProgMO.Top() + 390);
  lblProgS.SetWidth(lblProgMO.Width());
  lblProgS.SetHeight(lblFrame.Height() - (lblProgS.Top() - lblFrame.Top()) - kGap);
  lblOpt.Move(lblProgMO.Left(), lblFrame.Top() + lblFrame.Height() - kGap - 195);
  RightOf(lblOptPrompt, lblOpt);
}

void frmPubMain::ApplyColours() {
  SystemHelper& helper = Helper();
  const std::uint32_t back = lsvResult.ListBackColor;
  const std::uint32_t fore = lsvResult.ListForeColor;

  trvPrivacy.TreeBackColor = back;
  helper.SetTreeBackColor(trvPrivacy.hWnd(), back);
  for (ui::TreeNode* node : trvPrivacy.AllNodes()) trvPrivacy.SetNodeColours(node, back, fore);

  trvRes.TreeBackColor = back;
  helper.SetTreeBackColor(trvRes.hWnd(), back);

  helper.SetListColors(lsvResult.hWnd(), -1, BackColor, 0xFFFFFFu);
}

}  // namespace kvo
