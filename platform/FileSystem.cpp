// The file-system object and the shell's special folders, over the primitives.
//
// Paths are normalised before use: "/" reads as "\", doubled separators collapse
// and a trailing "\" is dropped except at a drive root, so "C:\x\" and "C:\x"
// name the same folder and "C:" names "C:\".
//
// Walks never follow junctions or symbolic links: a folder's SubFolders leave
// them out, FolderSize does not count below them, and DeleteFolder removes a
// link inside the tree as a link (never what it points at). Walks take a listed
// name only when it names a child (text::ChildPath), so none can leave its tree
// or list its own folder again; they keep their pending folders on a heap stack,
// so no depth of tree can overflow the call stack.
#include <utility>

#include "platform/HelperLib.h"
#include "platform/HelperText.h"

namespace kvo {
namespace {

// The last component of a normalised path; "" for a drive root.
std::string LastComponent(const std::string& p) {
  if (text::IsDriveRoot(p)) return {};
  const std::size_t s = p.find_last_of('\\');
  if (s == std::string::npos) return (p.size() == 2 && p[1] == ':') ? std::string() : p;
  return p.substr(s + 1);
}

FsFile MakeFile(const std::string& path, const plat::DirEntry& e) {
  FsFile f;
  f.Name = e.name;
  f.Path = path;
  f.Size = e.size;
  f.DateLastAccessed = e.accessed;
  f.DateLastModified = e.modified;
  f.DateCreated = e.created;
  f.Attributes = e.attributes;
  return f;
}

// The stored spelling of an existing path, or the normalised one.
std::string StoredPath(const std::string& p) {
  auto c = plat::CanonicalPath(p);
  if (!c || c->empty()) return p;
  std::string n = text::NormalizePath(*c);
  return n.empty() ? p : n;
}

}  // namespace

std::optional<plat::DirEntry> StatForExistence(const std::string& path) {
  const std::string p = text::NormalizePath(path);
  if (p.empty()) return std::nullopt;
  // Only what the entry is matters here, not its stored name: the lookup without the
  // name is many times cheaper on Windows.
  if (auto e = plat::StatUnnamed(p)) return e;
  if (!plat::SystemFolderRedirected()) return std::nullopt;
  const std::string sys = text::NormalizePath(plat::SystemFolder());
  const std::size_t cut = sys.find_last_of('\\');
  if (cut == std::string::npos || text::IsDriveRoot(sys) || p.size() <= sys.size() + 1 || p[sys.size()] != '\\' ||
      !EqualsNoCase(p.substr(0, sys.size()), sys))
    return std::nullopt;
  return plat::StatUnnamed(sys.substr(0, cut) + "\\Sysnative" + p.substr(sys.size()));
}

std::string WithoutLongPrefix(const std::string& path) {
  if (path.size() >= 6 && (path.rfind("\\\\?\\", 0) == 0 || path.rfind("\\??\\", 0) == 0) && path[5] == ':') {
    const char l = path[4];
    if ((l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z')) return path.substr(4);
  }
  return path;
}

namespace {
// Paths longer than this name nothing Windows could open.
constexpr std::size_t kLongestPath = 32767;
// Folders walked up from a missing path before the answer is "cannot tell": a real
// tree is never this deep, and a hostile name must not cost a test per part.
constexpr int kLevelsUp = 64;

bool KindMatches(const plat::DirEntry& e, EntryKind kind) {
  return kind == EntryKind::Either || (kind == EntryKind::Folder) == e.IsDir();
}

// The system folder's native twin of a path in it, for a 32-bit program on 64-bit Windows.
std::optional<std::string> NativeSystemPath(const std::string& p) {
  if (!plat::SystemFolderRedirected()) return std::nullopt;
  const std::string sys = text::NormalizePath(plat::SystemFolder());
  const std::size_t cut = sys.find_last_of('\\');
  if (cut == std::string::npos || text::IsDriveRoot(sys) || p.size() <= sys.size() + 1 || p[sys.size()] != '\\' ||
      !EqualsNoCase(p.substr(0, sys.size()), sys))
    return std::nullopt;
  return sys.substr(0, cut) + "\\Sysnative" + p.substr(sys.size());
}
}  // namespace

// 1: the drive's answers are judged (a ready fixed or RAM disk); 2: it may be asked,
// but "not found" is no answer (removable, optical, not ready); -1: not asked at all
// (no such drive, or a network drive that may take long to answer).
int ExistenceProbe::DriveState(char letter) {
  const int i = (letter & ~0x20) - 'A';
  if (i < 0 || i >= 26) return -1;
  if (drives_[i] == 0) {
    const auto d = plat::DriveOf(static_cast<char>('A' + i));
    if (!d || d->type == plat::DriveType::Network) {
      drives_[i] = -1;
    } else {
      drives_[i] = d->ready && (d->type == plat::DriveType::Fixed || d->type == plat::DriveType::RamDisk) ? 1 : 2;
    }
  }
  return drives_[i];
}

// A path the system does not find is known to be absent only when the nearest folder
// above it that exists can be listed (or a file stands where a folder should): a
// folder the user may not read hides what is in it.
bool ExistenceProbe::AbsenceIsKnown(const std::string& normalised) {
  std::string p = normalised;
  std::optional<bool> answer;
  for (int level = 0; level < kLevelsUp && !text::IsDriveRoot(p); ++level) {
    const std::size_t s = p.find_last_of('\\');
    if (s == std::string::npos) break;
    p = (s == 2 && p[1] == ':') ? p.substr(0, 3) : p.substr(0, s);
    const std::string key = FoldCase(p);
    if (const auto it = folders_.find(key); it != folders_.end()) {
      if (it->second) {
        answer = it->second;
        break;
      }
      continue;
    }
    bool notFound = false;
    if (const auto e = plat::StatProbe(p, notFound)) {
      answer = !e->IsDir() || plat::CanListDir(p);
      folders_.emplace(key, answer);
      break;
    }
    if (!notFound) {
      answer = false;
      folders_.emplace(key, answer);
      break;
    }
    folders_.emplace(key, std::nullopt);
  }
  return answer.value_or(false);
}

Existence ExistenceProbe::Of(const std::string& path, EntryKind kind) {
  const std::string p = WithoutLongPrefix(path);
  if (p.size() > kLongestPath) return Existence::Unknown;
  const bool drivePath = p.size() >= 3 && p[1] == ':' && text::IsSep(p[2]) &&
                         ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
  const int drive = drivePath ? DriveState(p[0]) : -1;
  if (drive < 0) return Existence::Unknown;
  // A file name ends in a name, never in a separator.
  if (kind == EntryKind::File && text::IsSep(p.back())) return Existence::Absent;
  const std::string n = text::NormalizePath(p);
  bool notFound = false;
  if (const auto e = plat::StatProbe(n, notFound)) return KindMatches(*e, kind) ? Existence::Present : Existence::Absent;
  if (const auto native = NativeSystemPath(n)) {
    bool nativeNotFound = false;
    if (const auto e = plat::StatProbe(*native, nativeNotFound))
      return KindMatches(*e, kind) ? Existence::Present : Existence::Absent;
    notFound = notFound && nativeNotFound;
  }
  if (!notFound || drive != 1) return Existence::Unknown;
  return AbsenceIsKnown(n) ? Existence::Absent : Existence::Unknown;
}

bool FileSystem::FileExists(const std::string& path) {
  if (path.empty() || text::IsSep(path.back())) return false;
  const auto e = StatForExistence(path);
  return e && !e->IsDir();
}

bool FileSystem::FolderExists(const std::string& path) {
  const auto e = StatForExistence(path);
  return e && e->IsDir();
}

// A folder that exists but cannot be listed comes back with empty collections.
std::optional<FsFolder> FileSystem::GetFolder(const std::string& path) {
  const std::string p = text::NormalizePath(path);
  if (p.empty()) return std::nullopt;
  const auto self = plat::Stat(p);
  if (!self || !self->IsDir()) return std::nullopt;
  FsFolder f;
  f.Path = StoredPath(p);
  f.Name = LastComponent(f.Path);
  f.Attributes = self->attributes;
  f.IsReparse = self->IsReparse();
  if (auto entries = plat::ListDir(p)) {
    for (const auto& e : *entries) {
      auto full = text::ChildPath(f.Path, e.name);
      if (!full) continue;
      if (!e.IsDir()) {
        f.Files.push_back(MakeFile(*full, e));
      } else if (!e.IsReparse()) {
        f.SubFolders.push_back(std::move(*full));
      }
    }
  }
  return f;
}

std::optional<FsFile> FileSystem::GetFile(const std::string& path) {
  if (path.empty() || text::IsSep(path.back())) return std::nullopt;
  const std::string p = text::NormalizePath(path);
  const auto e = plat::Stat(p);
  if (!e || e->IsDir()) return std::nullopt;
  return MakeFile(StoredPath(p), *e);
}

// Subfolders that cannot be listed add nothing; the top folder must be listable.
std::optional<std::uint64_t> FileSystem::FolderSize(const std::string& path) {
  const std::string p = text::NormalizePath(path);
  if (p.empty()) return std::nullopt;
  const auto top = plat::ListDir(p);
  if (!top) return std::nullopt;
  std::uint64_t total = 0;
  std::vector<std::string> pending;  // iterative, so deep trees cannot overflow the stack
  auto take = [&](const std::string& folder, const std::vector<plat::DirEntry>& entries) {
    for (const auto& e : entries) {
      if (!text::IsChildName(e.name)) continue;
      if (!e.IsDir()) {
        total += e.size;
      } else if (!e.IsReparse()) {
        pending.push_back(text::JoinPath(folder, e.name));
      }
    }
  };
  take(p, *top);
  while (!pending.empty()) {
    const std::string folder = std::move(pending.back());
    pending.pop_back();
    if (auto entries = plat::ListDir(folder)) take(folder, *entries);
  }
  return total;
}

std::vector<FsDrive> FileSystem::Drives() {
  std::vector<FsDrive> out;
  for (const auto& d : plat::Drives()) {
    FsDrive f;
    f.Path = d.path;
    f.DriveLetter = d.path.substr(0, 1);
    f.DriveType = static_cast<int>(d.type);
    f.IsReady = d.ready;
    f.VolumeName = d.volumeName;
    out.push_back(std::move(f));
  }
  return out;
}

// One file by its name (no wildcards). Without force a read-only file stays.
bool FileSystem::DeleteFile(const std::string& path, bool force) {
  if (path.empty() || text::IsSep(path.back())) return false;
  const std::string p = text::NormalizePath(path);
  const auto e = plat::Stat(p);
  if (!e || e->IsDir()) return false;
  if (!force && (e->attributes & plat::kAttrReadOnly)) return false;
  return plat::DeleteFileForced(p);
}

// Deletes what it can (children first) and reports whether the folder is gone.
// A root, a relative path or one that climbs back up (".." and the like) is never
// deleted.
bool FileSystem::DeleteFolder(const std::string& path, bool force) {
  const std::string p = text::NormalizePath(path);
  if (!text::IsBelowRoot(p)) return false;
  const auto self = plat::Stat(p);
  if (!self || !self->IsDir()) return false;
  auto removeDir = [&](const std::string& dir, std::uint32_t attributes) {
    if (force && (attributes & plat::kAttrReadOnly)) plat::IgnoreResult(plat::SetAttributes(dir, attributes & ~plat::kAttrReadOnly));
    return plat::RemoveEmptyDir(dir);
  };
  // A link is removed as it is: no attribute change (that could reach its target).
  if (self->IsReparse()) return plat::RemoveEmptyDir(p);

  struct Frame {
    std::string path;
    std::uint32_t attributes;
    bool expanded;
  };
  std::vector<Frame> stack{{p, self->attributes, false}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.expanded) {
      removeDir(top.path, top.attributes);
      stack.pop_back();
      continue;
    }
    top.expanded = true;
    const std::string folder = top.path;  // the stack may grow below
    const auto entries = plat::ListDir(folder);
    if (!entries) continue;
    for (const auto& e : *entries) {
      const auto child = text::ChildPath(folder, e.name);
      if (!child) continue;  // a name that is no child keeps its folder, and the folder stays
      const std::string& full = *child;
      if (e.IsDir() && e.IsReparse()) {
        plat::IgnoreResult(plat::RemoveEmptyDir(full));  // the link only
      } else if (e.IsDir()) {
        stack.push_back({full, e.attributes, false});
      } else if (force || !(e.attributes & plat::kAttrReadOnly)) {
        plat::IgnoreResult(plat::DeleteFileForced(full));
      }
    }
  }
  return !plat::Stat(p);
}

namespace {
// A destination ending in "\" names the folder to move into.
std::string Destination(const std::string& from, const std::string& to) {
  if (!to.empty() && text::IsSep(to.back())) return text::JoinPath(text::NormalizePath(to), LastComponent(from));
  return text::NormalizePath(to);
}
}  // namespace

bool FileSystem::MoveFile(const std::string& from, const std::string& to) {
  const std::string src = text::NormalizePath(from);
  const auto e = src.empty() ? std::nullopt : plat::Stat(src);
  if (!e || e->IsDir() || to.empty()) return false;
  return plat::MovePath(src, Destination(src, to));
}

bool FileSystem::MoveFolder(const std::string& from, const std::string& to) {
  const std::string src = text::NormalizePath(from);
  const auto e = src.empty() ? std::nullopt : plat::Stat(src);
  if (!e || !e->IsDir() || !text::IsBelowRoot(src) || to.empty()) return false;
  return plat::MovePath(src, Destination(src, to));
}

// One level, as the scripting object does: fails when the folder is there already.
bool FileSystem::CreateFolder(const std::string& path) {
  const std::string p = text::NormalizePath(path);
  if (p.empty() || text::IsDriveRoot(p) || plat::Stat(p)) return false;
  return plat::CreateDir(p);
}

bool FileSystem::CreateTextFile(const std::string& path, bool overwrite) {
  if (path.empty() || text::IsSep(path.back())) return false;
  const std::string p = text::NormalizePath(path);
  if (const auto e = plat::Stat(p)) {
    if (!overwrite || e->IsDir()) return false;
  }
  return plat::WriteFileBytes(p, std::string());
}

bool FileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  const std::string p = text::NormalizePath(path);
  return !p.empty() && plat::SetAttributes(p, attributes);
}

// Text operations: they do not look at the disk.
std::string FileSystem::GetParentFolderName(const std::string& path) {
  const std::string p = text::NormalizePath(path);
  if (p.empty() || text::IsDriveRoot(p)) return {};
  const std::size_t s = p.find_last_of('\\');
  if (s == std::string::npos) return {};
  if (s == 2 && p[1] == ':') return p.substr(0, 3);
  if (s < 2) return {};
  return p.substr(0, s);
}

std::string FileSystem::GetFileName(const std::string& path) { return LastComponent(text::NormalizePath(path)); }

std::string FileSystem::BuildPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  std::string base = folder;
  while (!base.empty() && text::IsSep(base.back())) base.pop_back();
  std::size_t b = 0;
  while (b < name.size() && text::IsSep(name[b])) ++b;
  return base + "\\" + name.substr(b);
}

// ------------------------------------------------------------------ WshShell
namespace {
struct NamedFolder {
  const char* name;
  int csidl;
};
constexpr NamedFolder kNamedFolders[] = {
    {"AllUsersDesktop", 0x19}, {"AllUsersStartMenu", 0x16}, {"AllUsersPrograms", 0x17},
    {"AllUsersStartup", 0x18}, {"Desktop", 0x10},           {"AppData", 0x1A},
    {"PrintHood", 0x1B},       {"Templates", 0x15},         {"Fonts", 0x14},
    {"NetHood", 0x13},         {"StartMenu", 0x0B},         {"SendTo", 0x09},
    {"Recent", 0x08},          {"Startup", 0x07},           {"Favorites", 0x06},
    {"MyDocuments", 0x05},     {"Programs", 0x02},
};
}  // namespace

std::string WshShell::SpecialFolders(const std::string& name) {
  for (const auto& f : kNamedFolders)
    if (EqualsNoCase(name, f.name)) return plat::SpecialFolder(f.csidl);
  return {};
}

std::string WshShell::SpecialFolders(int index) {
  switch (index) {
    case 0: return SpecialFolders("AllUsersDesktop");
    case 1: return SpecialFolders("AllUsersStartMenu");
    case 5: return SpecialFolders("AppData");
    case 10: return SpecialFolders("Desktop");
    case 11: return SpecialFolders("StartMenu");
    default: return {};
  }
}

}  // namespace kvo
