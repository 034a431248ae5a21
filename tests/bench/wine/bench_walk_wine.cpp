// The folder scanners' walk on the Windows layer (run under Wine by scripts/bench)
// against a bare FindFirstFileExW walk of the same tree that reads the same fields.
//   kvo_wine_bench walk TREE [RUNS]   best of RUNS (3) of each walk, with the ratios
//   kvo_wine_bench memory TREE        the process's peak memory once the pattern scan
//                                     ("*.tmp") has built its result list
//   kvo_wine_bench compare TREE       the duplicate comparison of every file of the tree
//                                     (one group per name), and the load of its rows
//   kvo_wine_bench clean FOLDER       the clean of 100,000 duplicate rows with and
//                                     without the re-check of their groups
// Prints "name: value" lines.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "advanced/DuplicateFinder.h"
#include "core/mdlPubSelf.h"
#include "engine/EngineView.h"
#include "engine/FolderScanners.h"
#include "platform/HelperLib.h"
#include "tests/bench/BenchDuplicateClean.h"

namespace {

using namespace kvo;

// The engine's view over plain control models: rows are kept, nothing is drawn.
class BenchView : public ModelView {
 public:
  int ProgressWidth() override { return 3000; }
  // The comparison steps the bar once before its load of the groups and once after.
  void AdvanceProgress() override { steps.push_back(std::chrono::steady_clock::now()); }
  std::vector<std::chrono::steady_clock::time_point> steps;
};

std::wstring Wide(const std::string& s) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

struct BareResult {
  std::uint64_t files = 0, bytes = 0, timeSum = 0;
};

// Depth first with an explicit stack, files and folders as the listing gives them,
// links not entered; size and the three times read as the scanners read them.
BareResult BareWalk(const std::wstring& top) {
  BareResult r;
  std::vector<std::wstring> pending{top};
  WIN32_FIND_DATAW d;
  while (!pending.empty()) {
    const std::wstring folder = std::move(pending.back());
    pending.pop_back();
    HANDLE h = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr,
                                  FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) continue;
    do {
      if (d.cFileName[0] == L'.' && (d.cFileName[1] == 0 || (d.cFileName[1] == L'.' && d.cFileName[2] == 0)))
        continue;
      if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (!(d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) pending.push_back(folder + L"\\" + d.cFileName);
        continue;
      }
      ++r.files;
      r.bytes += (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
      r.timeSum += d.ftCreationTime.dwLowDateTime ^ d.ftLastWriteTime.dwLowDateTime ^ d.ftLastAccessTime.dwLowDateTime;
    } while (::FindNextFileW(h, &d));
    ::FindClose(h);
  }
  return r;
}

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

template <class F>
double Best(int runs, F&& f) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const double ms = MsSince(t0);
    if (ms < best) best = ms;
  }
  return best;
}

void Setup(BenchView& view) {
  SetView(&view);
  Mod().CreateSharedObjects();
  Mod().bCancel = false;
}

int Walk(const std::string& tree, int runs) {
  BenchView view;
  Setup(view);
  BareResult bare;
  const double bareMs = Best(runs, [&] { bare = BareWalk(Wide(tree)); });
  std::printf("wine_walk_tree_files: %llu\n", static_cast<unsigned long long>(bare.files));
  std::printf("wine_walk_bare_findfirstfileex_ms: %.1f\n", bareMs);
  int rows = 0;
  const double filesMs = Best(runs, [&] {
    view.list.Clear();
    ScanFolderFiles(tree, "T");
    rows = view.list.Count();
  });
  std::printf("wine_walk_scan_folder_files_ms: %.1f\n", filesMs);
  std::printf("wine_walk_scan_folder_files_rows: %d\n", rows);
  std::printf("wine_walk_scan_folder_files_ratio: %.2f\n", filesMs / bareMs);
  const double patternMs = Best(runs, [&] {
    view.list.Clear();
    ScanFolderPattern(tree, "T", "*.tmp");
    rows = view.list.Count();
  });
  std::printf("wine_walk_scan_folder_pattern_ms: %.1f\n", patternMs);
  std::printf("wine_walk_scan_folder_pattern_rows: %d\n", rows);
  std::printf("wine_walk_scan_folder_pattern_ratio: %.2f\n", patternMs / bareMs);
  view.list.Clear();
  SetView(nullptr);
  return bare.files > 0 ? 0 : 1;
}

int Memory(const std::string& tree) {
  BenchView view;
  Setup(view);
  ScanFolderPattern(tree, "T", "*.tmp");
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &pmc, sizeof pmc)) return 1;
  std::printf("wine_result_list_rows: %d\n", view.list.Count());
  std::printf("wine_peak_working_set_mb: %.1f\n", static_cast<double>(pmc.PeakWorkingSetSize) / 1048576.0);
  std::printf("wine_peak_private_mb: %.1f\n", static_cast<double>(pmc.PeakPagefileUsage) / 1048576.0);
  SetView(nullptr);
  return 0;
}

// Every file of the tree by one listing function, depth first, links not entered:
// visit(folder with its final "\\", entry).
template <class List, class Visit>
void ForEachFile(const std::string& tree, List&& list, Visit&& visit) {
  std::vector<std::string> pending{tree};
  while (!pending.empty()) {
    const std::string folder = std::move(pending.back()) + "\\";
    pending.pop_back();
    for (const plat::DirEntry& e : list(folder).value_or(std::vector<plat::DirEntry>{})) {
      if (!e.IsDir()) visit(folder, e);
      else if (!e.IsReparse()) pending.push_back(folder + e.name);
    }
  }
}

std::size_t CountFiles(const std::string& tree, std::optional<std::vector<plat::DirEntry>> (*list)(const std::string&)) {
  std::size_t files = 0;
  ForEachFile(tree, list, [&](const std::string&, const plat::DirEntry&) { ++files; });
  return files;
}

// Every file of the tree recorded as the scan records a candidate, from the listing.
std::vector<std::string> RecordTree(const std::string& tree) {
  std::vector<std::string> paths;
  ForEachFile(tree, plat::ListDirIdentified, [&](const std::string& folder, const plat::DirEntry& e) {
    RecordDuplicateCandidate(folder, e);
    paths.push_back(folder + e.name);
  });
  FlushDuplicateCandidates();
  return paths;
}

int Compare(const std::string& tree) {
  BenchView view;
  Setup(view);
  CreateDataFolders();
  Mod().sDupSize = "N";
  Mod().sDupModified = "N";
  std::printf("wine_walk_listdir_ms: %.1f\n",
              Best(2, [&] { CountFiles(tree, plat::ListDir); }));
  std::printf("wine_walk_listdir_identified_ms: %.1f\n",
              Best(2, [&] { CountFiles(tree, plat::ListDirIdentified); }));
  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<std::string> paths = RecordTree(tree);
  std::printf("wine_compare_record_listings_ms: %.1f\n", MsSince(t0));
  std::printf("wine_compare_candidates: %zu\n", paths.size());
  view.steps.clear();
  const auto t1 = std::chrono::steady_clock::now();
  CompareDuplicateFiles();
  const double all = MsSince(t1);
  if (view.steps.size() == 2) {
    std::printf("wine_compare_groups_ms: %.1f\n", std::chrono::duration<double, std::milli>(view.steps[0] - t1).count());
    std::printf("wine_compare_load_ms: %.1f\n",
                std::chrono::duration<double, std::milli>(view.steps[1] - view.steps[0]).count());
  }
  std::printf("wine_compare_with_load_ms: %.1f\n", all);
  std::printf("wine_compare_rows: %d\n", view.list.Count());
  // What the comparison would spend opening every candidate for its identity instead,
  // and what a lookup of each row's file by name costs: from the first 10,000 paths.
  const std::size_t sample = std::min<std::size_t>(paths.size(), 10000);
  auto perPath = [&](auto&& f) {
    const auto t = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < sample; ++i) f(paths[i]);
    return MsSince(t) * 1000.0 / static_cast<double>(sample);
  };
  std::printf("wine_identity_open_us_per_file: %.1f\n", perPath([](const std::string& p) { plat::IgnoreResult(plat::FileIdentity(p)); }));
  std::printf("wine_stat_by_name_us_per_file: %.1f\n", perPath([](const std::string& p) { plat::IgnoreResult(plat::Stat(p)); }));
  std::printf("wine_stat_unnamed_us_per_file: %.1f\n", perPath([](const std::string& p) { plat::IgnoreResult(plat::StatUnnamed(p)); }));
  view.list.Clear();
  SetView(nullptr);
  return paths.empty() ? 1 : 0;
}

int Clean(const std::string& folder) {
  BenchView view;
  Setup(view);
  CreateDataFolders();
  const bench::DuplicateCleanFigures f = bench::BenchDuplicateClean(view, folder, 1);
  bench::PrintDuplicateClean("wine_duplicate_clean_100000", f);
  SetView(nullptr);
  return f.withCount > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kvo_wine_bench walk|memory|compare|clean TREE [RUNS]\n");
    return 2;
  }
  const std::string what = argv[1], tree = argv[2];
  if (what == "walk") return Walk(tree, argc > 3 ? std::atoi(argv[3]) : 3);
  if (what == "memory") return Memory(tree);
  if (what == "compare") return Compare(tree);
  if (what == "clean") return Clean(tree);
  return 2;
}
