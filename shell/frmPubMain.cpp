#include "shell/frmPubMain.h"

#include "shell/OtherForms.h"

#include <initializer_list>
#include <memory>

namespace kvo {

namespace {
std::unique_ptr<frmPubMain> gMain;

// The options link: a light blue (red 190, green 225, blue 255), standing out from
// the window's blue about as far as an amber accent would (white stands out more,
// but would not read as a link).
constexpr std::uint32_t kLinkBlue = 0x00FFE1BEu;

template <class T>
T& Sized(T& c, int w, int h) {
  c.Move(0, 0, w, h);
  return c;
}
}  // namespace

frmPubMain::frmPubMain()
    : ui::Form("frmPubMain"),
      lblBorder(Make<ui::Label>("lblBorder")),
      picTitle(Make<ui::PictureBox>("picTitle")),
      lblProdLogo(Sized(Make<ui::Label>("lblProdLogo"), 1110, 1080)),
      lblCompLogo(Sized(Make<ui::Label>("lblCompLogo"), 2115, 825)),
      picMini(Sized(Make<ui::PictureBox>("picMini"), 255, 285)),
      picClose(Sized(Make<ui::PictureBox>("picClose"), 255, 285)),
      picHelp(Sized(Make<ui::PictureBox>("picHelp"), 240, 240)),
      picCommend(Sized(Make<ui::PictureBox>("picCommend"), 240, 240)),
      lblVer(Sized(Make<ui::Label>("lblVer"), 960, 240)),
      picPrivacy(Sized(Make<ui::PictureBox>("picPrivacy"), 1020, 1020)),
      picSystem(Sized(Make<ui::PictureBox>("picSystem"), 960, 960)),
      picRegistry(Sized(Make<ui::PictureBox>("picRegistry"), 960, 960)),
      picAdv(Sized(Make<ui::PictureBox>("picAdv"), 960, 960)),
      picOpt(Sized(Make<ui::PictureBox>("picOpt"), 960, 960)),
      picOne(Sized(Make<ui::PictureBox>("picOne"), 960, 960)),
      trvPrivacy(Make<ui::TreeView>("trvPrivacy")),
      lst(Make<ui::ListBox>("lst")),
      trvRes(Make<ui::TreeView>("trvRes")),
      lsvResult(Make<ui::ListView>("lsvResult")),
      sbtToolbar{&Sized(Make<ui::SuperButton>("sbtToolbar", 0), 1035, 300),
                 &Sized(Make<ui::SuperButton>("sbtToolbar", 1), 825, 300),
                 &Sized(Make<ui::SuperButton>("sbtToolbar", 2), 1365, 300),
                 &Sized(Make<ui::SuperButton>("sbtToolbar", 3), 1365, 300)},
      cbxAll(Sized(Make<ui::CheckBox>("cbxAll"), 240, 195)),
      lblFrame(Make<ui::Label>("lblFrame")),
      sbtScan(Sized(Make<ui::SuperButton>("sbtScan"), 855, 405)),
      sbtCancel(Sized(Make<ui::SuperButton>("sbtCancel"), 855, 405)),
      sbtClean(Sized(Make<ui::SuperButton>("sbtClean"), 855, 405)),
      sbtRepair(Sized(Make<ui::SuperButton>("sbtRepair"), 855, 405)),
      webGIF(Sized(Make<ui::BusyPage>("webGIF"), 700, 700)),
      lblTimeP(Sized(Make<ui::Label>("lblTimeP"), 720, 195)),
      lblTime(Sized(Make<ui::Label>("lblTime"), 885, 195)),
      lblSum(Sized(Make<ui::Label>("lblSum"), 1950, 195)),
      lblProgMO(Make<ui::Label>("lblProgMO")),
      lblProgMI(Make<ui::Label>("lblProgMI")),
      lblProgS(Make<ui::Label>("lblProgS")),
      lblOpt(Sized(Make<ui::Label>("lblOpt"), 825, 195)),
      lblOptPrompt(Sized(Make<ui::Label>("lblOptPrompt"), 1725, 195)),
      lblDesc(Make<ui::Label>("lblDesc")),
      flb(Make<ui::FileListBox>("flb")),
      timLoader(Make<ui::Timer>("timLoader")) {
  Caption = "Klarvo";
  Icon = "APPICON";
  Borderless = true;
  BackColor = 0x00BE7642u;
  picPrivacy.SetBorderStyle(ui::kBorderFixedSingle);  // the Privacy page is current at start
  lblVer.SetCaption("v2.19.630");
  sbtToolbar[0]->SetCaption("Execute");
  sbtToolbar[1]->SetCaption("Open");
  sbtToolbar[2]->SetCaption("Properties...");
  sbtToolbar[3]->SetCaption("Invert Check");
  sbtScan.SetCaption("Scan");
  sbtCancel.SetCaption("Cancel");
  sbtClean.SetCaption("Clean");
  sbtRepair.SetCaption("Repair");
  lblTimeP.SetCaption("Expended");
  // The labels' own texts, so the window reads the same without tips.dll.
  lblProgS.SetCaption("Please click <Scan> or press <F3> to start current cleaning job.");
  lblOpt.SetCaption("Click here");
  lblOptPrompt.SetCaption("to set related option(s).");
  picMini.SetPicture("MINI_STTC");  // design-time pictures
  picClose.SetPicture("CLOSE_STTC");
  picHelp.SetPicture("HELP_PIC");
  picCommend.SetPicture("COMMEND_PIC");
  lblCompLogo.SetTop(150);  // over the maker's mark in the title picture
  // The skin's colours: the buttons' background is the window's; text on the
  // window is light, the options link a light blue that reads on the window's blue.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&picTitle, &picMini, &picClose, &picHelp, &picCommend,
                                                           &picPrivacy, &picSystem, &picRegistry, &picAdv, &picOpt,
                                                           &picOne})
    c->SetBackColor(0x00BE7642u);
  cbxAll.SetBackColor(0x00FFFFFFu);  // it sits on the result list's header
  cbxAll.SetForeColor(0x00FFFFFFu);
  for (ui::Label* l : {&lblVer, &lblTimeP, &lblTime, &lblSum, &lblProgS, &lblOptPrompt, &lblDesc})
    l->SetForeColor(0x00FFFFFFu);
  lblOpt.SetForeColor(kLinkBlue);
  // The times and sums take the width their texts need; so does the word before the
  // time, whose design width is too narrow for it in some fonts.
  lblTimeP.AutoSize = true;
  lblTime.AutoSize = true;
  lblSum.AutoSize = true;
  lblProgS.ShrinkToFit = true;  // the longest descriptions need a point less in its box
  lblOpt.AutoSize = true;  // the link and its prompt too, so neither wraps onto a hidden line
  lblOptPrompt.AutoSize = true;
  lblOpt.FontUnderline = true;
  lblOpt.MousePointer = ui::kPointerCustom;
  lblCompLogo.MousePointer = ui::kPointerCustom;  // the logos are links
  lblProdLogo.MousePointer = ui::kPointerCustom;
  lblProgMO.BackStyleOpaque = true;  // the bar's track and its growing part
  lblProgMO.SetBackColor(0x008A521Fu);
  lblProgMI.BackStyleOpaque = true;
  lblProgMI.SetBackColor(0x007AE2FFu);
  lsvResult.ListBackColor = 0x00F9F2EDu;  // the trees copy these two
  lsvResult.ListForeColor = 0x0079420Eu;
  lsvResult.Columns = {{"      Type", 2000}, {"Name", 2000}, {"Size (KB)", 1000}, {"Location", 5600}, {"", 0}};
  lst.SetVisible(false);
  trvRes.SetVisible(false);
  // Node images 1 drive, 2 folder, 3 open folder, 4 computer.
  trvRes.ImageList = {"TRV_DRIVE", "TRV_FOLDER", "TRV_FOLDER_OPEN", "TRV_COMPUTER"};
  flb.SetVisible(false);
  timLoader.SetVisible(false);
  webGIF.SetVisible(false);
  sbtCancel.SetVisible(false);  // shown only while a scan runs
  lblOpt.SetVisible(false);
  lblOptPrompt.SetVisible(false);

  // Event wiring: the handlers of the areas that own them.
  auto mouse = [this](void (frmPubMain::*h)(int, int, int, int)) {
    return [this, h](int b, int s, int x, int y) { (this->*h)(b, s, x, y); };
  };
  picPrivacy.MouseUp = mouse(&frmPubMain::picPrivacy_MouseUp);
  picSystem.MouseUp = mouse(&frmPubMain::picSystem_MouseUp);
  picRegistry.MouseUp = mouse(&frmPubMain::picRegistry_MouseUp);
  picAdv.MouseUp = mouse(&frmPubMain::picAdv_MouseUp);
  picOpt.MouseUp = mouse(&frmPubMain::picOpt_MouseUp);
  picOne.MouseUp = mouse(&frmPubMain::picOne_MouseUp);
  picMini.MouseUp = mouse(&frmPubMain::picMini_MouseUp);
  picClose.MouseUp = mouse(&frmPubMain::picClose_MouseUp);
  lblCompLogo.MouseUp = mouse(&frmPubMain::lblCompLogo_MouseUp);
  lblProdLogo.MouseUp = mouse(&frmPubMain::lblProdLogo_MouseUp);
  picHelp.Click = [this] { picHelp_Click(); };
  picCommend.Click = [this] { picCommend_Click(); };
  picTitle.MouseMove = mouse(&frmPubMain::picTitle_MouseMove);
  lblBorder.MouseMove = mouse(&frmPubMain::lblBorder_MouseMove);
  lblFrame.MouseMove = mouse(&frmPubMain::lblFrame_MouseMove);
  lst.MouseMove = mouse(&frmPubMain::lst_MouseMove);
  trvPrivacy.MouseMove = mouse(&frmPubMain::trvPrivacy_MouseMove);
  trvRes.MouseMove = mouse(&frmPubMain::trvRes_MouseMove);
  picPrivacy.MouseMove = mouse(&frmPubMain::picPrivacy_MouseMove);
  picSystem.MouseMove = mouse(&frmPubMain::picSystem_MouseMove);
  picRegistry.MouseMove = mouse(&frmPubMain::picRegistry_MouseMove);
  picAdv.MouseMove = mouse(&frmPubMain::picAdv_MouseMove);
  picOpt.MouseMove = mouse(&frmPubMain::picOpt_MouseMove);
  picOne.MouseMove = mouse(&frmPubMain::picOne_MouseMove);
  picMini.MouseMove = mouse(&frmPubMain::picMini_MouseMove);
  picClose.MouseMove = mouse(&frmPubMain::picClose_MouseMove);
  lsvResult.MouseUp = mouse(&frmPubMain::lsvResult_MouseUp);
  lsvResult.ColumnClick = [this](int c) { lsvResult_ColumnClick(c); };
  cbxAll.Click = [this] { cbxAll_Click(); };
  sbtScan.Click = [this] { sbtScan_Click(); };
  sbtCancel.Click = [this] { sbtCancel_Click(); };
  sbtClean.Click = [this] { sbtClean_Click(); };
  sbtRepair.Click = [this] { sbtRepair_Click(); };
  for (int i = 0; i < 4; ++i) sbtToolbar[i]->Click = [this, i] { sbtToolbar_Click(i); };
  lst.ItemCheck = [this](int item) { lst_ItemCheck(item); };
  lst.ClickItem = [this] { lst_Click(); };
  lblOpt.Click = [this] { lblOpt_Click(); };
  trvPrivacy.NodeCheck = [this](ui::TreeNode* n) { trvPrivacy_NodeCheck(n); };
  trvPrivacy.NodeClick = [this](ui::TreeNode* n) { trvPrivacy_NodeClick(n); };
  trvRes.NodeCheck = [this](ui::TreeNode* n) { trvRes_NodeCheck(n); };
  trvRes.NodeClick = [this](ui::TreeNode* n) { trvRes_NodeClick(n); };
  timLoader.Tick = [this] { timLoader_Timer(); };
  webGIF.DocumentComplete = [this] { webGIF_DocumentComplete(); };
  // The result pop-up menu (held by the type editor) runs the result commands.
  TypeForm().ResultCommand = [](int index) { MainForm().sbtToolbar_Click(index); };

  engineView_ = MakeEngineView(*this);
  SetView(engineView_.get());
}

frmPubMain::~frmPubMain() {
  if (&View() == engineView_.get()) SetView(nullptr);
}

frmPubMain& MainForm() { return gMain ? *gMain : CreateMainForm(); }
frmPubMain& CreateMainForm() {
  gMain = std::make_unique<frmPubMain>();
  return *gMain;
}
void DestroyMainForm() { gMain.reset(); }

}  // namespace kvo
