// The main window's handlers of the Advanced page's folder tree.
#include "advanced/FolderTree.h"
#include "platform/GoOn.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {
// One level below the node is loaded the first time it is checked or clicked; new
// nodes take the function list's colours of that moment.
void LoadOnce(frmPubMain& f, ui::TreeNode* node) {
  if (node->Children.empty()) LoadSubFolderNodes(f.trvRes, node->Key, f.lst.BackColor(), f.lst.ForeColor());
}
}  // namespace

void frmPubMain::trvRes_NodeCheck(ui::TreeNode* node) {
  try {
    if (!node) return;
    LoadOnce(*this, node);
    CheckChildNodes(trvRes, node);
  } catch (...) {
    plat::GoOnRegardless("trvRes_NodeCheck");
  }
}

void frmPubMain::trvRes_NodeClick(ui::TreeNode* node) {
  try {
    if (!node) return;
    LoadOnce(*this, node);
    CheckChildNodes(trvRes, node);
    trvRes.SetExpanded(node, !node->Expanded);
  } catch (...) {
    plat::GoOnRegardless("trvRes_NodeClick");
  }
}

}  // namespace kvo
