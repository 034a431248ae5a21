#include "advanced/AdvancedScan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include "advanced/AdvancedPaths.h"
#include "advanced/DuplicateFinder.h"
#include "advanced/JunkTypes.h"
#include "advanced/MessageTurns.h"
#include "advanced/LikePattern.h"
#include "advanced/PatternIndex.h"
#include "core/mdlPubSelf.h"
#include "engine/DuplicateRecheck.h"
#include "engine/EngineView.h"
#include "engine/ResultRow.h"
#include "engine/ScanFunction.h"
#include "platform/GoOn.h"
#include "platform/HelperLib.h"
#include "platform/HelperText.h"
#include "platform/Platform.h"

namespace kvo {

namespace {

constexpr std::int16_t kComparisonFolder = 9966;
constexpr const char* kDataPathProbe = "c:\\orvedatapath";
constexpr const char* kRecycleBinsEntry = "Recycle Bin/All Recycle Bins";
constexpr const char* kRecycleBinFolders[] = {"RECYCLED", "RECYCLER"};

std::vector<std::string>& Notes() {
  static std::vector<std::string> notes;
  return notes;
}

void NoteAccessTimesNotKept(const std::string& volume) {
  const std::string note = "Access times are not kept on " + volume + ", so no file there is listed as unused.";
  for (const std::string& n : Notes())
    if (n == note) return;
  Notes().push_back(note);
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?#[") != std::string::npos; }

bool Has(const std::string& kinds, const std::string& caption) {
  return kinds.find("|" + caption + "|") != std::string::npos;
}

// A text read as a whole number: blanks around it allowed, a fraction rounded to
// the even number. nullopt when it is no number or lies outside [lo, hi].
std::optional<std::int64_t> WholeNumber(const std::string& text, std::int64_t lo, std::int64_t hi) {
  const std::string t = TrimBlanks(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);  // the default rounding: ties to even
  if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

// The names of a folder's files that a wildcard list takes, as the file lister
// gives them (sorted as its list keeps them); read from the folder's one listing.
// Links are left out where the file itself would be judged or read: what a link leads
// to is never reached through it.
enum class Links { Kept, LeftOut };
template <class List>
std::vector<const plat::DirEntry*> Listed(const std::vector<plat::DirEntry>& entries, const List& list, Links links) {
  std::vector<const plat::DirEntry*> out;
  for (const plat::DirEntry& e : entries) {
    if (e.IsDir() || !text::IsChildName(e.name) || (links == Links::LeftOut && e.IsReparse())) continue;
    if (list.Matches(e.name)) out.push_back(&e);
  }
  std::stable_sort(out.begin(), out.end(), [](const plat::DirEntry* a, const plat::DirEntry* b) {
    return ui::ListView::CompareText(a->name, b->name) < 0;
  });
  return out;
}

// What one scan looks for, read once from the kinds and the settings.
struct Functions {
  bool junk = false, shortcuts = false, dlls = false, empty = false, duplicates = false;
  std::optional<std::string> oldType;  // "Last Accessed N Days Before" when selected
  std::int64_t oldDays = 0;
  std::int64_t today = 0;
  plat::FileTime oldBefore = 0;  // about where the old files end, see IsOld
  std::vector<PatternIndex> junkPacks;
  std::vector<WildcardList> junkTypes;  // the checked types, in their order
  bool dupCommon = false, dupAll = false;
  std::optional<PatternIndex> dupCommonTypes;
  std::string dupNeedLeast;
  std::optional<std::int64_t> dupLeastKb;

  explicit Functions(const std::string& kinds) {
    const mdlPubSelf& m = Mod();
    junk = Has(kinds, "Junk Files");
    shortcuts = Has(kinds, "Invalid Shortcuts");
    dlls = Has(kinds, "Redundant DLLs");
    empty = Has(kinds, "Empty Folders and Files");
    duplicates = Has(kinds, "Duplicate Files");
    const std::string old = "Last Accessed " + m.sLastAccessedFileDays + " Days Before";
    if (Has(kinds, old)) {
      // A day count that is no number adds no row.
      if (auto d = WholeNumber(m.sLastAccessedFileDays, INT16_MIN, INT16_MAX)) {
        oldType = old;
        oldDays = *d;
        today = plat::LocalDayNumber(plat::Now());
        oldBefore = FirstTimeOfDay(today - oldDays + 1);
      }
    }
    if (junk) {
      for (const std::string& pack : m.sJunkPatterns)
        if (!pack.empty()) junkPacks.emplace_back(pack);
      // An unchecked type is not looked for.
      for (const std::string& entry : m.sJunkTypes) {
        const JunkType t = JunkTypeOfEntry(entry);
        if (t.IsChecked() && !t.pattern.empty()) junkTypes.emplace_back(t.pattern);
      }
    }
    if (duplicates) {
      dupCommon = m.sDupOnlyCommon == "Y";
      dupAll = m.sDupOnlyCommon == "N";
      if (dupCommon) dupCommonTypes.emplace(m.sDupCommonTypes);
      dupNeedLeast = m.sDupNeedLeast;
      dupLeastKb = WholeNumber(m.sDupLeastSize, INT32_MIN, INT32_MAX);
    }
  }

  bool FilePass() const { return empty || oldType || dupAll; }

  // At least oldDays day boundaries lie between the last access and today. The local
  // day of a time costs a time-zone lookup, so only times within a day and a bit of
  // the first time of the first day that is not old are looked up.
  bool IsOld(plat::FileTime accessed) const {
    if (accessed <= 0) return false;  // a date that cannot be read is not old
    if (accessed < oldBefore - kSlack) return true;
    if (accessed > oldBefore + kSlack) return false;
    return today - plat::LocalDayNumber(accessed) >= oldDays;
  }

  static constexpr plat::FileTime kHour = 36000000000LL;
  static constexpr plat::FileTime kSlack = 27 * kHour;

  // About the first time whose local day is `day`: found by halving, as local days
  // grow with the time (give or take a shifted clock hour, which the slack covers).
  static plat::FileTime FirstTimeOfDay(std::int64_t day) {
    constexpr plat::FileTime kDay = 24 * kHour;
    plat::FileTime lo = 0, hi = std::max<plat::FileTime>(plat::Now(), 0) + 40000 * kDay;
    while (hi - lo > kHour) {
      const plat::FileTime mid = lo + (hi - lo) / 2;
      if (plat::LocalDayNumber(mid) < day) lo = mid;
      else hi = mid;
    }
    return hi;
  }

  // The size rules of the candidates; a least size that is no number takes none.
  bool AtLeastLeast(std::uint64_t bytes) const {
    return dupLeastKb && static_cast<double>(bytes) / 1024.0 >= static_cast<double>(*dupLeastKb);
  }
  // A file of a common type is left out only for being too small.
  bool CommonCandidate(std::uint64_t bytes) const { return dupNeedLeast != "Y" || AtLeastLeast(bytes); }
  // Any other file is taken only under a setting that says which files: every one
  // ("N"), or those of the least size ("Y").
  bool AnyCandidate(std::uint64_t bytes) const {
    return dupNeedLeast == "N" || (dupNeedLeast == "Y" && AtLeastLeast(bytes));
  }
};

void AddSizedRow(const std::string& type, const std::string& name, const std::string& location, ActionTag tag) {
  ResultRow row;
  row.type = type;
  row.name = name;
  row.size = "0";
  row.location = location;
  row.sortKey = "00000000.0";
  row.tag = std::move(tag);
  AddResultRow(row);
}

// One walk from one folder: files before subfolders, subfolders in listing order,
// without recursion, never into a link or out of its folder.
class AdvancedWalk {
 public:
  AdvancedWalk(const Functions& fn, const FolderExclusions& exclusions) : fn_(fn), exclusions_(exclusions) {}

  void Run(const std::string& path, bool recurse) {
    mdlPubSelf& m = Mod();
    if (m.bCancel) {
      ui::DoEvents();
      return;
    }
    const auto st = plat::Stat(path.size() == 2 ? path + "\\" : path);
    if (!st || !st->IsDir()) return;
    const std::string top = WithFinalSlash(path);
    // A folder link or mount point is not walked through, even as the place asked for.
    if (st->IsReparse() && top.size() > 3) return;
    old_ = false;
    if (fn_.oldType) {
      // On a volume that keeps no access times every file would look unused.
      const plat::AccessTimeKeeping keeping = plat::VolumeAccessTimes(top);
      old_ = keeping.kept;
      if (!keeping.kept) NoteAccessTimesNotKept(keeping.volume.empty() ? WithoutFinalSlash(top) : keeping.volume);
    }
    const std::string topLocation = WithoutFinalSlash(plat::CanonicalPath(top).value_or(top));
    // The result list is not redrawn while the folders below are examined.
    std::optional<ResultListLock> lock;
    if (recurse) lock.emplace();
    std::vector<Frame> pending{{top, topLocation}};
    while (!pending.empty()) {
      const Frame frame = std::move(pending.back());
      pending.pop_back();
      if (m.bCancel) {
        ui::DoEvents();
        break;
      }
      Visit(frame, recurse, pending);
      turn_(true);
    }
    emptyKnown_.clear();
  }

 private:
  struct Frame {
    std::string path;      // with a final "\"
    std::string location;  // as the file system stores it, no final "\" except at a root
  };

  void Visit(const Frame& f, bool recurse, std::vector<Frame>& pending) {
    // A duplicate candidate carries its file's identity from the listing, so the
    // comparison need not open every candidate to tell two paths of one file apart.
    // The identities of the subfolders tell an excluded folder under another name.
    const bool identified = fn_.dupCommon || fn_.dupAll || exclusions_.HasIdentities();
    const auto entries = identified ? plat::ListDirIdentified(f.path) : plat::ListDir(f.path);
    if (!entries) return;
    ScanStatus(f.path, false);
    if (f.path.size() > 3 && TreeIsEmpty(f.path, *entries)) {
      if (fn_.empty) AddSizedRow("Empty Folder", NameOfPath(f.location), FolderOfPath(f.location), ActionTag::P());
      return;
    }
    if (fn_.junk) Junk(f, *entries);
    if (fn_.shortcuts) Shortcuts(f, *entries);
    if (fn_.dlls) Dlls(f, *entries);
    if (fn_.dupCommon && fn_.dupCommonTypes) {
      for (const plat::DirEntry* e : Listed(*entries, *fn_.dupCommonTypes, Links::LeftOut)) {
        turn_();
        if (fn_.CommonCandidate(e->size)) RecordDuplicateCandidate(f.path, *e);
      }
    }
    if (fn_.FilePass()) FilePass(f, *entries);
    if (!recurse) return;
    for (auto it = entries->rbegin(); it != entries->rend(); ++it) {
      if (!it->IsDir() || it->IsReparse() || !text::IsChildName(it->name)) continue;
      std::string child = f.path + it->name + "\\";
      if (exclusions_.Excludes(child, it->id)) continue;
      pending.push_back({std::move(child), ChildPath(f.location, it->name)});
    }
  }

  void Junk(const Frame& f, const std::vector<plat::DirEntry>& entries) {
    for (const PatternIndex& pack : fn_.junkPacks) {
      for (const plat::DirEntry* e : Listed(entries, pack, Links::LeftOut)) {
        turn_();
        for (const WildcardList& type : fn_.junkTypes) {
          if (type.Matches(e->name)) {
            AddFileRow("Junk File", e->name, e->size, f.location);
            break;
          }
        }
      }
    }
  }

  void Shortcuts(const Frame& f, const std::vector<plat::DirEntry>& entries) {
    UtilityHelper* util = Mod().oUtilityHelper.get();
    if (!util) return;
    static const PatternIndex kLinks("*.lnk");
    for (const plat::DirEntry* e : Listed(entries, kLinks, Links::LeftOut)) {
      turn_();
      if (!util->ShortcutTargetExists(f.path + e->name)) AddFileRow("Invalid Shortcut", e->name, e->size, f.location);
    }
  }

  void Dlls(const Frame& f, const std::vector<plat::DirEntry>& entries) {
    SystemHelper* sys = Mod().oSystemHelper.get();
    if (!sys) return;
    static const PatternIndex kDlls("*.dll");
    // Whether this folder is the comparison folder itself, under whatever name it is
    // reached (a 32-bit program sees another folder under the system folder's name):
    // that holds no redundant copy of its own files. Asked once per folder, when the
    // first DLL is met.
    std::optional<bool> isComparison;
    std::string compare;
    for (const plat::DirEntry* e : Listed(entries, kDlls, Links::Kept)) {
      turn_();
      if (!isComparison) {
        compare = sys->GetSpecialFolderPath(kComparisonFolder);
        bool same = compare.empty() || EqualsNoCase(WithoutFinalSlash(compare), f.location);
        if (!same) {
          const auto here = plat::FileIdentity(f.path);
          const auto there = plat::FileIdentity(compare);
          same = here && there && *here == *there;
        }
        isComparison = same;
      }
      if (*isComparison) return;
      const auto st = StatForExistence(ChildPath(compare, e->name));
      if (st && !st->IsDir()) AddFileRow("Redundant DLL", e->name, e->size, f.location);
    }
  }

  void FilePass(const Frame& f, const std::vector<plat::DirEntry>& entries) {
    for (const plat::DirEntry& e : entries) {
      turn_();
      // A link's own size and times say nothing of a file.
      if (e.IsDir() || e.IsReparse() || !text::IsChildName(e.name)) continue;
      if (fn_.empty && e.size == 0) AddSizedRow("Empty File", e.name, f.location, ActionTag::F());
      if (old_ && fn_.IsOld(e.accessed)) AddFileRow(*fn_.oldType, e.name, e.size, f.location);
      if (fn_.dupAll && fn_.AnyCandidate(e.size)) RecordDuplicateCandidate(f.path, e);
    }
  }

  // Content that keeps a folder from being empty: a byte in a file, a link (what it
  // leads to is not looked at), a name that cannot be followed, a folder the scan
  // leaves out.
  bool HasContent(const std::string& path, const std::vector<plat::DirEntry>& entries) const {
    for (const plat::DirEntry& e : entries) {
      if (e.IsReparse() || !text::IsChildName(e.name)) return true;
      if (!e.IsDir() && e.size > 0) return true;
      if (e.IsDir() && exclusions_.Excludes(path + e.name + "\\", e.id)) return true;
    }
    return false;
  }

  static std::vector<std::string> SubFolders(const std::vector<plat::DirEntry>& entries) {
    std::vector<std::string> out;
    for (const plat::DirEntry& e : entries)
      if (e.IsDir()) out.push_back(e.name);
    return out;
  }

  // True when no file in the folder or below it holds a byte. A folder that cannot
  // be listed counts as content. Every folder is looked into at most once per walk:
  // what a look finds out about the folders below is kept for when the walk gets there.
  bool TreeIsEmpty(const std::string& path, const std::vector<plat::DirEntry>& entries) {
    if (auto known = emptyKnown_.find(path); known != emptyKnown_.end()) {
      const bool empty = known->second;
      emptyKnown_.erase(known);
      return empty;
    }
    if (HasContent(path, entries)) return false;
    struct Look {
      std::string path;
      std::vector<std::string> subFolders;
      std::size_t next = 0;
    };
    std::vector<Look> looks{{path, SubFolders(entries), 0}};
    auto contentFound = [&] {
      for (std::size_t i = 1; i < looks.size(); ++i) emptyKnown_[looks[i].path] = false;
      return false;
    };
    while (!looks.empty()) {
      Look& look = looks.back();
      if (look.next == look.subFolders.size()) {
        if (looks.size() > 1) emptyKnown_[look.path] = true;
        looks.pop_back();
        continue;
      }
      std::string child = look.path + look.subFolders[look.next++] + "\\";
      if (auto known = emptyKnown_.find(child); known != emptyKnown_.end()) {
        if (!known->second) return contentFound();
        continue;
      }
      const auto list = exclusions_.HasIdentities() ? plat::ListDirIdentified(child) : plat::ListDir(child);
      if (!list || HasContent(child, *list)) {
        emptyKnown_[child] = false;
        return contentFound();
      }
      std::vector<std::string> subs = SubFolders(*list);
      looks.push_back({std::move(child), std::move(subs), 0});
    }
    return true;
  }

  const Functions& fn_;
  const FolderExclusions& exclusions_;
  bool old_ = false;  // the "Last Accessed" test runs on this walk's volume
  MessageTurns turn_;  // within a folder too: one folder can hold thousands of files
  std::unordered_map<std::string, bool> emptyKnown_;  // folder (with "\") -> empty
};

}  // namespace

std::string AdvancedKinds() {
  std::string kinds = "|";
  ui::ListBox& list = View().FunctionList();
  for (int i = 1; i < list.ListCount(); ++i)
    if (list.Selected(i)) kinds += list.List(i) + "|";
  return kinds;
}

FolderExclusions::FolderExclusions(const std::string& exceptFolders) {
  recycleBins_ = exceptFolders.find(kRecycleBinsEntry) != std::string::npos;
  std::vector<std::string> named;  // the folders whose identities are read
  std::size_t start = 0;
  while (start <= exceptFolders.size()) {
    std::size_t bar = exceptFolders.find('|', start);
    if (bar == std::string::npos) bar = exceptFolders.size();
    const std::string entry = exceptFolders.substr(start, bar - start);
    start = bar + 1;
    const std::string folder = entry.substr(0, entry.find('/'));
    if (folder.empty()) continue;
    const std::string literal = FoldCase(WithFinalSlash(folder));
    entries_.push_back({literal + "*", literal});
    if (!HasWildcard(folder)) named.push_back(folder);
  }
  named.push_back(kDataRoot);
  if (recycleBins_) {
    for (const plat::DriveInfo& d : plat::Drives()) {
      if (!d.ready || (d.type != plat::DriveType::Fixed && d.type != plat::DriveType::Removable &&
                       d.type != plat::DriveType::RamDisk))
        continue;
      for (const char* bin : kRecycleBinFolders) named.push_back(d.path + "\\" + bin);
    }
  }
  for (const std::string& folder : named) {
    const auto st = plat::Stat(folder);
    if (!st || !st->IsDir()) continue;
    if (auto id = plat::FileIdentity(folder)) ids_.push_back(*id);
  }
}

bool FolderExclusions::Excludes(const std::string& folder, const std::optional<plat::FileId>& id) const {
  if (id && std::find(ids_.begin(), ids_.end(), *id) != ids_.end()) return true;
  const std::string test = FoldCase(WithFinalSlash(folder));
  if (test.find(kDataPathProbe) != std::string::npos) return true;
  if (recycleBins_ && (LikeMatch(test, "?:\\recycled\\*") || LikeMatch(test, "?:\\recycler\\*"))) return true;
  for (const Entry& e : entries_) {
    // The folder the entry names, read literally, and what its pattern takes.
    if (test.compare(0, e.literal.size(), e.literal) == 0) return true;
    if (LikeMatch(test, e.pattern)) return true;
  }
  return false;
}

bool FolderExclusions::ExcludesPlace(const std::string& folder) const {
  if (Excludes(folder)) return true;
  if (ids_.empty()) return false;
  // The folder and each folder above it, up to the drive.
  std::string at = WithoutFinalSlash(folder.size() == 2 ? folder + "\\" : folder);
  while (at.size() > 3) {
    if (auto id = plat::FileIdentity(at); id && Excludes(at, id)) return true;
    const auto slash = at.find_last_of('\\');
    if (slash == std::string::npos || slash < 2) break;
    at = WithoutFinalSlash(at.substr(0, slash + 1));
  }
  return false;
}

void ScanFolderAdvanced(const std::string& path, const std::string& kinds, bool recurse,
                        const FolderExclusions& exclusions) {
  try {
    const Functions fn(kinds);
    AdvancedWalk(fn, exclusions).Run(path, recurse);
  } catch (...) {
    plat::GoOnRegardless("ScanFolderAdvanced: the walk");
    // A walk that fails part-way keeps the rows it added.
  }
  try {
    FlushDuplicateCandidates();
  } catch (...) {
    plat::GoOnRegardless("ScanFolderAdvanced: FlushDuplicateCandidates");
  }
}

void ScanFolderAdvanced(const std::string& path, const std::string& kinds, bool recurse) {
  ScanFolderAdvanced(path, kinds, recurse, FolderExclusions(Mod().sExceptFolders));
}

void AdvancedScanCase() {
  EngineView& view = View();
  mdlPubSelf& m = Mod();
  // Nothing of an earlier scan, cancelled or not, is compared, shown or told again.
  StartDuplicateCandidates();
  ForgetDuplicateGroups();
  Notes().clear();
  const std::string kinds = AdvancedKinds();
  if (kinds == "|") return;
  const bool duplicates = Has(kinds, "Duplicate Files");

  // The nodes as they stand now, in the order they were added; each is looked up
  // again when its turn comes, as the message loop runs in between.
  std::vector<std::string> keys;
  int units = duplicates ? 2 : 0;
  for (const ui::TreeNode* n : view.FolderTree().NodesInAddOrder()) {
    keys.push_back(n->Key);
    if (n->Checked && n->Key != "Root") ++units;
  }
  const std::int64_t step = RoundHalfEven(static_cast<double>(view.ProgressWidth()) / (units == 0 ? 1 : units));
  m.iProgressStep = static_cast<std::int16_t>(std::clamp<std::int64_t>(step, INT16_MIN, INT16_MAX));

  const FolderExclusions exclusions(m.sExceptFolders);
  for (const std::string& key : keys) {
    const ui::TreeNode* node = view.FolderTree().Find(key);
    if (node && node->Checked && key != "Root") {
      if (!exclusions.ExcludesPlace(key)) {
        const bool recurse = node->Children.empty();
        ScanFolderAdvanced(key, kinds, recurse, exclusions);
        if (m.bCancel) return;
      }
      view.AdvanceProgress();
    }
    ui::DoEvents();
  }
  if (m.bCancel) return;
  if (duplicates) CompareDuplicateFiles();
}

std::vector<std::string> AdvancedScanNotes() { return Notes(); }

}  // namespace kvo
