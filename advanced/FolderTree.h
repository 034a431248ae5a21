// The Advanced page's folder tree: one level of subfolders loaded per check or
// click of a node, and a node's check mark given to everything loaded below it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Controls.h"

namespace kvo {

// Adds one child per subfolder of the folder the key names ("C:" names "C:\"), in
// listing order, keyed by its full path, shown by name with the closed and open
// folder images and the given colours. Links (junctions, symbolic links) are left
// out: no walk enters them. A key that names no folder adds nothing.
void LoadSubFolderNodes(ui::TreeView& tree, const std::string& key, std::uint32_t backColour,
                        std::uint32_t foreColour);
// Gives every loaded descendant of the node the node's check mark.
void CheckChildNodes(ui::TreeView& tree, ui::TreeNode* node);

}  // namespace kvo
