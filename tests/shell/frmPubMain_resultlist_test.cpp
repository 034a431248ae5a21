// The result list's own handlers on the main window: column sorting, the check-all
// box and the buttons that follow the scan.
#include <gtest/gtest.h>

#include "engine/ResultRow.h"
#include "shell/frmPubMain.h"

namespace kvo {
namespace {

class ResultListHandlers : public ::testing::Test {
 protected:
  void SetUp() override { f = &CreateMainForm(); }
  void TearDown() override { DestroyMainForm(); }
  void Add(const char* type, const char* name, const char* size, const char* key, bool checked = true) {
    AddResultRow({type, checked, name, size, "C:\\x", key, ActionTag::F(), std::nullopt});
  }
  std::string Names() {
    std::string s;
    for (int i = 1; i <= f->lsvResult.Count(); ++i) s += f->lsvResult.Row(i).SubItems[0] + " ";
    return s;
  }
  frmPubMain* f = nullptr;
};

TEST_F(ResultListHandlers, SizeColumnSortsByTheHiddenKeyAndEveryClickFlipsTheOrder) {
  Add("T", "ten", "10.", "00000010.0");
  Add("T", "na", "N/A", "00000000.0");
  Add("T", "two", "2.", "00000002.0");
  Add("T", "big", "1,234.5", "00001234.5");
  f->lsvResult_ColumnClick(3);  // starts ascending, so the first click sorts descending
  EXPECT_EQ(Names(), "big ten two na ");
  f->lsvResult_ColumnClick(3);
  EXPECT_EQ(Names(), "na two ten big ");
  EXPECT_EQ(f->lsvResult.SortKey(), 4);

  f->lsvResult_ColumnClick(2);  // Name: descending again
  EXPECT_EQ(Names(), "two ten na big ");
  EXPECT_TRUE(f->lsvResult.SortDescending());
  f->lsvResult_ColumnClick(4);  // Location: the opposite direction to the Name sort
  EXPECT_FALSE(f->lsvResult.SortDescending());
  EXPECT_EQ(f->lsvResult.SortKey(), 3);
  f->lsvResult_ColumnClick(1);
  EXPECT_EQ(f->lsvResult.SortKey(), 0);
  EXPECT_TRUE(f->lsvResult.Sorted());
}

TEST_F(ResultListHandlers, CheckAllBoxChangesRowsOnlyWhenTheUserChangesIt) {
  Add("Time Zones", "a", "N/A", "00000000.0", false);  // list-all rows come unchecked
  Add("Time Zones", "b", "N/A", "00000000.0", false);
  Add("Fonts Issues", "c", "N/A", "00000000.0", true);
  f->cbxAll.SetValue(1);  // what the end of a scan does
  EXPECT_FALSE(f->lsvResult.Row(1).Checked);
  EXPECT_FALSE(f->lsvResult.Row(2).Checked);
  EXPECT_TRUE(f->lsvResult.Row(3).Checked);

  f->cbxAll.UserClick();
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(f->lsvResult.Row(i).Checked) << i;
  f->cbxAll.UserClick();
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(f->lsvResult.Row(i).Checked) << i;
}

TEST_F(ResultListHandlers, MainButtonsFollowTheScan) {
  f->SetMainButtonsEnabled(false);
  const ui::Control* buttons[] = {&f->cbxAll, &f->sbtClean, &f->sbtRepair, f->sbtToolbar[0],
                                  f->sbtToolbar[1], f->sbtToolbar[2], f->sbtToolbar[3]};
  for (const auto* b : buttons) EXPECT_FALSE(b->Enabled()) << b->Name;
  EXPECT_TRUE(f->sbtScan.Enabled());
  f->SetMainButtonsEnabled(true);
  for (const auto* b : buttons) EXPECT_TRUE(b->Enabled()) << b->Name;
}

}  // namespace
}  // namespace kvo
