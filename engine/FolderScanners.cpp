#include "engine/FolderScanners.h"

#include <algorithm>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/ResultRow.h"
#include "engine/ScanFunction.h"
#include "platform/GoOn.h"
#include "platform/HelperLib.h"
#include "platform/HelperText.h"

namespace kvo {

namespace {

// How a walk names its folders. The object-listed scanners show the folder as the
// file system stores it; the lister-based ones show the path as passed.
enum class Naming { Stored, AsPassed };

bool IsDriveRoot(const std::string& p) { return p.size() == 3 && p[1] == ':' && p[2] == '\\'; }

// The folder path without a trailing "\" (a drive root keeps its "\").
std::string WithoutTrailingSlash(const std::string& p) {
  if (p.size() > 1 && p.back() == '\\' && !IsDriveRoot(p)) return p.substr(0, p.size() - 1);
  return p;
}

// One walk. `take` decides per listed file; the listing's own sizes and times are
// used, so no file is opened or examined twice. Depth first, each folder's files
// before its subfolders, the subfolders in listing order; the pending folders live
// on a heap stack, so a tree of any depth is walked without deep recursion, and a
// listed name is followed only when it names a child (text::ChildPath), so no
// folder can list itself or a place outside the tree.
template <class Take>
class Walker {
 public:
  Walker(const std::string& type, Naming naming, Take take) : type_(type), naming_(naming), take_(take) {}

  void Top(const std::string& folder) {
    if (Mod().bCancel || !Exists(folder)) {
      ui::DoEvents();
      return;
    }
    std::string stored = WithoutTrailingSlash(plat::CanonicalPath(folder).value_or(folder));
    std::string shown = naming_ == Naming::Stored ? stored : folder;
    std::string location = naming_ == Naming::Stored ? stored : WithoutTrailingSlash(folder);
    Enter(shown, location, stored);
    while (!pending_.empty()) {
      Frame& top = pending_.back();
      if (top.next == top.subFolders.size()) {
        pending_.pop_back();
        ui::DoEvents();
        continue;
      }
      const std::string sub = std::move(top.subFolders[top.next++]);  // `top` may move below
      if (Mod().bCancel) {
        ui::DoEvents();
        continue;
      }
      Enter(sub, sub, sub);
    }
  }

 private:
  struct Frame {
    std::vector<std::string> subFolders;
    std::size_t next = 0;
  };

  static bool Exists(const std::string& folder) {
    auto st = plat::Stat(folder);
    return st && st->IsDir();
  }

  // shown: the status line's place; location: the rows' Location; stored: the path
  // the subfolders are built on. A folder listed leaves a frame of its subfolders;
  // one that cannot be listed yields at once, as a listed one does when its frame ends.
  void Enter(const std::string& shown, const std::string& location, const std::string& stored) {
    ScanStatus(shown, false);
    const auto entries = plat::ListDir(stored);
    if (!entries) {
      ui::DoEvents();
      return;
    }
    if (naming_ == Naming::Stored) {
      for (const plat::DirEntry& e : *entries) {
        if (!e.IsDir() && text::IsChildName(e.name) && take_(e, location)) AddFileRow(type_, e.name, e.size, location);
      }
    } else {
      // The lister gives its names sorted, as the list control keeps them.
      taken_.clear();
      for (const plat::DirEntry& e : *entries) {
        if (!e.IsDir() && text::IsChildName(e.name) && take_(e, location)) taken_.push_back(&e);
      }
      std::stable_sort(taken_.begin(), taken_.end(), [](const plat::DirEntry* a, const plat::DirEntry* b) {
        return ui::ListView::CompareText(a->name, b->name) < 0;
      });
      for (const plat::DirEntry* e : taken_) AddFileRow(type_, e->name, e->size, location);
    }
    Frame frame;
    for (const plat::DirEntry& e : *entries) {
      if (!e.IsDir() || e.IsReparse()) continue;
      if (auto sub = text::ChildPath(stored, e.name)) frame.subFolders.push_back(std::move(*sub));
    }
    pending_.push_back(std::move(frame));
  }

  const std::string& type_;
  Naming naming_;
  Take take_;
  std::vector<Frame> pending_;
  std::vector<const plat::DirEntry*> taken_;  // reused: each folder's rows are added before the next is listed
};

template <class Take>
void Walk(const std::string& folder, const std::string& type, Naming naming, Take take) {
  try {
    Walker<Take>(type, naming, take).Top(folder);
  } catch (...) {
    plat::GoOnRegardless("Walk");
    // A walk that fails part-way keeps the rows it added.
  }
}

}  // namespace

void ScanFolderFiles(const std::string& folder, const std::string& type) {
  Walk(folder, type, Naming::Stored, [](const plat::DirEntry&, const std::string&) { return true; });
}

void ScanFolderFilesExcept(const std::string& folder, const std::string& type, const std::string& excluded) {
  Walk(folder, type, Naming::Stored,
       [&excluded](const plat::DirEntry& e, const std::string&) { return !EqualsNoCase(e.name, excluded); });
}

void ScanInvalidShortcuts(const std::string& folder, const std::string& type) {
  const WildcardList shortcuts("*.lnk");
  Walk(folder, type, Naming::AsPassed, [&shortcuts](const plat::DirEntry& e, const std::string& location) {
    if (!shortcuts.Matches(e.name)) return false;
    return !Mod().oUtilityHelper->ShortcutTargetExists(text::JoinPath(location, e.name));
  });
}

void ScanFolderPattern(const std::string& folder, const std::string& type, const std::string& patterns) {
  const WildcardList list(patterns.empty() ? "*.*" : patterns);
  Walk(folder, type, Naming::AsPassed,
       [&list](const plat::DirEntry& e, const std::string&) { return list.Matches(e.name); });
}

void ScanFolderForOldFiles(const std::string& folder, const std::string& type, const std::string& patterns,
                           std::int16_t days) {
  const WildcardList list(patterns);
  const std::int64_t today = plat::LocalDayNumber(plat::Now());
  Walk(folder, type, Naming::AsPassed, [&](const plat::DirEntry& e, const std::string&) {
    if (!list.Matches(e.name)) return false;
    if (days <= 0) return true;
    if (e.accessed <= 0) return false;  // a date that cannot be read is not old
    return today - plat::LocalDayNumber(e.accessed) >= days;
  });
}

}  // namespace kvo
