// The Options dialog's controls, their design places (twips) and colours, and the
// wiring of their events to the handlers.
#include "options/frmPubOptions.h"

#include <initializer_list>

namespace kvo {

namespace {

constexpr std::uint32_t kDialogBack = 0x00BE7642u;
constexpr std::uint32_t kListBack = 0x00F9F2EDu;
constexpr std::uint32_t kListText = 0x0079420Eu;
constexpr std::uint32_t kWhite = 0x00FFFFFFu;

template <class T>
T& Placed(T& c, ui::Control* frame, int l, int t, int w, int h, const std::string& caption = "") {
  c.Move(l, t, w, h);
  if (frame) c.SetContainer(frame);
  if (!caption.empty()) c.SetCaption(caption);
  return c;
}

// A label of the dialog: light text on the dialog's colour, "&" marks its access key.
ui::Label& Note(ui::Label& l) {
  l.SetForeColor(kWhite);
  l.UseMnemonic = true;
  return l;
}

}  // namespace

frmPubOptions::frmPubOptions()
    : ui::Form("frmPubOptions"),
      trv(Placed(Make<ui::TreeView>("trv"), nullptr, 90, 90, 2310, 5985)),
      picBig(Placed(Make<ui::PictureBox>("picBig"), nullptr, 2490, 90, 480, 480)),
      lblOpt(Note(Placed(Make<ui::Label>("lblOpt"), nullptr, 3060, 90, 6030, 255))),
      lblRemark(Note(Placed(Make<ui::Label>("lblRemark"), nullptr, 3060, 360, 6030, 600, "Option Remark."))),
      lblFrame(Placed(Make<ui::Label>("lblFrame"), nullptr, 90, 90, 9000, 5985)),
      fraOC(Placed(Make<ui::Frame>("fraOC"), nullptr, 0, 1035, 6600, 4560)),
      trvOC(Placed(Make<ui::TreeView>("trvOC"), &fraOC, 0, 0, 6600, 4560)),
      fraJF(Placed(Make<ui::Frame>("fraJF"), nullptr, 0, 1035, 6600, 4560)),
      lsvJF(Placed(Make<ui::ListView>("lsvJF"), &fraJF, 0, 0, 6600, 4095)),
      sbtJF{&Placed(Make<ui::SuperButton>("sbtJF", 0), &fraJF, 0, 4185, 1110, 375, "&Add"),
            &Placed(Make<ui::SuperButton>("sbtJF", 1), &fraJF, 1200, 4185, 1110, 375, "&Edit"),
            &Placed(Make<ui::SuperButton>("sbtJF", 2), &fraJF, 2400, 4185, 1110, 375, "&Delete"),
            &Placed(Make<ui::SuperButton>("sbtJF", 3), &fraJF, 5490, 4185, 1110, 375, "Check A&ll")},
      fraDF(Placed(Make<ui::Frame>("fraDF"), nullptr, 0, 1035, 6600, 4560)),
      fraDFRule(Placed(Make<ui::Frame>("fraDFRule"), &fraDF, 0, 0, 6600, 720, "Duplicate Rule")),
      fraDFScope(Placed(Make<ui::Frame>("fraDFScope"), &fraDF, 0, 810, 6600, 3750, "Scanning Scope")),
      cbxDF{&Placed(Make<ui::CheckBox>("cbxDF", 0), &fraDFRule, 150, 330, 1700, 255, "Equal Name"),
            &Placed(Make<ui::CheckBox>("cbxDF", 1), &fraDFRule, 2000, 330, 1800, 255, "Equal &Size"),
            &Placed(Make<ui::CheckBox>("cbxDF", 2), &fraDFRule, 3950, 330, 2150, 255, "Equal Modified &Time"),
            &Placed(Make<ui::CheckBox>("cbxDF", 3), &fraDFScope, 150, 3300, 3030, 255,
                    "File Size Must Be &Greater Than ")},
      optDF{&Placed(Make<ui::OptionButton>("optDF", 0), &fraDFScope, 150, 300, 3000, 255, "&All Files"),
            &Placed(Make<ui::OptionButton>("optDF", 1), &fraDFScope, 150, 600, 4000, 255,
                    "&Only The Following Common Files")},
      lstDF(Placed(Make<ui::ListBox>("lstDF"), &fraDFScope, 420, 930, 4300, 2220)),
      sbtDF{&Placed(Make<ui::SuperButton>("sbtDF", 0), &fraDFScope, 4830, 930, 375, 375),
            &Placed(Make<ui::SuperButton>("sbtDF", 1), &fraDFScope, 4830, 1395, 375, 375)},
      txtDFSS(Placed(Make<ui::TextBox>("txtDFSS"), &fraDFScope, 3210, 3260, 800, 315)),
      lblDFKB(Note(Placed(Make<ui::Label>("lblDFKB"), &fraDFScope, 4080, 3300, 450, 255, "&KB"))),
      fraCM(Placed(Make<ui::Frame>("fraCM"), nullptr, 0, 1035, 6600, 4560)),
      optCM{&Placed(Make<ui::OptionButton>("optCM", 0), &fraCM, 150, 150, 4500, 255, "&Permanently Delete"),
            &Placed(Make<ui::OptionButton>("optCM", 1), &fraCM, 150, 510, 4500, 255, "&Remove to Recycle Bin"),
            &Placed(Make<ui::OptionButton>("optCM", 2), &fraCM, 150, 870, 4500, 255,
                    "&Move to The Following Folder")},
      txtDF(Placed(Make<ui::TextBox>("txtDF"), &fraCM, 450, 1230, 5400, 315)),
      sbtCM(Placed(Make<ui::SuperButton>("sbtCM"), &fraCM, 5940, 1200, 375, 375)),
      fraOO(Placed(Make<ui::Frame>("fraOO"), nullptr, 0, 1035, 6600, 4560)),
      fraOOSize(Placed(Make<ui::Frame>("fraOOSize"), &fraOO, 0, 0, 6600, 1500, "Interface Size")),
      fraOODays(Placed(Make<ui::Frame>("fraOODays"), &fraOO, 0, 1575, 6600, 1020,
                       "'Last Accessed ? Days Before' Scanning Options")),
      fraOOExcept(Placed(Make<ui::Frame>("fraOOExcept"), &fraOO, 0, 2670, 6600, 1890,
                         "Exception Folder(s) (include sub folder(s)) for 'Advanced' Clean")),
      optOO{&Placed(Make<ui::OptionButton>("optOO", 0), &fraOOSize, 150, 270, 1050, 255, "&Auto"),
            &Placed(Make<ui::OptionButton>("optOO", 1), &fraOOSize, 150, 555, 1050, 255, "&Big"),
            &Placed(Make<ui::OptionButton>("optOO", 2), &fraOOSize, 150, 840, 1050, 255, "&Small")},
      lblOOSize{&Note(Placed(Make<ui::Label>("lblOOSize", 0), &fraOOSize, 1290, 300, 5200, 240,
                             "The main interface size is bases on the screen resolution.")),
                &Note(Placed(Make<ui::Label>("lblOOSize", 1), &fraOOSize, 1290, 585, 5200, 240,
                             "Applies to 1024 * 768+ screen resolution.")),
                &Note(Placed(Make<ui::Label>("lblOOSize", 2), &fraOOSize, 1290, 870, 5200, 240,
                             "Applies to 800 * 600+ screen resolution.")),
                &Note(Placed(Make<ui::Label>("lblOOSize", 3), &fraOOSize, 150, 1170, 5900, 240,
                             "Note: this option will be effective at next startup."))},
      txtOO{&Placed(Make<ui::TextBox>("txtOO", 0), &fraOODays, 5880, 270, 600, 315),
            &Placed(Make<ui::TextBox>("txtOO", 1), &fraOODays, 5880, 630, 600, 315)},
      lblOODays{&Note(Placed(Make<ui::Label>("lblOODays", 0), &fraOODays, 150, 310, 5700, 240,
                             "For 'Advanced -> &Last Accessed ? Days Before' Cleaning Function")),
                &Note(Placed(Make<ui::Label>("lblOODays", 1), &fraOODays, 150, 670, 5700, 240,
                             "For 'System -> &Old Prefetch data' Cleaning Function"))},
      lsvOO(Placed(Make<ui::ListView>("lsvOO"), &fraOOExcept, 150, 270, 5830, 1500)),
      sbtOO{&Placed(Make<ui::SuperButton>("sbtOO", 0), &fraOOExcept, 6080, 270, 375, 375),
            &Placed(Make<ui::SuperButton>("sbtOO", 1), &fraOOExcept, 6080, 735, 375, 375)},
      sbtSave(Placed(Make<ui::SuperButton>("sbtSave"), nullptr, 5310, 5700, 1200, 375, "&Save")),
      sbtRecommend(Placed(Make<ui::SuperButton>("sbtRecommend"), nullptr, 6600, 5700, 1200, 375, "&Recommend")),
      sbtClose(Placed(Make<ui::SuperButton>("sbtClose"), nullptr, 7890, 5700, 1200, 375, "&Close")) {
  Caption = "Klarvo Options";
  BackColor = kDialogBack;
  Width = 9300;  // design size; Form_Resize fits it to the content
  Height = 6700;
  lblOpt.FontBold = true;
  lblOpt.FontSize = 10;
  lblOpt.UseMnemonic = false;
  lblRemark.UseMnemonic = false;
  lblFrame.SetVisible(false);
  picBig.SetBackColor(kDialogBack);

  // Pages lie hidden until one is chosen; they are holders without a border.
  for (ui::Frame* page : {&fraOC, &fraJF, &fraDF, &fraCM, &fraOO}) {
    page->SetBorderStyle(ui::kBorderNone);
    page->SetVisible(false);
  }
  for (ui::Frame* f : {&fraOC, &fraJF, &fraDF, &fraCM, &fraOO, &fraDFRule, &fraDFScope, &fraOOSize, &fraOODays,
                       &fraOOExcept}) {
    f->SetBackColor(kDialogBack);
    f->SetForeColor(kWhite);
  }
  for (ui::Control* c : std::initializer_list<ui::Control*>{cbxDF[0], cbxDF[1], cbxDF[2], cbxDF[3], optDF[0],
                                                           optDF[1], optCM[0], optCM[1], optCM[2], optOO[0],
                                                           optOO[1], optOO[2]}) {
    c->SetBackColor(kDialogBack);
    c->SetForeColor(kWhite);
  }
  for (ui::Control* c : std::initializer_list<ui::Control*>{&txtDFSS, &txtDF, txtOO[0], txtOO[1], &lstDF}) {
    c->SetBackColor(kListBack);
    c->SetForeColor(kListText);
  }
  for (ui::ListView* l : {&lsvJF, &lsvOO}) {
    l->ListBackColor = kListBack;
    l->ListForeColor = kListText;
  }
  // An equal name is always required.
  cbxDF[0]->SetValue(1);
  cbxDF[0]->SetEnabled(false);

  // The node images of both trees (the image list igl).
  const std::vector<std::string> igl = {"OPT_ONE16",     "OPT_JUNK16", "OPT_DUP16", "OPT_DEL16",
                                        "OPT_OPT16",     "OPT_PRIVACY16", "OPT_IE16", "OPT_WE16",
                                        "OPT_SYS16",     "OPT_REG16",  "OPT_REGKEY16"};
  trv.ImageList = igl;
  trvOC.ImageList = igl;
  trv.Checkboxes = false;
  trv.LinesAtRoot = false;  // five pages, no levels

  lsvJF.Columns = {{"Description", 3900}, {"Pattern", 2350}};
  lsvOO.Columns = {{"Folder", 3300}, {"Description", 2200}};
  lsvOO.Checkboxes = false;
  lstDF.Checkboxes = false;
  lstDF.MultiSelect = true;
  lstDF.Sorted = true;
  txtDFSS.MaxLength = 5;
  txtOO[0]->MaxLength = 3;
  txtOO[1]->MaxLength = 3;
  sbtDF[0]->SetPicture("OPT_ADD16");
  sbtDF[1]->SetPicture("OPT_REMOVE16");
  sbtOO[0]->SetPicture("OPT_ADD16");
  sbtOO[1]->SetPicture("OPT_REMOVE16");
  sbtCM.SetPicture("OPT_BROWSE16");

  // Events.
  trv.NodeClick = [this](ui::TreeNode* n) { trv_NodeClick(n); };
  trvOC.NodeCheck = [this](ui::TreeNode* n) { trvOC_NodeCheck(n); };
  sbtClose.Click = [this] { sbtClose_Click(); };
  sbtSave.Click = [this] { sbtSave_Click(); };
  sbtRecommend.Click = [this] { sbtRecommend_Click(); };
  for (int i = 0; i < 4; ++i) sbtJF[i]->Click = [this, i] { sbtJF_Click(i); };
  lsvJF.ItemClick = [this](int row) { lsvJF_ItemClick(row); };
  lsvJF.SelectionChange = [this] { lsvJF_SelectionChange(); };
  lsvJF.DblClick = [this] { lsvJF_DblClick(); };
  lsvJF.KeyDown = [this](int key, int shift) { lsvJF_KeyDown(key, shift); };
  lsvJF.ColumnClick = [this](int column) { lsvJF_ColumnClick(column); };
  for (int i = 0; i < 4; ++i) cbxDF[i]->Click = [this, i] { cbxDF_Click(i); };
  for (int i = 0; i < 2; ++i) optDF[i]->Click = [this, i] { optDF_Click(i); };
  lstDF.KeyUp = [this](int key, int shift) { lstDF_KeyUp(key, shift); };
  for (int i = 0; i < 2; ++i) sbtDF[i]->Click = [this, i] { sbtDF_Click(i); };
  txtDFSS.GotFocus = [this] { txtDFSS_GotFocus(); };
  txtDFSS.KeyPress = [this](int& key) { txtDFSS_KeyPress(key); };
  txtDFSS.LostFocus = [this] { txtDFSS_LostFocus(); };
  for (int i = 0; i < 3; ++i) optCM[i]->Click = [this, i] { optCM_Click(i); };
  sbtCM.Click = [this] { sbtCM_Click(); };
  txtDF.GotFocus = [this] { txtDF_GotFocus(); };
  txtDF.LostFocus = [this] { txtDF_LostFocus(); };
  for (int i = 0; i < 2; ++i) {
    txtOO[i]->GotFocus = [this, i] { txtOO_GotFocus(i); };
    txtOO[i]->KeyPress = [this, i](int& key) { txtOO_KeyPress(i, key); };
    txtOO[i]->LostFocus = [this, i] { txtOO_LostFocus(i); };
  }
  for (int i = 0; i < 2; ++i) sbtOO[i]->Click = [this, i] { sbtOO_Click(i); };
  lsvOO.ColumnClick = [this](int column) { lsvOO_ColumnClick(column); };
}

frmPubOptions& OptionsForm() {
  static frmPubOptions f;
  return f;
}

}  // namespace kvo
