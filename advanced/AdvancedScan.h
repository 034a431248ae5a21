// The Advanced page's scan: the checked functions, the checked drives and folders
// of the folder tree, the folders left out, and one folder's examination.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kvo {

// "|" followed by the caption of every checked function row, each followed by "|";
// just "|" when none is checked.
std::string AdvancedKinds();

// Folders the scan leaves out: the data folder, the Recycle Bin folders (when the
// exception list asks for it) and the user's exception folders with everything
// below them. Tested on every folder a walk enters, not only on the tree's nodes.
// Each is known by its path and, where it exists, by its identity (read once, when
// the exclusions are made), so no second drive letter, mount point or spelling of
// its path reaches it.
class FolderExclusions {
 public:
  explicit FolderExclusions(const std::string& exceptFolders);
  // `id`: the folder's identity where it is known.
  bool Excludes(const std::string& folder, const std::optional<plat::FileId>& id = std::nullopt) const;
  bool HasIdentities() const { return !ids_.empty(); }
  // A place the user picked: left out also when a folder above it is, by identity.
  bool ExcludesPlace(const std::string& folder) const;

 private:
  struct Entry {
    std::string pattern;  // folded folder part with a final "\" and "*"
    std::string literal;  // folded folder part with a final "\"
  };
  std::vector<Entry> entries_;
  bool recycleBins_ = false;
  std::vector<plat::FileId> ids_;
};

// What the last Advanced scan tells the user at its end, one line per volume whose
// access times are not kept ("Access times are not kept on C:, so no file there is
// listed as unused.").
std::vector<std::string> AdvancedScanNotes();

// Examines one folder (and, when recurse, every folder below it that is not left
// out) for the functions that kinds selects, appending one row per finding.
void ScanFolderAdvanced(const std::string& path, const std::string& kinds, bool recurse);
// As above, leaving out the folders that `exclusions` names below the first one.
void ScanFolderAdvanced(const std::string& path, const std::string& kinds, bool recurse,
                        const FolderExclusions& exclusions);

// The scan engine's "Advanced" case: the walk over the checked nodes, then the
// duplicate comparison. The program hands it to SetAdvancedScan.
void AdvancedScanCase();

}  // namespace kvo
