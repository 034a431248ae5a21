// The hidden file lister: one folder's files by ";"-joined wildcards.
#include <algorithm>

#include "platform/HelperLib.h"
#include "platform/Platform.h"
#include "platform/ui/Controls.h"

namespace kvo::ui {

void FileListBox::Reload() {
  names_.clear();
  if (path_.empty()) return;
  auto entries = plat::ListDir(path_);
  if (!entries) return;
  for (const auto& e : *entries)
    if (!e.IsDir() && WildcardMatchAny(pattern_, e.name)) names_.push_back(e.name);
  // The list shows its names sorted, as the list control keeps them.
  std::stable_sort(names_.begin(), names_.end(),
                   [](const std::string& a, const std::string& b) { return ListView::CompareText(a, b) < 0; });
  Changed(Prop::Items);
}

}  // namespace kvo::ui
