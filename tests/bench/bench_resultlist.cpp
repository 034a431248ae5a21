// The result list with 100,000 rows: appending, sorting by each column, check-all.
// Each figure includes the read that makes the list settle its order.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/ResultRow.h"
#include "shell/frmPubMain.h"

namespace {
double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

void BenchResultList() {
  using namespace kvo;
  constexpr int kRows = 100000;
  frmPubMain& f = CreateMainForm();
  const char* types[] = {"Temporary Files", "Duplicate File", "Fonts Issues", "Junk Files"};

  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRows; ++i) {
    // Scrambled so that no column arrives in order.
    const unsigned h = static_cast<unsigned>(i) * 2654435761u;
    const std::string folder = "C:\\Data\\Folder" + std::to_string(h % 977);
    if (i % 5 == 0) {
      AddResultRow({types[h % 4], i % 3 != 0, "Value" + std::to_string(h % 100003), "N/A", "Registry",
                    "00000000.0", ActionTag::RI("HKEY_CURRENT_USER", "Software\\X" + std::to_string(h % 53), "v"),
                    std::nullopt});
    } else {
      AddFileRow(types[h % 4], "file" + std::to_string(h % 100003) + ".tmp", (h >> 7) % 50000000u, folder);
    }
  }
  std::printf("resultlist_append_100000_rows_ms: %.1f\n", MsSince(t0));

  const char* names[] = {"type", "name", "size", "location"};
  for (int column = 1; column <= 4; ++column) {
    t0 = std::chrono::steady_clock::now();
    f.lsvResult_ColumnClick(column);
    (void)f.lsvResult.Row(1);  // the list sorts when it is next read
    std::printf("resultlist_sort_%s_100000_rows_ms: %.1f\n", names[column - 1], MsSince(t0));
  }
  t0 = std::chrono::steady_clock::now();
  f.lsvResult_ColumnClick(3);
  (void)f.lsvResult.Row(1);
  std::printf("resultlist_sort_size_again_100000_rows_ms: %.1f\n", MsSince(t0));

  // A later scan adds to a sorted list.
  t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 10000; ++i) AddFileRow("Junk Files", "late" + std::to_string(i), i * 37u, "C:\\Late");
  (void)f.lsvResult.Row(1);
  std::printf("resultlist_append_10000_rows_sorted_ms: %.1f\n", MsSince(t0));

  t0 = std::chrono::steady_clock::now();
  f.cbxAll.UserClick();
  f.cbxAll.UserClick();
  std::printf("resultlist_check_all_twice_100000_rows_ms: %.1f\n", MsSince(t0));

  t0 = std::chrono::steady_clock::now();
  DestroyMainForm();
  std::printf("resultlist_release_100000_rows_ms: %.1f\n", MsSince(t0));
}
