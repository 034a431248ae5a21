// The Options dialog: five pages (one-click set, junk-file types, duplicate files,
// cleaning method, other options) beside a page tree, with Save, Recommend and Close.
// Its handlers live in the files of their concern: frmPubOptions_Pages.cpp (opening,
// page switching, sizing, the one-click tree), frmPubOptions_Save.cpp (loading,
// saving, defaults), frmPubOptions_Junk.cpp (page 2) and frmPubOptions_Other.cpp
// (pages 3 to 5).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Controls.h"

namespace kvo {

class frmPubOptions : public ui::Form {
 public:
  frmPubOptions();

  // The page shown first, 1 to 5; the caller sets it before showing the dialog.
  std::int16_t iStartPage = 1;

  // What the dialog needs of the main window, handed over by the window that opens it.
  // The back colour of the main window's function list (the backup-folder box takes it
  // while usable).
  std::uint32_t functionListBackColour = 0x00F9F2EDu;
  // Called when a save or Recommend changed the Last Accessed day count; the main
  // window renames its Advanced row when the Advanced page is current.
  std::function<void(const std::string& caption)> lastAccessedCaptionChanged;

  // Loads the dialog, sizes it and shows it modally (returns when it is closed).
  void ShowModal();

  // ---- controls: the page tree and header
  ui::TreeView& trv;
  ui::PictureBox& picBig;
  ui::Label& lblOpt;
  ui::Label& lblRemark;
  ui::Label& lblFrame;  // invisible: its right and bottom edges mark the content's extent
  // page 1
  ui::Frame& fraOC;
  ui::TreeView& trvOC;
  // page 2
  ui::Frame& fraJF;
  ui::ListView& lsvJF;
  ui::SuperButton* sbtJF[4];
  // page 3
  ui::Frame& fraDF;
  ui::Frame& fraDFRule;
  ui::Frame& fraDFScope;
  ui::CheckBox* cbxDF[4];
  ui::OptionButton* optDF[2];
  ui::ListBox& lstDF;
  ui::SuperButton* sbtDF[2];
  ui::TextBox& txtDFSS;
  ui::Label& lblDFKB;
  // page 4
  ui::Frame& fraCM;
  ui::OptionButton* optCM[3];
  ui::TextBox& txtDF;
  ui::SuperButton& sbtCM;
  // page 5
  ui::Frame& fraOO;
  ui::Frame& fraOOSize;
  ui::Frame& fraOODays;
  ui::Frame& fraOOExcept;
  ui::OptionButton* optOO[3];
  ui::Label* lblOOSize[4];  // the three notes and the note below them
  ui::TextBox* txtOO[2];
  ui::Label* lblOODays[2];
  ui::ListView& lsvOO;
  ui::SuperButton* sbtOO[2];
  // buttons
  ui::SuperButton& sbtSave;
  ui::SuperButton& sbtRecommend;
  ui::SuperButton& sbtClose;

  // ---- frame (frmPubOptions_Pages.cpp)
  void Form_Load() override;
  void Form_Resize() override;
  void trv_NodeClick(ui::TreeNode* node);
  void trvOC_NodeCheck(ui::TreeNode* node);
  void sbtClose_Click();

  // ---- loading and saving (frmPubOptions_Save.cpp)
  void LoadOptions();
  void sbtSave_Click();
  void sbtRecommend_Click();

  // ---- page 2 (frmPubOptions_Junk.cpp)
  void sbtJF_Click(int index);
  void lsvJF_ItemClick(int row);
  void lsvJF_SelectionChange();  // by mouse or keys: the buttons follow the selected row
  void lsvJF_DblClick();
  void lsvJF_KeyDown(int keyCode, int shift);
  void lsvJF_ColumnClick(int column);
  // Edit and Delete follow the row: usable for a user row, not for a default (grey) one.
  void SetJunkButtonsFor(int row);
  static bool IsDefaultRow(const ui::ListItem& row);

  // ---- pages 3 to 5 (frmPubOptions_Other.cpp)
  void cbxDF_Click(int index);
  void optDF_Click(int index);
  void lstDF_KeyUp(int keyCode, int shift);
  void sbtDF_Click(int index);
  void txtDFSS_GotFocus();
  void txtDFSS_KeyPress(int& keyAscii);
  void txtDFSS_LostFocus();
  void optCM_Click(int index);
  void sbtCM_Click();
  void txtDF_GotFocus();
  void txtDF_LostFocus();
  void txtOO_GotFocus(int index);
  void txtOO_KeyPress(int index, int& keyAscii);
  void txtOO_LostFocus(int index);
  void sbtOO_Click(int index);
  void lsvOO_ColumnClick(int column);
  // The bound checks of a number box (the ones a focus loss makes): false, after the
  // message and with the focus given back, when its value is too small or larger
  // than the setting holds.
  bool CheckBounds(ui::TextBox& box, int lowerBound);

 private:
  // The box whose check failed and that the focus is being given back to: the focus
  // checks of the other boxes stand aside until it has arrived, so two boxes can
  // never take the focus from each other.
  ui::Control* focusReturnTo_ = nullptr;
  bool placed_ = false;  // centred once per opening
  bool checkingFocus_ = false;
  bool FocusCheckMayRun(ui::Control& box);
  void GiveFocusBack(ui::TextBox& box);
  void FocusArrived(ui::Control& box);
};

// The one dialog instance.
frmPubOptions& OptionsForm();

// The settings' number rule: the text as a signed 16-bit number; nullopt when it is
// empty, not a number or out of range (such a key keeps its value on Save).
std::optional<std::int16_t> OptionNumber(const std::string& text);

}  // namespace kvo
