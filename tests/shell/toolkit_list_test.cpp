#include <gtest/gtest.h>

#include "platform/ui/Controls.h"

using namespace kvo::ui;

namespace {

ListItem Item(const std::string& text, std::vector<std::string> sub = {}) {
  ListItem r;
  r.Text = text;
  r.SubItems = std::move(sub);
  return r;
}

std::string Column(const ListView& lv, int key) {
  std::string s;
  for (int i = 1; i <= lv.Count(); ++i) s += ListView::SortText(lv.Row(i), key) + " ";
  return s;
}

TEST(ToolkitList, CompareTextAsTheListControlSorts) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"abc", "ABC", 0},             // case does not count
      {"Temp", "temporary", -1},     // a prefix first
      {"_x", "0", -1},               // punctuation before digits
      {"~x", "0", -1},               // also the symbols after 'z' in ASCII
      {"9", "a", -1},                // digits before letters
      {"Zeta", "alpha", 1},          // not by ASCII code
      {"10.", "2.", -1},             // texts, not numbers
      {"00000002.0", "00000010.0", -1},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", 0},  // Latin-1 letters fold too
      {"", "a", -1},
  };
  for (const auto& c : cases) {
    int r = ListView::CompareText(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    int back = ListView::CompareText(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

// What a header click does in the result list: sort by the column, flip the order.
void HeaderClick(ListView& lv, int key) {
  lv.SetSorted(true);
  lv.SetSortKey(key);
  lv.SetSortDescending(!lv.SortDescending());
}

TEST(ToolkitList, SortsByAColumnsTextAndEachClickFlipsTheOrder) {
  Form form("frmT");
  ListView& lv = form.Make<ListView>("lsv");
  lv.Add(Item("b", {"n3", "x2"}));
  lv.Add(Item("A", {"n1", "x1"}));
  lv.Add(Item("a", {"n2", "x2"}));
  lv.Add(Item("C", {"n4", ""}));
  lv.SetSortKey(1);
  EXPECT_EQ(Column(lv, 0), "b A a C ");  // a sort key alone does not sort

  HeaderClick(lv, 0);  // starts ascending, so the first click sorts descending
  EXPECT_TRUE(lv.SortDescending());
  EXPECT_EQ(Column(lv, 0), "C b A a ");  // "A" and "a" sort equal and keep their order
  HeaderClick(lv, 0);
  EXPECT_EQ(Column(lv, 0), "A a b C ");
  HeaderClick(lv, 2);  // another column flips the one order again
  EXPECT_EQ(Column(lv, 2), "x2 x2 x1  ");
  EXPECT_EQ(Column(lv, 0), "a b A C ");  // the two "x2" rows keep the order they had
  HeaderClick(lv, 5);  // a column the rows do not have sorts as empty text: order kept
  EXPECT_EQ(Column(lv, 0), "a b A C ");

  // Sorting stays on: new rows go to their place, after the rows equal to them.
  lv.SetSortKey(1);
  lv.SetSortDescending(false);
  lv.Add(Item("new", {"n2", "z"}));
  lv.Add(Item("first", {"N0", "z"}));
  EXPECT_EQ(Column(lv, 1), "N0 n1 n2 n2 n3 n4 ");
  EXPECT_EQ(lv.Row(4).Text, "new");
  lv.SetSorted(false);
  lv.Add(Item("last", {"a"}));
  EXPECT_EQ(lv.Row(lv.Count()).Text, "last");
}

TEST(ToolkitList, RowsSortByTheTextsTheyEndUpWith) {
  Form form("frmT");
  ListView& lv = form.Make<ListView>("lsv");
  lv.SetSorted(true);
  lv.SetSortKey(1);
  for (const char* name : {"m", "c", "x"}) {
    ListItem& r = lv.Add(Item("File"));  // filled in after the add, as the scanners write rows
    r.SubItems = {name, "1.", "C:\\"};
  }
  EXPECT_EQ(Column(lv, 1), "c m x ");
  // Switching sorting off keeps the order that sorting gave, new rows included.
  lv.Add(Item("File", {"a"}));
  lv.SetSortDescending(true);
  lv.SetSorted(false);
  EXPECT_EQ(Column(lv, 1), "x m c a ");
  lv.Add(Item("File", {"b"}));
  EXPECT_EQ(Column(lv, 1), "x m c a b ");
}

TEST(ToolkitList, RemoveKeepsTheOrderOfTheRest) {
  Form form("frmT");
  ListView& lv = form.Make<ListView>("lsv");
  for (int i = 1; i <= 12; ++i) lv.Add(Item(std::to_string(i)));
  // The clean's walk: last row to first, taking some rows.
  for (int i = lv.Count(); i >= 1; --i) {
    int n = std::stoi(lv.Row(i).Text);
    if (n % 3 != 0 && n != 1) lv.Remove(i);
  }
  EXPECT_EQ(lv.Count(), 5);
  EXPECT_EQ(Column(lv, 0), "1 3 6 9 12 ");
  // Removals out of order, then the other operations on the result.
  lv.Remove(2);
  lv.Remove(4);
  EXPECT_EQ(Column(lv, 0), "1 6 9 ");
  lv.Remove(1);
  EXPECT_EQ(Column(lv, 0), "6 9 ");
  EXPECT_EQ(lv.Rows().size(), 2u);
  EXPECT_EQ(lv.Rows()[1].Text, "9");
  lv.Add(Item("x"));
  EXPECT_EQ(Column(lv, 0), "6 9 x ");
  EXPECT_THROW(lv.Remove(4), std::out_of_range);
  EXPECT_THROW(lv.Row(0), std::out_of_range);
  lv.Remove(3);
  lv.Remove(2);
  lv.Remove(1);
  EXPECT_EQ(lv.Count(), 0);
  lv.Add(Item("again"));
  EXPECT_EQ(Column(lv, 0), "again ");
  lv.Clear();
  EXPECT_EQ(lv.Count(), 0);
}

TEST(ToolkitList, PeerSeesBulkAddsOnce) {
  struct CountingPeer : Peer {
    int* items;
    explicit CountingPeer(int* n) : items(n) {}
    void Sync(Control&, Prop p) override { if (p == Prop::Items) ++*items; }
    std::uintptr_t Handle() const override { return 1; }
  };
  Form form("frmT");
  ListView& lv = form.Make<ListView>("lsv");
  int items = 0;
  lv.peer = std::make_unique<CountingPeer>(&items);
  lv.BeginUpdate();
  for (int i = 0; i < 100; ++i) lv.Add(Item("r"));
  lv.Remove(5);
  lv.EndUpdate();
  EXPECT_EQ(items, 1);
  lv.Add(Item("r"));
  EXPECT_EQ(items, 2);
}

}  // namespace

namespace {
TEST(ToolkitList, MixedRemovalsAddsAndReadsMatchAPlainList) {
  Form form("frmT");
  ListView& lv = form.Make<ListView>("lsv");
  std::vector<std::string> plain;
  unsigned seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int step = 0; step < 3000; ++step) {
    unsigned op = next() % 10;
    if (op < 4 || plain.empty()) {
      std::string t = std::to_string(step);
      lv.Add(Item(t));
      plain.push_back(t);
    } else if (op < 8) {
      int i = 1 + static_cast<int>(next() % plain.size());
      lv.Remove(i);
      plain.erase(plain.begin() + (i - 1));
    } else {
      int i = 1 + static_cast<int>(next() % plain.size());
      ASSERT_EQ(lv.Row(i).Text, plain[i - 1]) << "step " << step;
    }
    ASSERT_EQ(lv.Count(), static_cast<int>(plain.size()));
  }
  std::vector<std::string> texts;
  for (const auto& r : lv.Rows()) texts.push_back(r.Text);
  EXPECT_EQ(texts, plain);
}
}  // namespace
