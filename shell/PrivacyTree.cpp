// The privacy tree: two groups of Privacy functions whose check boxes follow
// each other, a partly checked group shown in the button-face colour.
#include "engine/Catalogue.h"
#include "platform/GoOn.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {

struct Group {
  const char* key;
  const char* text;
};
constexpr Group kGroups[] = {{"ie", "Internet Explorer"}, {"we", "Windows Explorer"}};

std::uint32_t ResultBackColor(frmPubMain& f) { return f.lsvResult.ListBackColor; }

void SetBack(ui::TreeView& tree, ui::TreeNode* n, std::uint32_t back) { tree.SetNodeColours(n, back, n->ForeColor); }

}  // namespace

void frmPubMain::LoadPrivacyTree() {
  try {
    trvPrivacy.Clear();
    const auto privacy = FunctionsOf(FunctionCategory::Privacy);
    for (const auto& g : kGroups) {
      ui::TreeNode* group = trvPrivacy.Add("", g.key, g.text);
      if (!group) continue;
      for (const auto* fn : privacy)
        if (fn->group == g.key) trvPrivacy.Add(g.key, fn->id, fn->caption);
      trvPrivacy.SetExpanded(group, true);
      trvPrivacy.SetChecked(group, true);
      trvPrivacy_NodeCheck(group);
    }
  } catch (...) {
    plat::GoOnRegardless("LoadPrivacyTree");
  }
}

void frmPubMain::trvPrivacy_NodeCheck(ui::TreeNode* node) {
  try {
    if (!node) return;
    const std::uint32_t back = ResultBackColor(*this);
    if (!node->Children.empty()) {
      SetBack(trvPrivacy, node, back);
      for (auto& child : node->Children) trvPrivacy.SetChecked(child.get(), node->Checked);
      return;
    }
    ui::TreeNode* group = node->Parent;
    if (!group) return;
    SetBack(trvPrivacy, group, back);
    // The group stays checked while any leaf is; a mixed group is told by its colour.
    trvPrivacy.SetChecked(group, node->Checked);
    for (auto& sibling : group->Children) {
      if (sibling->Checked != node->Checked) {
        if (!node->Checked) trvPrivacy.SetChecked(group, true);
        SetBack(trvPrivacy, group, ui::kSystemButtonFace);
        break;
      }
    }
  } catch (...) {
    plat::GoOnRegardless("trvPrivacy_NodeCheck");
  }
}

// The tree is part of the window's background: dragging over it moves the window.
void frmPubMain::trvPrivacy_MouseMove(int button, int, int, int) { DragMainWindow(button); }

}  // namespace kvo
