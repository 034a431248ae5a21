#include "engine/DuplicateRecheck.h"

#include <string_view>

#include "platform/HelperLib.h"

namespace kvo {

namespace {

struct Group {
  std::string keptPath;
  FormedFile kept;
  std::vector<std::string> duplicates;
};

struct IdHash {
  std::size_t operator()(const plat::FileId& id) const {
    return std::hash<std::uint64_t>()(id.index) ^
           static_cast<std::size_t>(std::hash<std::uint64_t>()(id.volume) * 0x9E3779B97F4A7C15ull);
  }
};

struct Groups {
  std::vector<Group> groups;
  // Duplicate path, as its row names it -> group; made when a clean first asks, so
  // that loading the rows costs no entry per row.
  std::unordered_map<std::string_view, std::size_t> groupOf;
  std::size_t indexed = 0;  // groups in groupOf
  std::unordered_set<std::string> keptPaths;  // folded
  std::unordered_set<plat::FileId, IdHash> keptIds;

  std::optional<std::size_t> GroupOf(const std::string& path) {
    for (; indexed < groups.size(); ++indexed)
      for (const std::string& d : groups[indexed].duplicates) groupOf.insert_or_assign(std::string_view(d), indexed);
    const auto it = groupOf.find(path);
    if (it == groupOf.end()) return std::nullopt;
    return it->second;
  }
};
Groups& Shown() {
  static Groups g;
  return g;
}

// Where a path's name starts: after its last "\".
std::size_t NameStart(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

void ForgetDuplicateGroups() { Shown() = Groups{}; }

void AddDuplicateGroup(const std::string& keptPath, const FormedFile& kept, std::vector<std::string> duplicates) {
  Groups& g = Shown();
  g.keptPaths.insert(FoldCase(keptPath));
  if (kept.id) g.keptIds.insert(*kept.id);
  g.groups.push_back({keptPath, kept, std::move(duplicates)});
}

std::optional<plat::FileId> DuplicateRecheck::IdentityOf(const std::string& path) {
  const std::size_t at = NameStart(path);
  if (at == 0) return std::nullopt;
  const std::string folder = path.substr(0, at);
  const std::string folded = FoldCase(folder);
  auto it = listed_.find(folded);
  if (it == listed_.end()) {
    std::unordered_map<std::string, plat::FileId> ids;
    for (const plat::DirEntry& e : plat::ListDirIdentified(folder).value_or(std::vector<plat::DirEntry>{}))
      if (e.id) ids.emplace(FoldCase(e.name), *e.id);
    it = listed_.emplace(folded, std::move(ids)).first;
  }
  if (auto known = it->second.find(FoldCase(path.substr(at))); known != it->second.end()) return known->second;
  // A file system whose listing gives no identities: the file is asked itself.
  return plat::FileIdentity(path);
}

DuplicateRecheck::Verdict DuplicateRecheck::Check(const std::string& rowType, const std::string& path) {
  Groups& g = Shown();
  const bool duplicate = rowType == "Duplicate File";
  if (g.groups.empty() && !duplicate && acted_.empty()) return Verdict::Clean;
  const std::string folded = FoldCase(path);
  if (acted_.count(folded)) return Verdict::Handled;
  if (g.keptPaths.count(folded)) return Verdict::Leave;
  std::optional<plat::FileId> id;
  if (!g.keptIds.empty()) {
    id = IdentityOf(path);
    // The kept file reached by another path (a second drive letter, a hard link).
    if (id && g.keptIds.count(*id)) return Verdict::Leave;
  }
  if (!duplicate) return Verdict::Clean;

  const auto member = g.GroupOf(path);
  if (!member) return Verdict::Leave;  // a row of no group shown: nothing to check it against
  const Group& group = g.groups[*member];
  const auto now = plat::StatUnnamed(group.keptPath);
  if (!now || now->IsDir() || now->IsReparse()) return Verdict::Leave;
  if (now->size != group.kept.size || now->modified != group.kept.modified) return Verdict::Leave;
  const auto keptId = IdentityOf(group.keptPath);
  if (!keptId || (group.kept.id && *keptId != *group.kept.id)) return Verdict::Leave;  // replaced since
  if (!id) id = IdentityOf(path);
  if (!id || *id == *keptId) return Verdict::Leave;  // one file by two paths
  return Verdict::Clean;
}

void DuplicateRecheck::Acted(const std::string& path) { acted_.insert(FoldCase(path)); }

}  // namespace kvo
