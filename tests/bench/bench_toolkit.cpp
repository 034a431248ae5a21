// The toolkit's list model with 100,000 rows: bulk and sorted adds, a header
// click's sort, and the clean's walk removing 40,000 rows from the last to the first.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/ui/Controls.h"

namespace {
double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

kvo::ui::ListItem Row(int i) {
  kvo::ui::ListItem r;
  r.Text = i % 3 ? "Temporary Files" : "Junk Files";
  const unsigned h = static_cast<unsigned>(i) * 2654435761u;
  r.SubItems = {"file" + std::to_string(h % 100003) + ".tmp", "1.5", "C:\\Data\\Folder" + std::to_string(h % 977),
                "00000001.5"};
  r.Checked = true;
  r.Tag = std::string(1, 'F');
  return r;
}
}  // namespace

void BenchToolkit() {
  using namespace kvo::ui;
  constexpr int kRows = 100000;
  Form form("frmBench");
  ListView& lv = form.Make<ListView>("lsv");

  auto t0 = std::chrono::steady_clock::now();
  lv.BeginUpdate();
  for (int i = 0; i < kRows; ++i) lv.Add(Row(i));
  lv.EndUpdate();
  std::printf("toolkit list: add %d rows unsorted: %.1f ms\n", kRows, MsSince(t0));

  t0 = std::chrono::steady_clock::now();
  lv.SetSorted(true);
  lv.SetSortKey(1);
  lv.SetSortDescending(true);
  (void)lv.Row(1);
  std::printf("toolkit list: header click sort by Name: %.1f ms\n", MsSince(t0));

  t0 = std::chrono::steady_clock::now();
  int removed = 0;
  for (int i = lv.Count(); i >= 1; --i)
    if (i % 5 < 2) {
      lv.Remove(i);
      ++removed;
    }
  std::printf("toolkit list: clean walk removing %d of %d rows: %.1f ms\n", removed, kRows, MsSince(t0));

  lv.Clear();
  t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRows; ++i) lv.Add(Row(i));
  (void)lv.Row(1);
  std::printf("toolkit list: add %d rows with sorting on: %.1f ms\n", kRows, MsSince(t0));

  t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) {
    lv.Add(Row(kRows + i));
    (void)lv.Row(1);  // each add read at once: the worst case, one move of the rows per add
  }
  std::printf("toolkit list: 20 single adds into %d sorted rows, each read: %.1f ms\n", kRows, MsSince(t0));
}
