#include "advanced/DuplicateFinder.h"

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "advanced/AdvancedPaths.h"
#include "advanced/MessageTurns.h"
#include "advanced/TextLines.h"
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

// Held candidate lines, by bucket file, in the order the buckets were first met.
struct PendingBuckets {
  std::unordered_map<std::string, std::size_t> index;
  std::vector<std::pair<std::string, std::string>> buckets;  // file, lines (8-bit)
  std::size_t bytes = 0;
};
PendingBuckets& Pending() {
  static PendingBuckets p;
  return p;
}

// The size and modification time each candidate had in its folder's listing, so the
// comparison need not look each file up again; a line the scan did not record is
// looked up. Held until the comparison ends.
struct Recorded {
  std::uint64_t size;
  plat::FileTime modified;
  std::optional<plat::FileId> id;  // read when the comparison needs it, if the listing gave none
};
std::unordered_map<std::string, Recorded>& RecordedCandidates() {
  static std::unordered_map<std::string, Recorded> r;
  return r;
}
// What the first file of each group written by the comparison was when the group was
// formed, for the clean's re-check; until the next scan starts.
std::unordered_map<std::string, FormedFile>& FormedHeads() {
  static std::unordered_map<std::string, FormedFile> h;
  return h;
}
constexpr std::size_t kFlushBytes = 16u << 20;

std::string BucketCaption(const std::string& folderName) {
  return folderName.size() > 1 ? std::string("other") : "'" + folderName + "*'";
}

struct Candidate {
  std::size_t line = 0;  // index in the bucket
  std::string path;
  Recorded* recorded;
};

// Groups one bucket: the candidates equal under the enabled tests form one group
// headed by the first of them. Equality is transitive, so grouping by the tested
// values gives what comparing every pair in bucket order gives, in linear time.
std::vector<std::vector<Candidate>> GroupBucket(const std::vector<std::string>& lines, bool bySize,
                                                bool byTime) {
  struct Key {
    std::uint64_t size;
    plat::FileTime time;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      // Mixed in 64 bits; a 32-bit size_t keeps the low half.
      return std::hash<std::uint64_t>()(k.size) ^
             static_cast<std::size_t>(std::hash<std::int64_t>()(k.time) * 0x9E3779B97F4A7C15ull);
    }
  };
  std::unordered_map<Key, std::size_t, KeyHash> classOf;
  std::vector<std::vector<Candidate>> classes;
  auto& recorded = RecordedCandidates();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    auto known = recorded.find(lines[i]);
    if (known == recorded.end()) {
      const auto st = plat::StatUnnamed(lines[i]);
      if (!st || st->IsDir()) continue;  // a file that cannot be opened matches nothing
      known = recorded.emplace(lines[i], Recorded{st->size, st->modified, std::nullopt}).first;
    }
    Recorded& r = known->second;
    const Key key{bySize ? r.size : 0, byTime ? r.modified : 0};
    auto [it, fresh] = classOf.emplace(key, classes.size());
    if (fresh) classes.emplace_back();
    classes[it->second].push_back({i, lines[i], &r});
  }
  // One file reached by two paths (the same path twice, a drive letter substituted
  // onto a folder, a volume mounted twice, a hard link) is never its own duplicate:
  // only the first path of each file stays. A file whose identity cannot be read
  // (gone since the scan, say) cannot be told apart from the others and is left out.
  struct IdHash {
    std::size_t operator()(const plat::FileId& id) const {
      return std::hash<std::uint64_t>()(id.index) ^
             static_cast<std::size_t>(std::hash<std::uint64_t>()(id.volume) * 0x9E3779B97F4A7C15ull);
    }
  };
  std::vector<std::vector<Candidate>> groups;
  for (auto& c : classes) {
    if (c.size() < 2) continue;
    std::vector<Candidate> group;
    std::unordered_set<plat::FileId, IdHash> seen;
    for (Candidate& cand : c) {
      if (!cand.recorded->id) cand.recorded->id = plat::FileIdentity(cand.path);
      if (!cand.recorded->id || !seen.insert(*cand.recorded->id).second) continue;
      group.push_back(std::move(cand));
    }
    if (group.size() >= 2) groups.push_back(std::move(group));
  }
  return groups;
}

// Line count as the text-file helper counts it: the piece after a final line end counts.
std::int64_t CountedLines(const std::string& bytes) {
  if (bytes.empty()) return 0;
  std::int64_t n = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++n;
  }
  return n;
}

void CompareBucket(const std::string& bucketFolder, const std::string& bucketFile, bool bySize, bool byTime) {
  const std::string path = ChildPath(ChildPath(kScannedArea, bucketFolder), bucketFile);
  const auto bytes = plat::ReadFileBytes(path);
  if (bytes && CountedLines(*bytes) >= 3) {
    std::vector<std::string> lines = SplitTextLines(*bytes);
    for (std::string& l : lines) l = plat::AnsiToUtf8(l);
    const std::string compared = ChildPath(kComparedArea, bucketFolder);
    for (const auto& group : GroupBucket(lines, bySize, byTime)) {
      std::string text;
      for (const Candidate& c : group) text += plat::Utf8ToAnsi(c.path) + "\r\n";
      const Recorded& head = *group.front().recorded;
      FormedHeads()[group.front().path] = {head.size, head.modified, head.id};
      plat::IgnoreResult(plat::WriteFileBytes(ChildPath(compared, bucketFile + "_" + std::to_string(group.front().line)), text));
    }
  }
  plat::IgnoreResult(plat::DeleteFileForced(path));
}

bool gLoading = false;

}  // namespace

std::string BucketFolderOf(const std::string& fileName) {
  if (!fileName.empty()) {
    const char c = fileName[0];
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 0x20));
    if (c >= 'A' && c <= 'Z') return std::string(1, c);
  }
  return "other";
}

std::string BucketFileOf(const std::string& fileName) {
  return ChildPath(ChildPath(kScannedArea, BucketFolderOf(fileName)), fileName);
}

void RecordDuplicateCandidate(const std::string& folderWithSlash, const plat::DirEntry& file) {
  const std::string& fileName = file.name;
  const std::string path = ChildPath(folderWithSlash, fileName);
  // The bucket files are 8-bit text: a path the code page cannot hold exactly would
  // come back naming another file, so it is not recorded.
  std::string line = plat::Utf8ToAnsi(path);
  if (line.empty() || plat::AnsiToUtf8(line) != path) return;
  RecordedCandidates()[path] = {file.size, file.modified, file.id};
  line += "\r\n";
  PendingBuckets& p = Pending();
  const std::string bucket = BucketFileOf(fileName);
  auto [it, fresh] = p.index.emplace(bucket, p.buckets.size());
  if (fresh) p.buckets.emplace_back(bucket, std::string());
  p.buckets[it->second].second += line;
  p.bytes += line.size();
  if (p.bytes >= kFlushBytes) FlushDuplicateCandidates();
}

void FlushDuplicateCandidates() {
  PendingBuckets& p = Pending();
  for (const auto& [file, lines] : p.buckets) {
    try {
      plat::IgnoreResult(plat::AppendFileBytes(file, lines));
    } catch (...) {
      plat::GoOnRegardless("FlushDuplicateCandidates");
    }
  }
  p.index.clear();
  p.buckets.clear();
  p.bytes = 0;
}

void StartDuplicateCandidates() {
  PendingBuckets& p = Pending();
  p.index.clear();
  p.buckets.clear();
  p.bytes = 0;
  RecordedCandidates().clear();
  FormedHeads().clear();
  for (const char* area : {kScannedArea, kComparedArea}) {
    for (const plat::DirEntry& folder : plat::ListDir(area).value_or(std::vector<plat::DirEntry>{})) {
      if (!folder.IsDir() || folder.IsReparse() || !text::IsChildName(folder.name)) continue;
      const std::string bucketFolder = ChildPath(area, folder.name);
      for (const plat::DirEntry& file : plat::ListDir(bucketFolder).value_or(std::vector<plat::DirEntry>{}))
        if (!file.IsDir() && text::IsChildName(file.name))
          plat::IgnoreResult(plat::DeleteFileForced(ChildPath(bucketFolder, file.name)));
    }
  }
}

void CompareDuplicateFiles() {
  EngineView& view = View();
  mdlPubSelf& m = Mod();
  try {
    FlushDuplicateCandidates();
    view.LoaderTimer().SetInterval(kLoaderIntervalMs);
    const bool bySize = m.sDupSize == "Y";
    const bool byTime = m.sDupModified == "Y";
    MessageTurns turn(true);
    const auto folders = plat::ListDir(kScannedArea);
    for (const plat::DirEntry& folder : folders.value_or(std::vector<plat::DirEntry>{})) {
      if (!folder.IsDir() || folder.IsReparse() || !text::IsChildName(folder.name)) continue;
      view.SetStatus("Comparing for " + BucketCaption(folder.name) + " duplicate files, please wait...", false);
      const auto files = plat::ListDir(ChildPath(kScannedArea, folder.name));
      for (const plat::DirEntry& file : files.value_or(std::vector<plat::DirEntry>{})) {
        if (file.IsDir() || file.IsReparse() || !text::IsChildName(file.name)) continue;
        try {
          CompareBucket(folder.name, file.name, bySize, byTime);
        } catch (...) {
          plat::GoOnRegardless("CompareDuplicateFiles");
          // A bucket that fails is left; the others are compared.
        }
        turn(false);
      }
      turn(true);
    }
  } catch (...) {
    plat::GoOnRegardless("CompareDuplicateFiles");
  }
  RecordedCandidates().clear();
  try {
    view.AdvanceProgress();
    view.LoaderTimer().SetInterval(0);
    LoadDuplicateResults();
    view.AdvanceProgress();
  } catch (...) {
    plat::GoOnRegardless("CompareDuplicateFiles");
  }
}

void LoadDuplicateResults() {
  // A tick that falls due during a load's own message-loop turn would load the same
  // group files again.
  if (gLoading) return;
  gLoading = true;
  EngineView& view = View();
  MessageTurns turn;
  try {
    ResultListLock lock;
    const auto folders = plat::ListDir(kComparedArea);
    for (const plat::DirEntry& folder : folders.value_or(std::vector<plat::DirEntry>{})) {
      if (!folder.IsDir() || folder.IsReparse() || !text::IsChildName(folder.name)) continue;
      view.SetStatus("Loading " + BucketCaption(folder.name) + " duplicate files, please wait...", false);
      const std::string groupFolder = ChildPath(kComparedArea, folder.name);
      const auto files = plat::ListDir(groupFolder);
      for (const plat::DirEntry& file : files.value_or(std::vector<plat::DirEntry>{})) {
        if (file.IsDir() || file.IsReparse() || !text::IsChildName(file.name)) continue;
        turn();  // between whole groups: no group file is open across it
        const std::string groupFile = ChildPath(groupFolder, file.name);
        try {
          bool head = true;
          std::string keptPath;
          FormedFile kept;
          std::vector<std::string> duplicates;
          for (std::string& line : ReadTextLines(groupFile)) {
            if (line.empty()) continue;
            const auto st = plat::StatUnnamed(line);
            if (!st || st->IsDir()) continue;  // gone since the comparison: no row
            if (head) {
              keptPath = line;
              // What the comparison formed the group on; where its first file is gone,
              // or no comparison of this scan wrote the group, the kept file as it
              // stands now.
              const auto formed = FormedHeads().find(line);
              kept = formed != FormedHeads().end() && formed->second.id
                         ? formed->second
                         : FormedFile{st->size, st->modified, plat::FileIdentity(line)};
            }
            ResultRow row;
            row.type = "Duplicate File";
            row.checked = !head;
            row.name = NameOfPath(line);
            row.size = SizeTextOfBytes(st->size);
            row.location = FolderOfPath(line);
            row.sortKey = SortKeyOfBytes(st->size);
            row.tag = ActionTag::F();
            if (head) row.foreColor = kDuplicateHeadColour;
            AddResultRow(row);
            if (!head) duplicates.push_back(std::move(line));
            head = false;  // the first file that is still there is the one kept
          }
          if (!keptPath.empty()) AddDuplicateGroup(keptPath, kept, std::move(duplicates));
        } catch (...) {
          plat::GoOnRegardless("LoadDuplicateResults");
        }
        plat::IgnoreResult(plat::DeleteFileForced(groupFile));
      }
      ui::DoEvents();
    }
  } catch (...) {
    plat::GoOnRegardless("LoadDuplicateResults");
  }
  try {
    const std::int64_t c = view.ResultList().Count();
    std::string status = Mod().bCancel ? "Canceled, " : "Finished, ";
    if (c == 0)
      status += "no item found.";
    else
      status += std::string("please click <Clean> or press <F5> to clean the checked ") + (c > 1 ? "items." : "item.");
    view.SetStatus(status, false);
  } catch (...) {
    plat::GoOnRegardless("LoadDuplicateResults");
  }
  gLoading = false;
}

}  // namespace kvo
