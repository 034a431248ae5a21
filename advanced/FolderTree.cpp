#include "advanced/FolderTree.h"

#include <vector>

#include "advanced/AdvancedPaths.h"
#include "platform/GoOn.h"
#include "platform/HelperText.h"
#include "platform/Platform.h"

namespace kvo {

namespace {
constexpr int kClosedFolderImage = 2;
constexpr int kOpenFolderImage = 3;
}  // namespace

void LoadSubFolderNodes(ui::TreeView& tree, const std::string& key, std::uint32_t backColour,
                        std::uint32_t foreColour) {
  if (!tree.Find(key)) return;
  const std::string folder = key.size() == 2 ? key + "\\" : key;
  const auto entries = plat::ListDir(folder);
  if (!entries) return;
  for (const plat::DirEntry& e : *entries) {
    try {
      if (!e.IsDir() || e.IsReparse() || !text::IsChildName(e.name)) continue;
      ui::TreeNode* n = tree.Add(key, ChildPath(folder, e.name), e.name, kClosedFolderImage);
      if (!n) continue;
      n->SelectedImage = kOpenFolderImage;
      tree.SetNodeColours(n, backColour, foreColour);
    } catch (...) {
      plat::GoOnRegardless("LoadSubFolderNodes");
      // A subfolder that cannot be added is passed over.
    }
  }
}

void CheckChildNodes(ui::TreeView& tree, ui::TreeNode* node) {
  if (!node) return;
  const bool mark = node->Checked;
  // Without recursion: a tree the user opened level by level can run deep.
  std::vector<ui::TreeNode*> pending{node};
  while (!pending.empty()) {
    ui::TreeNode* n = pending.back();
    pending.pop_back();
    for (const auto& child : n->Children) {
      tree.SetChecked(child.get(), mark);
      if (!child->Children.empty()) pending.push_back(child.get());
    }
  }
}

}  // namespace kvo
