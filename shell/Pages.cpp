// The page buttons, the function list and its toggle row, and the Advanced
// page's drive list.
#include <string>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/Catalogue.h"
#include "platform/GoOn.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {

constexpr const char* kUncheckAll = "Uncheck All";
constexpr const char* kCheckAll = "Check All";

// The six buttons that share the mark, page buttons first in page order.
constexpr const char* kPlainPictures[] = {"PRIVACY_STTC", "SYS_STTC", "REG_STTC", "ADV_STTC", "ONE_STTC", "OPT_STTC"};

ui::PictureBox& Button(frmPubMain& f, int i) {
  ui::PictureBox* const buttons[] = {&f.picPrivacy, &f.picSystem, &f.picRegistry, &f.picAdv, &f.picOne, &f.picOpt};
  return *buttons[i];
}

// Marks one button (an index into kButtons) and unmarks the five others.
void MarkOnly(frmPubMain& f, int which) {
  for (int i = 0; i < 6; ++i)
    if (i != which) Button(f, i).SetBorderStyle(ui::kBorderNone);
  Button(f, which).SetBorderStyle(ui::kBorderFixedSingle);
  Button(f, which).SetPicture(kPlainPictures[which]);
}

// Gives the current page's button its mark back; the lists stay as they are.
void MarkCurrentPage(frmPubMain& f) {
  if (f.iCurPage >= 0 && f.iCurPage <= 3) Button(f, f.iCurPage).SetBorderStyle(ui::kBorderFixedSingle);
}

void FillList(frmPubMain& f, FunctionCategory category) {
  f.lst.SetVisible(true);
  f.lst.Clear();
  f.lst.AddItem(kUncheckAll);
  for (const auto* fn : FunctionsOf(category)) f.lst.AddItem(ListCaption(*fn, Mod().sLastAccessedFileDays));
  f.bFillingList = true;
  for (int i = 0; i < f.lst.ListCount(); ++i) f.lst.SetSelected(i, true);
  f.bFillingList = false;
}

void FillDriveTree(frmPubMain& f) {
  auto& tree = f.trvRes;
  tree.SetVisible(true);
  tree.Clear();
  const std::uint32_t back = f.lst.BackColor(), fore = f.lst.ForeColor();
  ui::TreeNode* root = tree.Add("", "Root", "My Computer", 4);
  if (root) {
    tree.SetChecked(root, true);
    tree.SetNodeColours(root, back, fore);
  }
  std::vector<FsDrive> drives;
  if (Mod().oFileSystem) {
    drives = Mod().oFileSystem->Drives();
  } else {
    FileSystem fs;
    drives = fs.Drives();
  }
  UtilityHelper local;
  UtilityHelper& util = Mod().oUtilityHelper ? *Mod().oUtilityHelper : local;
  for (const auto& d : drives) {
    try {
      if (!d.IsReady) continue;
      // CD-ROM and network drives are left out; removable drives and RAM disks stay.
      if (util.IsInArray(std::to_string(d.DriveType), {"4", "3"})) continue;
      if (auto* n = tree.Add("Root", d.Path, d.Path + " (" + d.VolumeName + ")", 1)) {
        tree.SetChecked(n, true);
        tree.SetNodeColours(n, back, fore);
      }
    } catch (...) {
      plat::GoOnRegardless("FillDriveTree");
    }
  }
  // Expanded once its drives are there: a tree window does not open a node without children.
  if (root) tree.SetExpanded(root, true);
}

// Steps 1 to 3 of every page switch; false when the click changes nothing.
bool BeginSwitch(frmPubMain& f, int page, int button) {
  if (Button(f, page).BorderStyle() == ui::kBorderFixedSingle) return false;
  if (button != ui::kLeftButton) return false;
  MarkOnly(f, page);
  return true;
}

}  // namespace

void frmPubMain::picPrivacy_MouseUp(int button, int, int, int) {
  try {
    if (!BeginSwitch(*this, 0, button)) return;
    lst.SetVisible(false);
    trvRes.SetVisible(false);
    trvPrivacy.SetVisible(true);
    lsvResult.SetVisible(true);
    sbtRepair.SetVisible(false);
    sbtClean.SetVisible(true);
    ShowOptionsLink(false);
    iCurPage = 0;
  } catch (...) {
    plat::GoOnRegardless("picPrivacy_MouseUp");
  }
}

namespace {
void SwitchToListPage(frmPubMain& f, int page) {
  f.lst.Move(f.trvPrivacy.Left(), f.trvPrivacy.Top(), f.trvPrivacy.Width(), f.trvPrivacy.Height());
  f.Refresh();
  f.trvPrivacy.SetVisible(false);
  f.trvRes.SetVisible(false);
  f.lsvResult.SetVisible(true);
  const bool registry = page == 2;
  f.sbtRepair.SetVisible(registry);
  f.sbtClean.SetVisible(!registry);
  FillList(f, registry ? FunctionCategory::Registry : FunctionCategory::System);
  f.iCurPage = page;
}
}  // namespace

void frmPubMain::picSystem_MouseUp(int button, int, int, int) {
  try {
    if (BeginSwitch(*this, 1, button)) SwitchToListPage(*this, 1);
  } catch (...) {
    plat::GoOnRegardless("picSystem_MouseUp");
  }
}

void frmPubMain::picRegistry_MouseUp(int button, int, int, int) {
  try {
    if (BeginSwitch(*this, 2, button)) SwitchToListPage(*this, 2);
  } catch (...) {
    plat::GoOnRegardless("picRegistry_MouseUp");
  }
}

void frmPubMain::picAdv_MouseUp(int button, int, int, int) {
  try {
    if (!BeginSwitch(*this, 3, button)) return;
    lst.Move(trvPrivacy.Left(), trvPrivacy.Top(), trvPrivacy.Width(), 2000);
    // The drive tree fills the rest of the privacy tree's rectangle, 90 twips below the list.
    trvRes.Move(lst.Left(), lst.Top() + lst.Height() + 90, lst.Width(), trvPrivacy.Height() - lst.Height() - 90);
    Refresh();
    trvPrivacy.SetVisible(false);
    lsvResult.SetVisible(true);
    sbtClean.SetVisible(true);
    sbtRepair.SetVisible(false);
    FillList(*this, FunctionCategory::Advanced);
    FillDriveTree(*this);
    iCurPage = 3;
  } catch (...) {
    plat::GoOnRegardless("picAdv_MouseUp");
  }
}

void frmPubMain::picOne_MouseUp(int button, int, int, int) {
  try {
    if (button != ui::kLeftButton) return;
    RunOneClick();
    MarkCurrentPage(*this);
  } catch (...) {
    plat::GoOnRegardless("picOne_MouseUp");
  }
}

void frmPubMain::picOpt_MouseUp(int button, int, int, int) {
  try {
    if (picOpt.BorderStyle() == ui::kBorderFixedSingle || button != ui::kLeftButton) return;
    if (ScanOrCleanRuns()) return;  // the dialog is never open while a scan reads the settings
    MarkOnly(*this, 5);
    OptionsForm().iStartPage = 1;
    ShowOptions(1);
    picOpt.SetBorderStyle(ui::kBorderNone);
    MarkCurrentPage(*this);
  } catch (...) {
    plat::GoOnRegardless("picOpt_MouseUp");
  }
}

void frmPubMain::lst_ItemCheck(int item) {
  try {
    if (bFillingList) return;
    if (item > 0) return;  // a function row; the toggle row's own walk comes here too
    const bool on = lst.Selected(0);
    for (int i = 1; i < lst.ListCount(); ++i) lst.SetSelected(i, on);
    // The caption names what the next click on the toggle row does.
    bFillingList = true;
    lst.SetList(0, on ? kUncheckAll : kCheckAll);
    bFillingList = false;
  } catch (...) {
    plat::GoOnRegardless("lst_ItemCheck");
    bFillingList = false;
  }
}

void frmPubMain::lblOpt_Click() {
  try {
    const int row = lst.ListIndex();
    const std::string caption = row >= 0 && row < lst.ListCount() ? lst.List(row) : std::string();
    int page = 0;
    if (caption == "Junk Files")
      page = 2;
    else if (caption == "Duplicate Files")
      page = 3;
    else if (caption == LastAccessedCaption(Mod().sLastAccessedFileDays) || caption == "Old Prefetch data")
      page = 5;
    if (page > 0) OptionsForm().iStartPage = static_cast<std::int16_t>(page);
    ShowOptions(OptionsForm().iStartPage);
  } catch (...) {
    plat::GoOnRegardless("lblOpt_Click");
  }
}

}  // namespace kvo
