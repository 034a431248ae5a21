// The main window's handlers of the Advanced page's folder tree.
#include "shell/frmPubMain.h"

namespace kvo {
// Placeholders until the folder tree is built.
void frmPubMain::trvRes_NodeCheck(ui::TreeNode*) {}
void frmPubMain::trvRes_NodeClick(ui::TreeNode*) {}
}  // namespace kvo
