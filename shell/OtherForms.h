// The program's other windows, one global instance each.
#pragma once

#include "platform/ui/Controls.h"

namespace kvo {

// The junk-type editor; it also holds the result list's pop-up menu and the Help menu.
class frmPubType : public ui::Form {
 public:
  frmPubType();
  ui::Menu menr;  // result pop-up: menrx, menro, menrp, menri
  ui::Menu menh;  // Help: menhh, menhf, menhw, menhc, menhl, menha
  ui::Menu* menrx = nullptr;
  ui::Menu* menro = nullptr;
  ui::Menu* menrp = nullptr;
  ui::Menu* menri = nullptr;
  void menrx_Click();
  void menro_Click();
  void menrp_Click();
  void menri_Click();
};

class frmPubOptions : public ui::Form {
 public:
  frmPubOptions() : ui::Form("frmPubOptions") {}
  int iStartPage = 1;
};

class frmPubAbout : public ui::Form {
 public:
  frmPubAbout() : ui::Form("frmPubAbout") {}
};

frmPubType& TypeForm();
frmPubOptions& OptionsForm();
frmPubAbout& AboutForm();

}  // namespace kvo
