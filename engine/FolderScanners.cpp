#include "engine/FolderScanners.h"

#include <algorithm>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/ResultRow.h"
#include "engine/ScanFunction.h"
#include "platform/GoOn.h"
#include "platform/HelperLib.h"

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

std::string Child(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

// One walk. `take` decides per listed file; the listing's own sizes and times are
// used, so no file is opened or examined twice.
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
    Visit(shown, location, stored);
  }

 private:
  static bool Exists(const std::string& folder) {
    auto st = plat::Stat(folder);
    return st && st->IsDir();
  }

  // shown: the status line's place; location: the rows' Location; stored: the path
  // the subfolders are built on.
  void Visit(const std::string& shown, const std::string& location, const std::string& stored) {
    ScanStatus(shown, false);
    if (auto entries = plat::ListDir(stored)) {
      if (naming_ == Naming::Stored) {
        for (const plat::DirEntry& e : *entries) {
          if (!e.IsDir() && take_(e, location)) AddFileRow(type_, e.name, e.size, location);
        }
      } else {
        // The lister gives its names sorted, as the list control keeps them.
        taken_.clear();
        for (const plat::DirEntry& e : *entries) {
          if (!e.IsDir() && take_(e, location)) taken_.push_back(&e);
        }
        std::stable_sort(taken_.begin(), taken_.end(), [](const plat::DirEntry* a, const plat::DirEntry* b) {
          return ui::ListView::CompareText(a->name, b->name) < 0;
        });
        for (const plat::DirEntry* e : taken_) AddFileRow(type_, e->name, e->size, location);
      }
      for (const plat::DirEntry& e : *entries) {
        if (!e.IsDir() || e.IsReparse()) continue;
        std::string sub = Child(stored, e.name);
        if (Mod().bCancel) {
          ui::DoEvents();
          continue;
        }
        Visit(sub, sub, sub);
      }
    }
    ui::DoEvents();
  }

  const std::string& type_;
  Naming naming_;
  Take take_;
  std::vector<const plat::DirEntry*> taken_;  // reused: each folder's loop ends before its subfolders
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
    return !Mod().oUtilityHelper->ShortcutTargetExists(Child(location, e.name));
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
