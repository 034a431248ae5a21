// Pages 3 to 5 of the Options dialog: duplicate-file rules with the common
// extensions, the cleaning method with its backup folder, the skin size, the day
// counts and the exception folders; the checks made as the user types and leaves a box.
#include <algorithm>
#include <string>

#include "options/OptionsSupport.h"
#include "options/frmPubOptions.h"

namespace kvo {

using options::Try;

namespace {

constexpr int kBackspace = 8;
constexpr int kKeyA = 65;
constexpr int kCtrl = 2;

// Characters the stored lists cannot hold or a file name cannot have: the common
// types are joined by ";".
constexpr const char* kForbiddenInExtension = "*.\\/:?\"<>|;";
// Exception entries are joined by "|" and split at "/".
constexpr const char* kForbiddenInExceptDescription = "/|";

void DigitsOnly(int& keyAscii) {
  if ((keyAscii < '0' || keyAscii > '9') && keyAscii != kBackspace) keyAscii = 0;
}

// The largest value the number settings hold (signed 16-bit).
constexpr int kLargestNumber = 32767;

// The value a number box's focus check takes: 0 for an empty box or one whose
// text the setting cannot hold.
int CheckedValue(const std::string& text) {
  if (options::Trim(text).empty()) return 0;
  return OptionNumber(text).value_or(0);
}

// A whole number above the largest the setting holds (the size box takes five digits).
bool AboveLargest(const std::string& text) {
  std::string t = options::Trim(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return false;
  t.erase(0, std::min(t.find_first_not_of('0'), t.size() - 1));
  const std::string largest = std::to_string(kLargestNumber);
  return t.size() > largest.size() || (t.size() == largest.size() && t > largest);
}

}  // namespace

// ---------------------------------------------------------------- enabling rules
void frmPubOptions::cbxDF_Click(int index) {
  if (index == 3) txtDFSS.SetEnabled(cbxDF[3]->Value() == 1);
}

void frmPubOptions::optDF_Click(int index) {
  const bool on = index == 1;
  lstDF.SetEnabled(on);
  sbtDF[0]->SetEnabled(on);
  sbtDF[1]->SetEnabled(on);
}

void frmPubOptions::optCM_Click(int index) {
  const bool on = index == 2;
  txtDF.SetEnabled(on);
  txtDF.SetBackColor(on ? functionListBackColour : BackColor);
  sbtCM.SetEnabled(on);
}

// ---------------------------------------------------------------- common extensions
void frmPubOptions::lstDF_KeyUp(int keyCode, int shift) {
  if (shift != kCtrl || keyCode != kKeyA) return;
  for (int i = 0; i < lstDF.ListCount(); ++i) lstDF.SetSelected(i, true);
}

void frmPubOptions::sbtDF_Click(int index) {
  if (index == 0) {
    std::string answer;
    while (true) {
      answer = options::Trim(ui::InputBox(GetText("INPUT_EXT"), ui::App::Title, answer));
      if (answer.empty()) return;
      if (answer.find_first_of(kForbiddenInExtension) != std::string::npos) {
        ui::MsgBox(GetText("EXT_ERR"), options::kInfo);
        continue;
      }
      const std::string row = "*." + answer;
      bool listed = false;
      for (int i = 0; i < lstDF.ListCount() && !listed; ++i) listed = EqualsNoCase(lstDF.List(i), row);
      if (listed) {
        ui::MsgBox("'" + row + "' " + GetText("EXIST"), options::kPlain);
        continue;
      }
      lstDF.AddItem(row);
      return;
    }
  }
  if (index == 1) {
    for (int i = lstDF.ListCount() - 1; i >= 0; --i)
      if (lstDF.Selected(i)) lstDF.RemoveItem(i);
    if (lstDF.ListCount() > 0) {
      lstDF.SetSelected(0, true);
      lstDF.SetListIndex(0);
    }
  }
}

// ---------------------------------------------------------------- number boxes
bool frmPubOptions::FocusCheckMayRun(ui::Control& box) {
  if (checkingFocus_) return false;
  if (focusReturnTo_ && focusReturnTo_ != &box) {
    // The focus is on its way back to a box whose check failed.
    if (Loaded && focusReturnTo_->Shown() && focusReturnTo_->Enabled()) return false;
    focusReturnTo_ = nullptr;  // it can no longer take it
  }
  return true;
}

void frmPubOptions::GiveFocusBack(ui::TextBox& box) {
  focusReturnTo_ = &box;
  box.SetFocus();
}

void frmPubOptions::FocusArrived(ui::Control& box) {
  if (focusReturnTo_ == &box) focusReturnTo_ = nullptr;
}

bool frmPubOptions::CheckBounds(ui::TextBox& box, int lowerBound) {
  const bool tooLarge = AboveLargest(box.Text());
  if (!tooLarge && CheckedValue(box.Text()) >= lowerBound) return true;
  checkingFocus_ = true;
  Try([&] {
    // The box's page comes to the front first, so the box can take the focus.
    if (!box.Shown()) {
      const int page = &box == &txtDFSS ? 3 : 5;
      if (static_cast<int>(trv.Roots().size()) >= page) trv_NodeClick(trv.Roots()[page - 1].get());
    }
    if (tooLarge)
      ui::MsgBox(GetText("UBOUND_ERR") + " " + std::to_string(kLargestNumber) + ".", options::kInfo);
    else
      ui::MsgBox(GetText("LBOUND_ERR") + " " + std::to_string(lowerBound - 1) + ".", options::kInfo);
    GiveFocusBack(box);
  });
  checkingFocus_ = false;
  return false;
}

void frmPubOptions::txtDFSS_GotFocus() {
  FocusArrived(txtDFSS);
  txtDFSS.SelectAll();
}

void frmPubOptions::txtDFSS_KeyPress(int& keyAscii) { DigitsOnly(keyAscii); }

void frmPubOptions::txtDFSS_LostFocus() {
  if (FocusCheckMayRun(txtDFSS)) CheckBounds(txtDFSS, 1);
}

void frmPubOptions::txtOO_GotFocus(int index) {
  FocusArrived(*txtOO[index]);
  txtOO[index]->SelectAll();
}

void frmPubOptions::txtOO_KeyPress(int index, int& keyAscii) {
  (void)index;
  DigitsOnly(keyAscii);
}

void frmPubOptions::txtOO_LostFocus(int index) {
  if (FocusCheckMayRun(*txtOO[index])) CheckBounds(*txtOO[index], index == 0 ? 60 : 6);
}

// ---------------------------------------------------------------- backup folder
void frmPubOptions::sbtCM_Click() {
  Try([&] {
    if (!Mod().oSystemHelper) return;
    const std::string folder = Mod().oSystemHelper->BrowseForFolder(hWnd(), "Specify Backup Folder");
    if (!folder.empty()) txtDF.SetText(folder);
  });
}

void frmPubOptions::txtDF_GotFocus() {
  FocusArrived(txtDF);
  txtDF.SelectAll();
}

void frmPubOptions::txtDF_LostFocus() {
  if (!FocusCheckMayRun(txtDF)) return;
  const std::string folder = options::Trim(txtDF.Text());
  bool exists = false;
  Try([&] { exists = !folder.empty() && Mod().oFileSystem && Mod().oFileSystem->FolderExists(folder); });
  if (exists) return;
  checkingFocus_ = true;
  Try([&] {
    ui::MsgBox("'" + folder + "' does not exists, please specify another.", options::kInfo);
    if (trv.Roots().size() >= 4) {
      ui::TreeNode* page = trv.Roots()[3].get();
      trv_NodeClick(page);
      trv.SetSelectedItem(page);
    }
    GiveFocusBack(txtDF);
    txtDF.SelectAll();
  });
  checkingFocus_ = false;
}

// ---------------------------------------------------------------- exception folders
void frmPubOptions::sbtOO_Click(int index) {
  if (index == 0) {
    std::string folder;
    Try([&] {
      if (Mod().oSystemHelper) folder = Mod().oSystemHelper->BrowseForFolder(hWnd(), GetText("EXCEPT_FOLDER"));
    });
    if (folder.empty()) return;
    std::string description;
    while (true) {
      description = options::Trim(ui::InputBox(GetText("INPUT_DESC"), ui::App::Title, description));
      if (description.find_first_of(kForbiddenInExceptDescription) == std::string::npos) break;
      ui::MsgBox(GetText("EXCEPT_DESC_ERR"), options::kInfo);
    }
    ui::ListItem row;
    row.Text = folder;
    row.SubItems = {description};
    lsvOO.Add(std::move(row));
  }
  if (index == 1) {
    for (int i = lsvOO.Count(); i >= 1; --i)
      if (lsvOO.Row(i).Selected) lsvOO.Remove(i);
  }
}

void frmPubOptions::lsvOO_ColumnClick(int column) { options::SortByColumn(lsvOO, column); }

}  // namespace kvo
