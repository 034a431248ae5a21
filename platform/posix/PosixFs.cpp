// File system of the portable platform: Windows paths over host folders, one host
// folder per drive letter, names matched without regard to case.
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/posix/PosixEnv.h"
#include "platform/posix/PosixInternal.h"

namespace kvo::plat::posix::detail {
namespace {

constexpr FileTime kUnixEpochAsFileTime = 116444736000000000LL;

FileTime ToFileTime(const struct statx_timestamp& t) {
  return kUnixEpochAsFileTime + static_cast<FileTime>(t.tv_sec) * 10000000 + t.tv_nsec / 100;
}

struct timespec ToTimespec(FileTime ft) {
  const FileTime u = ft - kUnixEpochAsFileTime;
  FileTime sec = u / 10000000;
  FileTime rem = u % 10000000;
  if (rem < 0) {
    rem += 10000000;
    --sec;
  }
  struct timespec ts {};
  ts.tv_sec = static_cast<time_t>(sec);
  ts.tv_nsec = static_cast<long>(rem * 100);
  return ts;
}

bool GetStatx(const std::string& host, struct statx& st) {
  return statx(AT_FDCWD, host.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) == 0;
}

bool IsRealDir(const struct statx& st) { return S_ISDIR(st.stx_mode); }
bool IsLink(const struct statx& st) { return S_ISLNK(st.stx_mode); }

bool LinkTargetIsDir(const std::string& host) {
  struct stat t {};
  return ::stat(host.c_str(), &t) == 0 && S_ISDIR(t.st_mode);
}

// ---------------------------------------------------------------- path parsing
struct Parsed {
  char letter = 0;
  std::vector<std::string> parts;
};

bool BadNameChar(unsigned char c) {
  return c < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*';
}

std::optional<Parsed> Parse(const std::string& in) {
  std::string p = in;
  if (p.rfind("\\\\?\\", 0) == 0 || p.rfind("\\??\\", 0) == 0) p = p.substr(4);
  if (p.size() < 2 || p[1] != ':') return std::nullopt;
  char letter = p[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 0x20);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  Parsed out;
  out.letter = letter;
  std::string part;
  auto flush = [&]() -> bool {
    if (part.empty() || part == ".") {
      part.clear();
      return true;
    }
    if (part == "..") {
      if (!out.parts.empty()) out.parts.pop_back();
      part.clear();
      return true;
    }
    // Windows drops trailing dots and spaces from names.
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    if (part.empty()) return false;
    for (char c : part) {
      if (BadNameChar(static_cast<unsigned char>(c))) return false;
    }
    out.parts.push_back(part);
    part.clear();
    return true;
  };
  // Part by part (deep paths are long: no copying character by character).
  for (std::size_t i = 2; i <= p.size();) {
    std::size_t sep = p.find_first_of("\\/", i);
    if (sep == std::string::npos) sep = p.size();
    part.assign(p, i, sep - i);
    if (!flush()) return std::nullopt;
    i = sep + 1;
  }
  return out;
}

// A Windows path resolved onto the host.
struct Resolved {
  bool ok = false;       // a drive maps it and the name is valid
  bool exists = false;   // every part found
  bool isRoot = false;   // the drive's root folder
  std::string host;      // host path (parts found take their stored spelling)
  std::string windows;   // "C:\\Stored\\Spelling"
  std::string name;      // last part as stored ("" for a root)
  std::string parentHost;
};

// Folding keeps the byte length of every letter it changes, so names of another
// length never match; ASCII names are compared without building folded copies.
bool MatchesFolded(const char* entry, const std::string& folded) {
  std::size_t i = 0;
  for (; i < folded.size(); ++i) {
    const auto c = static_cast<unsigned char>(entry[i]);
    if (c == 0) return false;
    if (c >= 0x80) return FoldName(entry) == folded;
    const auto u = static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 0x20 : c);
    if (u != static_cast<unsigned char>(folded[i])) return false;
  }
  return entry[i] == 0;
}

// ---------------------------------------------------------------- folder name caches
// A miss on the exact spelling means reading the whole folder. For large folders the
// folded names are kept; an inotify watch reports every change made behind our back
// (our own changes are applied to the cache as we make them), so filling a folder
// does not cost a scan per file. Without inotify nothing is cached.
constexpr std::size_t kCacheMinEntries = 128;
constexpr std::size_t kMaxCaches = 256;

struct DirCache {
  int wd = -1;
  std::unordered_map<std::string, std::string> byFold;  // folded name -> stored name
  bool twoSpellings = false;  // some folded name is stored twice; only one is kept
};

struct DirCaches {
  int fd = -2;  // -2: not opened yet, -1: no inotify
  std::unordered_map<std::string, DirCache> byDir;
  std::unordered_map<int, std::string> dirOfWd;
};

DirCaches& Caches() {
  static DirCaches* c = new DirCaches();
  return *c;
}

int WatchFd() {
  DirCaches& c = Caches();
  if (c.fd == -2) {
    c.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (c.fd < 0) c.fd = -1;
  }
  return c.fd;
}

void Forget(const std::string& dir) {
  DirCaches& c = Caches();
  const auto it = c.byDir.find(dir);
  if (it == c.byDir.end()) return;
  ::inotify_rm_watch(c.fd, it->second.wd);
  c.dirOfWd.erase(it->second.wd);
  c.byDir.erase(it);
}

void ForgetCachesUnder(const std::string& host) {
  DirCaches& c = Caches();
  const std::string prefix = host + "/";
  std::vector<std::string> gone;
  for (const auto& [dir, cache] : c.byDir) {
    if (host.empty() || dir == host || dir.rfind(prefix, 0) == 0) gone.push_back(dir);
  }
  for (const auto& d : gone) Forget(d);
}

struct Expected {
  const std::string& dir;
  const std::string& name;
};

// Reads pending change reports; any change but the ones we just made drops that
// folder's cache.
void Drain(std::initializer_list<Expected> ours = {}) {
  DirCaches& c = Caches();
  if (c.fd < 0 || c.byDir.empty()) return;
  alignas(struct inotify_event) char buf[16384];
  for (;;) {
    const ssize_t n = ::read(c.fd, buf, sizeof buf);
    if (n <= 0) return;
    for (ssize_t off = 0; off < n;) {
      const auto* ev = reinterpret_cast<const struct inotify_event*>(buf + off);
      off += static_cast<ssize_t>(sizeof(struct inotify_event) + ev->len);
      if (ev->mask & IN_Q_OVERFLOW) {
        ForgetCachesUnder("");
        continue;
      }
      const auto d = c.dirOfWd.find(ev->wd);
      if (d == c.dirOfWd.end()) continue;
      const std::string name = ev->len ? std::string(ev->name) : std::string();
      bool mine = false;
      for (const auto& e : ours) mine = mine || (e.dir == d->second && e.name == name && !name.empty());
      if (!mine) Forget(std::string(d->second));
    }
  }
}

void Remember(const std::string& dir, std::vector<std::string>& names) {
  DirCaches& c = Caches();
  Forget(dir);
  if (names.size() < kCacheMinEntries || WatchFd() < 0) return;
  if (c.byDir.size() >= kMaxCaches) ForgetCachesUnder("");
  const int wd = ::inotify_add_watch(c.fd, dir.c_str(),
                                     IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                         IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW);
  if (wd < 0 || c.dirOfWd.count(wd)) return;  // a second path to a watched folder: keep it simple
  DirCache& cache = c.byDir[dir];
  cache.wd = wd;
  for (auto& n : names) cache.twoSpellings |= !cache.byFold.emplace(FoldName(n), std::move(n)).second;
  c.dirOfWd[wd] = dir;
}

// Runs one change to an entry of `dir`, keeping the folder's cache in step.
template <class Op>
bool ChangeEntry(const std::string& dir, const std::string& name, bool added, Op op) {
  Drain();
  if (!op()) return false;
  Drain({{dir, name}});
  const auto it = Caches().byDir.find(dir);
  if (it == Caches().byDir.end()) return true;
  DirCache& cache = it->second;
  if (added) {
    cache.twoSpellings |= !cache.byFold.emplace(FoldName(name), name).second;
  } else if (cache.twoSpellings) {
    Forget(dir);  // a removal may uncover a second spelling the cache did not keep
  } else {
    cache.byFold.erase(FoldName(name));  // emptying a large folder stays linear
  }
  return true;
}

// Finds `name` in host folder `dir`: the exact spelling first, then by folded name.
std::optional<std::string> FindInDir(const std::string& dir, const std::string& name) {
  struct stat st {};
  const std::string exact = dir + "/" + name;
  if (::lstat(exact.c_str(), &st) == 0) return name;
  if (errno != ENOENT) return std::nullopt;  // not a folder, too long, ...
  const std::string folded = FoldName(name);
  Drain();
  if (const auto it = Caches().byDir.find(dir); it != Caches().byDir.end()) {
    const auto f = it->second.byFold.find(folded);
    if (f == it->second.byFold.end()) return std::nullopt;
    if (::lstat((dir + "/" + f->second).c_str(), &st) == 0) return f->second;
  }
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  std::vector<std::string> names;
  while (struct dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) continue;
    if (!found && MatchesFolded(e->d_name, folded)) found = e->d_name;
    names.emplace_back(e->d_name);
  }
  ::closedir(d);
  Remember(dir, names);
  return found;
}

Resolved Resolve(const std::string& path) {
  Resolved r;
  const auto parsed = Parse(path);
  if (!parsed) return r;
  Lock lock(Mu());
  const auto it = S().drives.find(parsed->letter);
  if (it == S().drives.end()) return r;
  r.ok = true;
  r.host = it->second.host;
  r.windows = std::string(1, parsed->letter) + ":";
  r.isRoot = parsed->parts.empty();
  r.parentHost = r.host;
  if (!r.isRoot) {
    // Most paths arrive in their stored spelling: one lstat of the whole path finds
    // them, where matching part by part costs a lookup per level (deep trees).
    std::string exact = r.host;
    for (const auto& part : parsed->parts) {
      exact += '/';
      exact += part;
    }
    struct stat st {};
    if (::lstat(exact.c_str(), &st) == 0) {
      r.parentHost = exact.substr(0, exact.size() - parsed->parts.back().size() - 1);
      r.host = std::move(exact);
      for (const auto& part : parsed->parts) {
        r.windows += '\\';
        r.windows += part;
      }
      r.name = parsed->parts.back();
      r.exists = true;
      return r;
    }
  }
  bool found = true;
  for (const auto& part : parsed->parts) {
    r.parentHost = r.host;
    std::string stored = part;
    if (found) {
      if (auto f = FindInDir(r.host, part)) {
        stored = *f;
      } else {
        found = false;
      }
    }
    r.host += "/" + stored;
    r.windows += "\\" + stored;
    r.name = stored;
  }
  if (r.isRoot) r.windows += "\\";
  struct stat st {};
  r.exists = found && ::lstat(r.host.c_str(), &st) == 0;
  return r;
}

// ---------------------------------------------------------------- side table
void ForgetSide(const std::string& host) {
  Lock lock(Mu());
  auto& side = S().side;
  side.erase(host);
  const std::string prefix = host + "/";
  for (auto it = side.lower_bound(prefix); it != side.end() && it->first.rfind(prefix, 0) == 0;) {
    it = side.erase(it);
  }
}

void MoveSide(const std::string& from, const std::string& to) {
  Lock lock(Mu());
  auto& side = S().side;
  std::vector<std::pair<std::string, SideAttrs>> moved;
  const std::string prefix = from + "/";
  for (auto it = side.begin(); it != side.end();) {
    if (it->first == from) {
      moved.emplace_back(to, it->second);
      it = side.erase(it);
    } else if (it->first.rfind(prefix, 0) == 0) {
      moved.emplace_back(to + it->first.substr(from.size()), it->second);
      it = side.erase(it);
    } else {
      ++it;
    }
  }
  ForgetSide(to);
  for (auto& m : moved) side[m.first] = m.second;
}

SideAttrs SideOf(const std::string& host) {
  Lock lock(Mu());
  const auto it = S().side.find(host);
  return it == S().side.end() ? SideAttrs{} : it->second;
}

DirEntry MakeEntry(const std::string& host, const std::string& name, const struct statx& st) {
  DirEntry e;
  e.name = name;
  const SideAttrs side = SideOf(host);
  std::uint32_t a = 0;
  if (IsLink(st)) {
    a |= kAttrReparsePoint;
    if (LinkTargetIsDir(host)) a |= kAttrDirectory;
  } else if (IsRealDir(st)) {
    a |= kAttrDirectory;
  } else {
    e.size = st.stx_size;
    if ((st.stx_mode & S_IWUSR) == 0) a |= kAttrReadOnly;
  }
  if (side.hasAttrs) {
    a |= side.attrs;
  } else if (!(a & kAttrDirectory)) {
    a |= kAttrArchive;
  }
  if (a == 0) a = kAttrNormal;
  e.attributes = a;
  e.modified = ToFileTime(st.stx_mtime);
  e.accessed = ToFileTime(st.stx_atime);
  if (side.created != 0) {
    e.created = side.created;
  } else if (st.stx_mask & STATX_BTIME) {
    e.created = ToFileTime(st.stx_btime);
  } else {
    e.created = e.modified;
  }
  return e;
}

std::optional<DirEntry> EntryOf(const Resolved& r) {
  if (!r.exists) return std::nullopt;
  struct statx st {};
  if (!GetStatx(r.host, st)) return std::nullopt;
  return MakeEntry(r.host, r.name, st);
}

std::int64_t TreeBytes(const std::string& host) {
  struct statx st {};
  if (!GetStatx(host, st)) return 0;
  if (!IsRealDir(st)) return IsLink(st) ? 0 : static_cast<std::int64_t>(st.stx_size);
  std::int64_t total = 0;
  DIR* d = ::opendir(host.c_str());
  if (!d) return 0;
  while (struct dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") total += TreeBytes(host + "/" + n);
  }
  ::closedir(d);
  return total;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// rename() that never replaces an existing destination.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// A file moved to another host file system: copy, then remove the original.
bool CopyThenUnlink(const std::string& from, const std::string& to) {
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!WriteAll(out, std::string(buf, static_cast<std::size_t>(n)))) {
      ok = false;
      break;
    }
  }
  struct timespec ts[2] = {st.st_atim, st.st_mtim};
  ::futimens(out, ts);
  ::close(in);
  ::close(out);
  if (!ok) {
    ::unlink(to.c_str());
    return false;
  }
  return ::unlink(from.c_str()) == 0;
}

bool MoveHost(const std::string& from, const std::string& to) {
  if (RenameNoReplace(from, to)) return true;
  return errno == EXDEV && CopyThenUnlink(from, to);
}

std::string RecycleArea() { return S().root + "/.recycle"; }

}  // namespace

void ForgetAllDirCaches() {
  Lock lock(Mu());
  ForgetCachesUnder("");
}

bool RemoveHostTree(const std::string& host) {
  Lock lock(Mu());
  ForgetCachesUnder(host);
  struct stat st {};
  if (::lstat(host.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) {
    ::chmod(host.c_str(), (st.st_mode & 07777) | S_IRWXU);
    if (DIR* d = ::opendir(host.c_str())) {
      std::vector<std::string> names;
      while (struct dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      ::closedir(d);
      for (const auto& n : names) RemoveHostTree(host + "/" + n);
    }
    return ::rmdir(host.c_str()) == 0;
  }
  return ::unlink(host.c_str()) == 0;
}

}  // namespace kvo::plat::posix::detail

namespace kvo::plat {
using namespace posix::detail;

namespace {
// The folder itself (when inclusive) or anything below it has its listing refused.
bool Denied(const std::string& host, bool inclusive) {
  Lock lock(Mu());
  for (const auto& d : S().deniedHosts)
    if ((inclusive && host == d) || host.rfind(d + "/", 0) == 0) return true;
  return false;
}
}  // namespace

void posix::DenyListing(const std::string& windowsFolder) {
  Lock lock(Mu());
  const Resolved r = Resolve(windowsFolder);
  if (r.exists) S().deniedHosts.push_back(r.host);
}

namespace {

std::optional<std::vector<DirEntry>> List(const std::string& folder, bool identified) {
  const Resolved r = Resolve(folder);
  if (!r.exists || Denied(r.host, true)) return std::nullopt;
  DIR* d = ::opendir(r.host.c_str());
  if (!d) return std::nullopt;
  std::vector<DirEntry> out;
  while (struct dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    // Names that Windows cannot hold ("a\b", "...", " ") are not shown at all: no
    // Windows path could name them.
    if (n.find('\\') != std::string::npos || n.find_first_not_of(". ") == std::string::npos) continue;
    struct statx st {};
    if (statx(::dirfd(d), e->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) continue;
    out.push_back(MakeEntry(r.host + "/" + n, n, st));
    if (identified)
      out.back().id = FileId{static_cast<std::uint64_t>(makedev(st.stx_dev_major, st.stx_dev_minor)), st.stx_ino};
  }
  ::closedir(d);
  // NTFS hands names back in upper-cased order; doing the same keeps results stable.
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) keys.emplace_back(FoldName(out[i].name), i);
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : out[a.second].name < out[b.second].name;
  });
  std::vector<DirEntry> sorted;
  sorted.reserve(out.size());
  for (const auto& k : keys) sorted.push_back(std::move(out[k.second]));
  return sorted;
}

}  // namespace

std::optional<std::vector<DirEntry>> ListDir(const std::string& folder) { return List(folder, false); }

std::optional<std::vector<DirEntry>> ListDirIdentified(const std::string& folder) { return List(folder, true); }

std::optional<DirEntry> Stat(const std::string& path) {
  const Resolved r = Resolve(path);
  if (r.exists && Denied(r.host, false)) return std::nullopt;
  return EntryOf(r);
}

std::optional<DirEntry> StatUnnamed(const std::string& path) {
  auto e = Stat(path);
  if (e) e->name.clear();
  return e;
}

// As Windows answers: a drive that is not ready, or a folder on the way whose listing
// is refused, is no answer about the file.
std::optional<DirEntry> StatProbe(const std::string& path, bool& notFound) {
  notFound = false;
  const auto parsed = Parse(path);
  if (!parsed) {
    // "C:\\a\\b: c" names a stream of the file "C:\\a\\b"; without that file there is none.
    const std::size_t colon = path.find(':', 2);
    if (colon == std::string::npos || path.find_first_of("\\/", colon) != std::string::npos) return std::nullopt;
    bool fileNotFound = false;
    if (!StatProbe(path.substr(0, colon), fileNotFound)) notFound = fileNotFound;
    return std::nullopt;
  }
  {
    Lock lock(Mu());
    const auto it = S().drives.find(parsed->letter);
    if (it == S().drives.end() || !it->second.ready) return std::nullopt;
  }
  const Resolved r = Resolve(path);
  if (!r.ok) return std::nullopt;
  if (r.exists) {
    if (Denied(r.host, false)) return std::nullopt;
    auto e = EntryOf(r);
    if (e) e->name.clear();
    return e;
  }
  if (Denied(r.parentHost, true)) return std::nullopt;
  notFound = true;
  return std::nullopt;
}

bool CanListDir(const std::string& folder) {
  const Resolved r = Resolve(folder);
  if (!r.exists || Denied(r.host, true)) return false;
  DIR* d = ::opendir(r.host.c_str());
  if (!d) return false;
  ::closedir(d);
  return true;
}

std::optional<std::string> CanonicalPath(const std::string& path) {
  const Resolved r = Resolve(path);
  if (!r.exists) return std::nullopt;
  return r.windows;
}

bool CreateDir(const std::string& path) {
  Lock lock(Mu());
  const Resolved r = Resolve(path);
  if (!r.ok || r.exists || r.isRoot) return false;
  if (!ChangeEntry(r.parentHost, r.name, true, [&] { return ::mkdir(r.host.c_str(), 0777) == 0; })) return false;
  ForgetSide(r.host);
  return true;
}

bool RemoveEmptyDir(const std::string& path) {
  Lock lock(Mu());
  const Resolved r = Resolve(path);
  if (!r.exists || r.isRoot) return false;
  const auto e = EntryOf(r);
  if (!e || !e->IsDir() || (e->attributes & kAttrReadOnly)) return false;
  // A folder link goes, its target stays.
  if (!ChangeEntry(r.parentHost, r.name, false, [&] {
        return (e->IsReparse() ? ::unlink(r.host.c_str()) : ::rmdir(r.host.c_str())) == 0;
      })) {
    return false;
  }
  ForgetCachesUnder(r.host);
  ForgetSide(r.host);
  return true;
}

bool DeleteFileForced(const std::string& path) {
  Lock lock(Mu());
  const Resolved r = Resolve(path);
  if (!r.exists || r.isRoot) return false;
  const auto e = EntryOf(r);
  if (!e || (e->IsDir() && !e->IsReparse())) return false;
  if (!e->IsReparse() && (e->attributes & kAttrReadOnly)) {
    struct stat st {};
    if (::lstat(r.host.c_str(), &st) == 0) ::chmod(r.host.c_str(), (st.st_mode & 07777) | S_IWUSR);
  }
  if (!ChangeEntry(r.parentHost, r.name, false, [&] { return ::unlink(r.host.c_str()) == 0; })) return false;
  ForgetSide(r.host);
  return true;
}

bool MovePath(const std::string& from, const std::string& to) {
  Lock lock(Mu());
  const Resolved src = Resolve(from);
  const Resolved dst = Resolve(to);
  if (!src.exists || src.isRoot || !dst.ok || dst.isRoot) return false;
  // The destination keeps the spelling the caller gave for its last part.
  const auto parsedTo = Parse(to);
  if (!parsedTo || parsedTo->parts.empty()) return false;
  const std::string target = dst.parentHost + "/" + parsedTo->parts.back();
  struct stat ps {};
  if (::stat(dst.parentHost.c_str(), &ps) != 0 || !S_ISDIR(ps.st_mode)) return false;
  if (dst.exists) {
    // Only a change of case of the same entry may land on an existing name.
    struct stat a {}, b {};
    if (::lstat(src.host.c_str(), &a) != 0 || ::lstat(dst.host.c_str(), &b) != 0) return false;
    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino || src.host == target) return false;
  }
  Drain();
  const bool moved = dst.exists ? ::rename(src.host.c_str(), target.c_str()) == 0 : MoveHost(src.host, target);
  if (!moved) return false;
  const std::string& newName = parsedTo->parts.back();
  Drain({{src.parentHost, src.name}, {dst.parentHost, newName}});
  Forget(src.parentHost);
  if (const auto it = Caches().byDir.find(dst.parentHost); it != Caches().byDir.end()) {
    it->second.byFold.emplace(FoldName(newName), newName);
  }
  ForgetCachesUnder(src.host);
  MoveSide(src.host, target);
  return true;
}

bool SetAttributes(const std::string& path, std::uint32_t attributes) {
  const Resolved r = Resolve(path);
  if (!r.exists) return false;
  struct statx st {};
  if (!GetStatx(r.host, st)) return false;
  const bool regular = S_ISREG(st.stx_mode);
  if (regular) {
    mode_t mode = st.stx_mode & 07777;
    mode = (attributes & kAttrReadOnly) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (::chmod(r.host.c_str(), mode) != 0) return false;
  }
  Lock lock(Mu());
  SideAttrs& side = S().side[r.host];
  side.hasAttrs = true;
  side.attrs = attributes & (kAttrHidden | kAttrSystem | kAttrArchive | (regular ? 0u : kAttrReadOnly));
  return true;
}

bool SetTimes(const std::string& path, FileTime created, FileTime accessed, FileTime modified) {
  const Resolved r = Resolve(path);
  if (!r.exists) return false;
  struct timespec ts[2];
  ts[0] = accessed ? ToTimespec(accessed) : timespec{0, UTIME_OMIT};
  ts[1] = modified ? ToTimespec(modified) : timespec{0, UTIME_OMIT};
  if ((accessed || modified) && ::utimensat(AT_FDCWD, r.host.c_str(), ts, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (created) {
    Lock lock(Mu());
    S().side[r.host].created = created;
  }
  return true;
}

namespace {
// Reads a plain file in order, a piece at a time, and puts its last-access time back.
// Files over maxBytes are refused unread.
bool ReadChunks(const std::string& path, std::uint64_t maxBytes, const ChunkSink& take) {
  const Resolved r = Resolve(path);
  if (!r.exists) return false;
  // Non-blocking so a host pipe or device cannot hang us; only plain files are read.
  int fd = ::open(r.host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOATIME);
  if (fd < 0 && errno == EPERM) fd = ::open(r.host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat before {};
  if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) ||
      static_cast<std::uint64_t>(before.st_size) > maxBytes) {
    ::close(fd);
    return false;
  }
  std::string buf(1 << 16, '\0');
  std::uint64_t total = 0;
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > maxBytes) {  // it grew while we read it
      ok = false;
      break;
    }
    if (!take(std::string_view(buf.data(), static_cast<std::size_t>(n)))) break;
  }
  struct stat after {};
  if (::fstat(fd, &after) == 0 && (after.st_atim.tv_sec != before.st_atim.tv_sec ||
                                   after.st_atim.tv_nsec != before.st_atim.tv_nsec)) {
    struct timespec ts[2] = {before.st_atim, {0, UTIME_OMIT}};
    ::futimens(fd, ts);
  }
  ::close(fd);
  return ok;
}
}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes) {
  std::string out;
  const bool ok = ReadChunks(path, maxBytes, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  if (!ok) return std::nullopt;
  return out;
}

bool ReadFileChunks(const std::string& path, const ChunkSink& take) { return ReadChunks(path, UINT64_MAX, take); }

namespace {
bool WriteWith(const std::string& path, const std::string& bytes, int flags) {
  Lock lock(Mu());
  const Resolved r = Resolve(path);
  if (!r.ok || r.isRoot) return false;
  if (r.exists) {
    const auto e = EntryOf(r);
    // Never written through a link: it may point anywhere on the host.
    if (!e || e->IsDir() || e->IsReparse() || (e->attributes & kAttrReadOnly)) return false;
  }
  int fd = -1;
  const auto create = [&] {
    // Non-blocking so a host pipe or device cannot hang us; only plain files are written.
    fd = ::open(r.host.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | flags, 0666);
    return fd >= 0;
  };
  if (!(r.exists ? create() : ChangeEntry(r.parentHost, r.name, true, create))) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const bool ok = WriteAll(fd, bytes);
  ::close(fd);
  if (!r.exists) ForgetSide(r.host);
  return ok;
}
}  // namespace

bool WriteFileBytes(const std::string& path, const std::string& bytes) { return WriteWith(path, bytes, O_TRUNC); }

bool MoveFileReplacing(const std::string& from, const std::string& to) {
  Lock lock(Mu());
  const Resolved src = Resolve(from);
  const Resolved dst = Resolve(to);
  if (!src.exists || src.isRoot || !dst.ok || dst.isRoot) return false;
  const auto se = EntryOf(src);
  if (!se || se->IsDir() || se->IsReparse()) return false;
  std::string target;
  if (dst.exists) {
    const auto de = EntryOf(dst);
    if (!de || de->IsDir() || de->IsReparse() || (de->attributes & kAttrReadOnly)) return false;
    target = dst.host;
  } else {
    const auto parsed = Parse(to);
    if (!parsed || parsed->parts.empty()) return false;
    target = dst.parentHost + "/" + parsed->parts.back();
  }
  // One rename: the replaced file's attributes stay with its name (the side table).
  if (!ChangeEntry(src.parentHost, src.name, false, [&] { return ::rename(src.host.c_str(), target.c_str()) == 0; }))
    return false;
  ForgetSide(src.host);
  if (!dst.exists) ForgetCachesUnder(dst.parentHost);
  return true;
}
bool AppendFileBytes(const std::string& path, const std::string& bytes) { return WriteWith(path, bytes, O_APPEND); }

bool RecyclePath(const std::string& path) {
  Lock lock(Mu());
  const Resolved r = Resolve(path);
  if (!r.exists || r.isRoot) return false;
  const std::string area = RecycleArea();
  ::mkdir(area.c_str(), 0700);
  const std::string dest = area + "/" + std::to_string(++S().recycleSerial);
  const std::int64_t bytes = TreeBytes(r.host);
  if (!ChangeEntry(r.parentHost, r.name, false, [&] { return MoveHost(r.host, dest); })) return false;
  ForgetCachesUnder(r.host);
  ForgetSide(r.host);
  S().recycled.push_back({path, dest, bytes});
  Log("Recycle|" + path);
  return true;
}

bool DeleteAtReboot(const std::string& path) {
  Lock lock(Mu());
  S().rebootDeletes.push_back(path);
  Log("DeleteAtReboot|" + path);
  return true;
}

std::optional<RecycleInfo> QueryRecycleBins() {
  Lock lock(Mu());
  if (S().recycleAnswerFixed) return S().recycleAnswer;
  RecycleInfo info;
  for (const auto& item : S().recycled) {
    ++info.items;
    info.bytes += item.bytes;
  }
  return info;
}

bool EmptyRecycleBins(std::uintptr_t) {
  Lock lock(Mu());
  for (const auto& item : S().recycled) RemoveHostTree(item.hostPath);
  S().recycled.clear();
  Log("EmptyRecycleBins");
  return true;
}

std::vector<DriveInfo> Drives() {
  Lock lock(Mu());
  std::vector<DriveInfo> out;
  for (const auto& [letter, d] : S().drives) {
    out.push_back({std::string(1, letter) + ":", d.type, d.ready, d.volume});
  }
  return out;
}

std::optional<DriveInfo> DriveOf(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 0x20);
  Lock lock(Mu());
  const auto it = S().drives.find(letter);
  if (it == S().drives.end()) return std::nullopt;
  return DriveInfo{std::string(1, letter) + ":", it->second.type, it->second.ready, it->second.volume};
}

std::optional<std::string> ReadShortcutBytes(const std::string& path) { return ReadFileBytes(path, 1u << 20); }

}  // namespace kvo::plat

namespace kvo::plat::posix {

using namespace detail;

void FixRecycleBinsAnswer(std::optional<RecycleInfo> answer) {
  Lock lock(Mu());
  S().recycleAnswerFixed = true;
  S().recycleAnswer = answer;
}

std::string HostPath(const std::string& windowsPath) {
  const Resolved r = detail::Resolve(windowsPath);
  return r.ok ? r.host : std::string();
}

void MapDrive(char letter, const std::string& hostFolder, DriveType type, bool ready, const std::string& volumeName) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 0x20);
  if (letter < 'A' || letter > 'Z') return;
  std::string host = hostFolder;
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  // Create the folder and its parents.
  for (std::size_t i = 1; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '/') ::mkdir(host.substr(0, i).c_str(), 0777);
  }
  Lock lock(Mu());
  ForgetAllDirCaches();
  S().drives[letter] = Drive{host, type, ready, volumeName};
}

std::vector<std::string> RecycledItems() {
  Lock lock(Mu());
  std::vector<std::string> out;
  for (const auto& item : S().recycled) out.push_back(item.windowsPath);
  return out;
}

std::vector<std::string> PendingRebootDeletes() {
  Lock lock(Mu());
  return S().rebootDeletes;
}

}  // namespace kvo::plat::posix
