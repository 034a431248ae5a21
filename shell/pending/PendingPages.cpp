// Placeholders for the result list, pages and privacy tree (engine/, shell/).
#include "shell/frmPubMain.h"

namespace kvo {
void frmPubMain::cbxAll_Click() {}
void frmPubMain::lsvResult_ColumnClick(int) {}
void frmPubMain::SetMainButtonsEnabled(bool) {}
void frmPubMain::picPrivacy_MouseUp(int, int, int, int) {}
void frmPubMain::picSystem_MouseUp(int, int, int, int) {}
void frmPubMain::picRegistry_MouseUp(int, int, int, int) {}
void frmPubMain::picAdv_MouseUp(int, int, int, int) {}
void frmPubMain::picOpt_MouseUp(int, int, int, int) {}
void frmPubMain::picOne_MouseUp(int, int, int, int) {}
void frmPubMain::lst_ItemCheck(int) {}
void frmPubMain::lst_Click() {}
void frmPubMain::lblOpt_Click() {}
void frmPubMain::ShowOptions(int) {}
void frmPubMain::LoadPrivacyTree() {}
void frmPubMain::trvPrivacy_NodeCheck(ui::TreeNode*) {}
void frmPubMain::trvPrivacy_NodeClick(ui::TreeNode*) {}
}  // namespace kvo
