// Folder scanners against a bare walk of the same tree, and the clean's growth with
// the number of rows. Each figure is the best of a few runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/mdlPubSelf.h"
#include "engine/FolderScanners.h"
#include "engine/ResultRow.h"
#include "engine/ScanFunction.h"
#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"
#include "shell/frmPubMain.h"
#include "tests/bench/BenchTree.h"

namespace {

using namespace kvo;

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Best(int runs, const std::function<void()>& before, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    before();
    const auto t0 = std::chrono::steady_clock::now();
    work();
    best = std::min(best, MsSince(t0));
  }
  return best;
}

void Setup() {
  plat::posix::ResetEnvironment();
  DestroyMainForm();
  frmPubMain& f = CreateMainForm();
  f.sbtCancel.SetVisible(false);
  f.lblProgMO.SetWidth(3000);
  mdlPubSelf& m = Mod();
  m.CreateSharedObjects();
  m.bCancel = false;
}

// What any walk must read: every entry's name, size and times.
struct WalkSum {
  std::uint64_t files = 0, bytes = 0;
  plat::FileTime times = 0;
};
void BareWalk(const std::string& folder, WalkSum& sum) {
  auto entries = plat::ListDir(folder);
  if (!entries) return;
  for (const plat::DirEntry& e : *entries) {
    if (e.IsDir()) continue;
    ++sum.files;
    sum.bytes += e.size;
    sum.times ^= e.accessed ^ e.modified;
  }
  for (const plat::DirEntry& e : *entries)
    if (e.IsDir() && !e.IsReparse()) BareWalk(folder + "\\" + e.name, sum);
}

}  // namespace

void BenchScanners() {
  Setup();
  const std::string top = "C:\\Tree";
  bench::MakeBenchTree(top);
  frmPubMain& f = MainForm();
  auto clear = [&] { f.lsvResult.Clear(); };

  WalkSum sum;
  BareWalk(top, sum);  // warms the caches for every figure alike
  // Rounds of the three, each figure the best of its rounds, so that a slow moment
  // of the machine does not fall on one of them only.
  double walk = 1e300, files = 1e300, pattern = 1e300;
  int filesRows = 0, patternRows = 0;
  for (int round = 0; round < 5; ++round) {
    walk = std::min(walk, Best(1, [] {}, [&] { WalkSum s; BareWalk(top, s); sum = s; }));
    files = std::min(files, Best(1, clear, [&] { ScanFolderFiles(top, "Temporary File"); }));
    filesRows = f.lsvResult.Count();
    pattern = std::min(pattern, Best(1, clear, [&] { ScanFolderPattern(top, "Windows Log File", "*.log;*.chk;*.tmp;file?.dat"); }));
    patternRows = f.lsvResult.Count();
  }
  clear();

  std::printf("scan_tree_files: %llu\n", static_cast<unsigned long long>(sum.files));
  std::printf("scan_bare_walk_ms: %.1f\n", walk);
  std::printf("scan_folder_files_ms: %.1f\n", files);
  std::printf("scan_folder_files_rows: %d\n", filesRows);
  std::printf("scan_folder_files_ratio: %.2f\n", files / walk);
  std::printf("scan_folder_pattern_ms: %.1f\n", pattern);
  std::printf("scan_folder_pattern_rows: %d\n", patternRows);
  std::printf("scan_folder_pattern_ratio: %.2f\n", pattern / walk);
  std::fflush(stdout);
  DestroyMainForm();
}

// "Windows Log Files" walks the whole Windows folder: it must cost no more than the
// scanner's own walk of it, against the bare walk of the same tree.
void BenchSystem() {
  Setup();
  const std::string windows = plat::GetEnv("WinDir");
  bench::MakeBenchTree(windows + "\\Tree");
  frmPubMain& f = MainForm();
  auto clear = [&] { f.lsvResult.Clear(); };
  WalkSum sum;
  BareWalk(windows, sum);
  double walk = 1e300, scanner = 1e300, logs = 1e300;
  int rows = 0;
  for (int round = 0; round < 5; ++round) {
    walk = std::min(walk, Best(1, [] {}, [&] { WalkSum s; BareWalk(windows, s); sum = s; }));
    scanner = std::min(scanner, Best(1, clear, [&] { ScanFolderPattern(windows, "Windows Log File", "*.log"); }));
    logs = std::min(logs, Best(1, clear, [&] { ScanFunction("Windows Log Files"); }));
    rows = f.lsvResult.Count();
  }
  clear();
  std::printf("system_windows_tree_files: %llu\n", static_cast<unsigned long long>(sum.files));
  std::printf("system_bare_walk_ms: %.1f\n", walk);
  std::printf("system_log_scanner_ms: %.1f\n", scanner);
  std::printf("system_log_files_ms: %.1f\n", logs);
  std::printf("system_log_files_rows: %d\n", rows);
  std::printf("system_log_files_over_scanner: %.2f\n", logs / scanner);
  std::printf("system_log_files_over_bare_walk: %.2f\n", logs / walk);
  std::fflush(stdout);
  DestroyMainForm();
}

void BenchClean() {
  Setup();
  frmPubMain& f = MainForm();
  Mod().sCleaningMethod = std::string(1, 'D');  // not = "D": g++ 12 warns falsely (-Wrestrict) on that assign
  auto cleanOf = [&](int rows) {
    const std::string dir = "C:\\Clean" + std::to_string(rows);
    const std::string host = plat::posix::HostPath(dir);
    ::mkdir(host.c_str(), 0777);
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
      f.lsvResult.Clear();
      for (int i = 0; i < rows; ++i) {
        std::string name = std::to_string(i);  // built in steps: "f" + ... trips a false -Wrestrict in g++ 12
        name.insert(0, 1, 'f');
        name += ".tmp";
        std::ofstream(host + "/" + name) << "x";
        AddFileRow("Temporary File", name, 1, dir);
      }
      const auto t0 = std::chrono::steady_clock::now();
      f.sbtClean_Click();
      best = std::min(best, MsSince(t0));
      if (f.lsvResult.Count() != 0) std::printf("clean_rows_left_%d: %d\n", rows, f.lsvResult.Count());
    }
    return best;
  };
  const double small = cleanOf(10000);
  const double large = cleanOf(40000);
  std::printf("clean_10000_rows_ms: %.1f\n", small);
  std::printf("clean_40000_rows_ms: %.1f\n", large);
  std::printf("clean_growth_40000_over_10000: %.2f\n", large / small);
  std::fflush(stdout);
  DestroyMainForm();
}
