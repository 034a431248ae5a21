#include "shell/OtherForms.h"

#include "shell/frmPubMain.h"

namespace kvo {

frmPubType::frmPubType() : ui::Form("frmPubType") {
  menr.Name = "menr";
  menrx = menr.AddItem("menrx", "Execute");
  menro = menr.AddItem("menro", "Open");
  menrp = menr.AddItem("menrp", "Properties...");
  menri = menr.AddItem("menri", "Invert Check");
  menrx->Click = [this] { menrx_Click(); };
  menro->Click = [this] { menro_Click(); };
  menrp->Click = [this] { menrp_Click(); };
  menri->Click = [this] { menri_Click(); };
  menh.Name = "menh";
  Menus = {&menr, &menh};
}

void frmPubType::menrx_Click() { MainForm().sbtToolbar_Click(0); }
void frmPubType::menro_Click() { MainForm().sbtToolbar_Click(1); }
void frmPubType::menrp_Click() { MainForm().sbtToolbar_Click(2); }
void frmPubType::menri_Click() { MainForm().sbtToolbar_Click(3); }

frmPubType& TypeForm() { static frmPubType f; return f; }
frmPubOptions& OptionsForm() { static frmPubOptions f; return f; }
frmPubAbout& AboutForm() { static frmPubAbout f; return f; }

}  // namespace kvo
