// The junk-type editor: adds or edits one user junk-file type. The same form holds
// the result list's pop-up menu and the Help menu, whose items the main window
// wires to its commands.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/Controls.h"

namespace kvo {

class frmPubType : public ui::Form {
 public:
  frmPubType();

  ui::Label* lbl[2];   // "&Description", "&Pattern"
  ui::TextBox* txt[2];  // 0 description, 1 pattern
  ui::SuperButton* sbt[3];  // "Save && Add", "Save && Close", "Close"

  ui::Menu menr;  // result pop-up: menrx, menro, menrp, menri
  ui::Menu menh;  // Help: menhh, menhf, menhw, menhc, menhl, menha
  ui::Menu* menrx = nullptr;
  ui::Menu* menro = nullptr;
  ui::Menu* menrp = nullptr;
  ui::Menu* menri = nullptr;
  // The result command an item of the pop-up menu runs (0 Execute, 1 Open,
  // 2 Properties..., 3 Invert Check); set by the main window.
  std::function<void(int index)> ResultCommand;
  void menrx_Click();
  void menro_Click();
  void menrp_Click();
  void menri_Click();
  ui::Menu* menhh = nullptr;
  ui::Menu* menhf = nullptr;
  ui::Menu* menhw = nullptr;
  ui::Menu* menhc = nullptr;
  ui::Menu* menhl = nullptr;
  ui::Menu* menha = nullptr;
  // The Help menu, built with the main window's help (shell/frmPubMain_Help.cpp).
  void menhh_Click();  // the help file; also F1
  void menhf_Click();  // the FAQ page
  void menhw_Click();  // the product's web site
  void menhc_Click();  // the support mail; also the About box's Feedback
  void menhl_Click();  // the check for a newer version
  void menha_Click();  // the About box

  // Loads the editor (when not loaded yet), sizes it and shows it modally.
  void ShowModal();
  void Form_Load() override;
  void Form_Resize() override;
  void Form_KeyDown(int keyCode, int shift) override;
  void txt_GotFocus(int index);
  void sbt_Click(int index);
  // True when the boxes hold a type that may be saved; else the message, the focus on
  // the box at fault.
  bool ValidateTypeInput();
  // Add mode while the caption is the add caption; edit mode otherwise.
  bool InAddMode() const;
};

// The one editor instance.
frmPubType& TypeForm();

}  // namespace kvo
