// The clean of 100,000 checked duplicate rows, with the re-check of their groups and
// without it (the same rows and deletes as plain file rows, no groups shown): one
// folder of kept files and 100 folders of copies of them, grouped by the comparison.
// Shared by the native and the Windows benchmarks.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "advanced/DuplicateFinder.h"
#include "core/mdlPubSelf.h"
#include "engine/Clean.h"
#include "engine/DuplicateRecheck.h"
#include "engine/EngineView.h"
#include "platform/Platform.h"

namespace kvo::bench {

struct DuplicateCleanFigures {
  double withMs = 1e300, withoutMs = 1e300;
  long long withCount = 0, withoutCount = 0;
  int rows = 0;
};

inline std::string NumberedName(const char* form, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, form, n);
  return buf;
}

// Writes the copies (and the kept files when missing), records every file as the
// scan does, compares and loads: the result list then holds the groups.
inline int GroupDuplicateTree(ModelView& view, const std::string& top, int names, int copies) {
  plat::IgnoreResult(plat::CreateDir(top));
  for (int c = 0; c <= copies; ++c) {
    const std::string folder = top + "\\" + NumberedName("c%03d", c);
    plat::IgnoreResult(plat::CreateDir(folder));
    for (int n = 0; n < names; ++n) {
      const std::string file = folder + "\\" + NumberedName("f%05d.txt", n);
      if (c == 0 && plat::StatUnnamed(file)) continue;
      plat::IgnoreResult(plat::WriteFileBytes(file, "x"));
    }
  }
  StartDuplicateCandidates();
  ForgetDuplicateGroups();
  for (int c = 0; c <= copies; ++c) {
    const std::string folder = top + "\\" + NumberedName("c%03d", c) + "\\";
    for (const plat::DirEntry& e : plat::ListDirIdentified(folder).value_or(std::vector<plat::DirEntry>{}))
      if (!e.IsDir()) RecordDuplicateCandidate(folder, e);
  }
  view.list.Clear();
  CompareDuplicateFiles();
  return view.list.Count();
}

inline DuplicateCleanFigures BenchDuplicateClean(ModelView& view, const std::string& top, int rounds) {
  constexpr int kNames = 1000, kCopies = 100;
  mdlPubSelf& m = Mod();
  m.sCleaningMethod = "D";
  // The copies are written after the kept files: one group per name whatever the times.
  m.sDupSize = "N";
  m.sDupModified = "N";
  DuplicateCleanFigures f;
  auto ms = [](auto t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  for (int round = 0; round < rounds; ++round) {
    // Without: the same rows as plain file rows, no group to check against.
    f.rows = GroupDuplicateTree(view, top, kNames, kCopies);
    ForgetDuplicateGroups();
    for (int i = 1; i <= view.list.Count(); ++i) view.list.Row(i).Text = "Junk File";
    auto t0 = std::chrono::steady_clock::now();
    f.withoutCount = CleanCheckedRows().count;
    f.withoutMs = std::min(f.withoutMs, ms(t0));

    GroupDuplicateTree(view, top, kNames, kCopies);
    t0 = std::chrono::steady_clock::now();
    f.withCount = CleanCheckedRows().count;
    f.withMs = std::min(f.withMs, ms(t0));
  }
  view.list.Clear();
  ForgetDuplicateGroups();
  return f;
}

inline void PrintDuplicateClean(const char* prefix, const DuplicateCleanFigures& f) {
  std::printf("%s_rows: %d\n", prefix, f.rows);
  std::printf("%s_without_recheck_ms: %.1f\n", prefix, f.withoutMs);
  std::printf("%s_without_recheck_cleaned: %lld\n", prefix, f.withoutCount);
  std::printf("%s_with_recheck_ms: %.1f\n", prefix, f.withMs);
  std::printf("%s_with_recheck_cleaned: %lld\n", prefix, f.withCount);
  std::printf("%s_recheck_ratio: %.2f\n", prefix, f.withMs / f.withoutMs);
  std::fflush(stdout);
}

}  // namespace kvo::bench
