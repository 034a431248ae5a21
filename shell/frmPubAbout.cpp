// The About box: the product's name and version, the maker's notices, Feedback
// (the support mail) and the product's home page.
#include "core/mdlPubSelf.h"
#include "platform/GoOn.h"
#include "platform/Platform.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo {

frmPubAbout::frmPubAbout()
    : ui::Form("frmPubAbout"),
      picLogo(Make<ui::PictureBox>("picLogo")),
      lblProduct(Make<ui::Label>("lblProduct")),
      lblNotice(Make<ui::Label>("lblNotice")),
      lblCopyright(Make<ui::Label>("lblCopyright")),
      sbtMailer(Make<ui::SuperButton>("sbtMailer")),
      sbtWeb(Make<ui::SuperButton>("sbtWeb")),
      sbtClose(Make<ui::SuperButton>("sbtClose")),
      fra(Make<ui::Frame>("fra")) {
  Caption = "About Klarvo";
  // The frame spans the box and is not drawn: the picture at the left, the texts
  // beside it, the buttons along its foot.
  fra.Move(0, 0, 5850, 2655);
  fra.SetVisible(false);
  picLogo.Move(240, 240, 1800, 1800);
  picLogo.SetPicture("ABOUT");
  lblProduct.Move(2280, 300, 3330, 300);
  lblProduct.SetCaption("Klarvo v2.19.630");
  lblProduct.FontBold = true;
  lblProduct.FontSize = 10;
  lblNotice.Move(2280, 780, 3330, 780);
  lblNotice.SetCaption(
      "Finds and removes privacy traces, system junk, invalid registry entries and junk files in the folders you "
      "choose.");
  lblCopyright.Move(2280, 1620, 3330, 420);
  lblCopyright.SetCaption("Copyright (C) The Klarvo team. All rights reserved.");
  sbtMailer.Move(2280, 2145, 1110, 360);
  sbtMailer.SetCaption("Feedback");
  sbtWeb.Move(3465, 2145, 1110, 360);
  sbtWeb.SetCaption("Home Page");
  sbtClose.Move(4650, 2145, 1110, 360);
  sbtClose.SetCaption("Close");
  sbtClose.Click = [this] { sbtClose_Click(); };
  sbtMailer.Click = [this] { sbtMailer_Click(); };
  sbtWeb.Click = [this] { sbtWeb_Click(); };
}

void frmPubAbout::Form_Load() {
  try {
    if (Mod().oUtilityHelper) Mod().oUtilityHelper->LoadFormTexts(*this, plat::ProgramFolder() + "\\tips.dll");
  } catch (...) {
    plat::GoOnRegardless("frmPubAbout.Form_Load: control texts");
  }
  Icon = MainForm().Icon;
  Form_Resize();
  Move((ui::App::ScreenWidthTwips() - Width) / 2, (ui::App::ScreenHeightTwips() - Height) / 2, Width, Height);
}

void frmPubAbout::Form_Resize() {
  // The client area ends exactly at the frame's right and bottom edges, no margin.
  const int height = Height - ScaleHeight() + fra.Top() + fra.Height();
  const int width = Width - ScaleWidth() + fra.Left() + fra.Width();
  if (height != Height || width != Width) Move(Left, Top, width, height);
}

void frmPubAbout::sbtClose_Click() { Unload(); }
void frmPubAbout::sbtMailer_Click() { TypeForm().menhc_Click(); }

void frmPubAbout::sbtWeb_Click() { TypeForm().menhw_Click(); }

}  // namespace kvo
