// Placeholders for areas of later work: folder tree, duplicate loader, keys.
#include "shell/frmPubMain.h"

namespace kvo {
void frmPubMain::timLoader_Timer() {}
void frmPubMain::trvRes_NodeCheck(ui::TreeNode*) {}
void frmPubMain::trvRes_NodeClick(ui::TreeNode*) {}
void frmPubMain::Form_KeyDown(int, int) {}
}  // namespace kvo
