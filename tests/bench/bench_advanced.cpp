// The Advanced scan with all six functions over the generated 200,000-file tree
// against one find pass over it that reads the same metadata, and the comparison of
// 200,000 duplicate candidates. Each figure is the best of a few runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "advanced/AdvancedScan.h"
#include "advanced/AdvancedPaths.h"
#include "advanced/DuplicateFinder.h"
#include "advanced/JunkTypes.h"
#include "core/mdlPubSelf.h"
#include "engine/EngineView.h"
#include "platform/Platform.h"
#include "platform/posix/PosixEnv.h"
#include "tests/bench/BenchDuplicateClean.h"
#include "tests/bench/BenchTree.h"

namespace {

using namespace kvo;

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

class BenchView final : public ModelView {
 public:
  int ProgressWidth() override { return 3000; }
  // The comparison steps the bar once before its load of the groups and once after.
  void AdvanceProgress() override { steps.push_back(std::chrono::steady_clock::now()); }
  std::vector<std::chrono::steady_clock::time_point> steps;
};

}  // namespace

void BenchAdvanced() {
  plat::posix::ResetEnvironment();
  BenchView view;
  SetView(&view);
  mdlPubSelf& m = Mod();
  m = mdlPubSelf{};
  m.CreateSharedObjects();
  CreateDataFolders();
  LoadJunkTypes();
  m.sLastAccessedFileDays = "365";
  m.sExceptFolders = "C:\\WINDOWS/Windows System Folder|Recycle Bin/All Recycle Bins";
  m.sDupCommonTypes = "*.txt;*.pdf;*.doc;*.xls;*.ppt;*.avi;*.wmv;*.mp3;*.mpg;*.jpg;*.gif;*.bmp;*.zip;*.rar;*.7z;*.exe";
  m.sDupSize = "Y";
  m.sDupModified = "Y";
  m.sDupOnlyCommon = "Y";
  m.sDupNeedLeast = "N";  // the tree's files are small: every .txt and .gif is a candidate
  m.sDupLeastSize = "10";

  const std::string top = "C:\\Tree";
  bench::MakeBenchTree(top);
  const std::string host = plat::posix::HostPath(top);

  view.functions.AddItem("Uncheck All");
  for (const char* c : {"Invalid Shortcuts", "Duplicate Files", "Empty Folders and Files",
                        "Last Accessed 365 Days Before", "Redundant DLLs", "Junk Files"}) {
    view.functions.AddItem(c);
    view.functions.SetSelected(view.functions.ListCount() - 1, true);
  }
  ui::TreeNode* root = view.tree.Add("", "Root", "My Computer", 4);
  view.tree.SetChecked(root, true);
  view.tree.SetChecked(view.tree.Add("Root", top, "Tree", 2), true);

  // One find pass that reads every entry's size and both times.
  const std::string find = "find '" + host + "' -printf '%s %A@ %T@\\n' >/dev/null";
  double findMs = 1e300, walkMs = 1e300, caseMs = 1e300;
  int walkRows = 0, caseRows = 0;
  for (int round = 0; round < 3; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    if (std::system(find.c_str()) != 0) std::printf("advanced_find_failed: 1\n");
    findMs = std::min(findMs, MsSince(t0));

    view.list.Clear();
    t0 = std::chrono::steady_clock::now();
    ScanFolderAdvanced(top, AdvancedKinds(), true);
    walkMs = std::min(walkMs, MsSince(t0));
    walkRows = view.list.Count();
    CompareDuplicateFiles();  // empties the work area for the next figure

    view.list.Clear();
    t0 = std::chrono::steady_clock::now();
    AdvancedScanCase();  // the walk, then the comparison and the load of its groups
    caseMs = std::min(caseMs, MsSince(t0));
    caseRows = view.list.Count();
  }
  std::printf("advanced_find_pass_ms: %.1f\n", findMs);
  std::printf("advanced_walk_all_six_ms: %.1f\n", walkMs);
  std::printf("advanced_walk_rows: %d\n", walkRows);
  std::printf("advanced_walk_ratio: %.2f\n", walkMs / findMs);
  std::printf("advanced_scan_with_comparison_ms: %.1f\n", caseMs);
  std::printf("advanced_scan_with_comparison_rows: %d\n", caseRows);
  std::printf("advanced_scan_with_comparison_ratio: %.2f\n", caseMs / findMs);

  // 200,000 candidates: every file of the tree, in the buckets of its ten names,
  // recorded from the folders' listings as the scan records them.
  double compareMs = 1e300, groupMs = 1e300, loadMs = 1e300;
  int compareRows = 0;
  for (int round = 0; round < 3; ++round) {
    auto record = [&](const std::string& folder) {
      for (const plat::DirEntry& e : plat::ListDirIdentified(folder).value_or(std::vector<plat::DirEntry>{}))
        if (!e.IsDir()) RecordDuplicateCandidate(folder + "\\", e);
    };
    bench::ForEachBenchFolder(top, '\\', record);
    FlushDuplicateCandidates();
    view.list.Clear();
    m.sDupModified = "N";  // one group per name, 20,000 files each
    view.steps.clear();
    const auto t0 = std::chrono::steady_clock::now();
    CompareDuplicateFiles();
    compareMs = std::min(compareMs, MsSince(t0));
    compareRows = view.list.Count();
    if (view.steps.size() == 2) {
      groupMs = std::min(groupMs, std::chrono::duration<double, std::milli>(view.steps[0] - t0).count());
      loadMs = std::min(loadMs, std::chrono::duration<double, std::milli>(view.steps[1] - view.steps[0]).count());
    }
  }
  // The comparison proper (buckets into group files), then the load of 200,000 rows.
  std::printf("duplicate_compare_200000_groups_ms: %.1f\n", groupMs);
  std::printf("duplicate_compare_200000_load_ms: %.1f\n", loadMs);
  std::printf("duplicate_compare_200000_ms: %.1f\n", compareMs);
  std::printf("duplicate_compare_200000_rows: %d\n", compareRows);
  std::fflush(stdout);

  bench::PrintDuplicateClean("duplicate_clean_100000", bench::BenchDuplicateClean(view, "C:\\DupClean", 3));
  SetView(nullptr);
  m.ReleaseSharedObjects();
}
