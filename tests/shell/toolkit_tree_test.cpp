#include <gtest/gtest.h>

#include "platform/ui/Controls.h"

using namespace kvo::ui;

namespace {

struct Fixture {
  Form form{"frmT"};
  TreeView& tv = form.Make<TreeView>("trv");
  std::vector<std::string> events;
  Fixture() {
    tv.NodeCheck = [this](TreeNode* n) { events.push_back("check " + n->Key + (n->Checked ? " on" : " off")); };
    tv.NodeClick = [this](TreeNode* n) { events.push_back("click " + n->Key); };
    tv.Add("", "a", "A");
    tv.Add("a", "a1", "A1");
    tv.Add("a1", "a11", "A11");
    tv.Add("a", "a2", "A2");
    tv.Add("", "b", "B");
  }
  std::string Order() const {
    std::string s;
    for (auto* n : tv.AllNodes()) s += n->Key + " ";
    return s;
  }
};

TEST(ToolkitTree, OnlyTheUsersCheckRaisesNodeCheck) {
  struct Case {
    const char* what;
    std::function<void(TreeView&, TreeNode*)> act;
    bool checked;
    std::vector<std::string> events;
  } cases[] = {
      {"program check", [](TreeView& t, TreeNode* n) { t.SetChecked(n, true); }, true, {}},
      {"program uncheck", [](TreeView& t, TreeNode* n) { t.SetChecked(n, true); t.SetChecked(n, false); }, false, {}},
      {"user check", [](TreeView& t, TreeNode* n) { t.UserCheck(n); }, true, {"check a1 on"}},
      {"user check twice", [](TreeView& t, TreeNode* n) { t.UserCheck(n); t.UserCheck(n); }, false,
       {"check a1 on", "check a1 off"}},
      {"program check after user check", [](TreeView& t, TreeNode* n) { t.UserCheck(n); t.SetChecked(n, false); }, false,
       {"check a1 on"}},
      {"user click selects without checking", [](TreeView& t, TreeNode* n) { t.UserClick(n); }, false, {"click a1"}},
  };
  for (const auto& c : cases) {
    Fixture f;
    TreeNode* n = f.tv.Find("a1");
    c.act(f.tv, n);
    EXPECT_EQ(n->Checked, c.checked) << c.what;
    EXPECT_EQ(f.events, c.events) << c.what;
  }
}

TEST(ToolkitTree, KeysAreUniqueAndParentsMustExist) {
  Fixture f;
  EXPECT_EQ(f.tv.Add("", "a2", "again"), nullptr);  // the key is taken, even at another level
  EXPECT_EQ(f.tv.Add("nope", "c", "C"), nullptr);
  EXPECT_EQ(f.tv.Find("a2")->Text, "A2");
  EXPECT_EQ(f.tv.Count(), 5);
  EXPECT_EQ(f.Order(), "a a1 a11 a2 b ");
  EXPECT_EQ(f.tv.Find("a11")->Parent, f.tv.Find("a1"));
}

TEST(ToolkitTree, RemoveTakesTheSubtreeAndFreesItsKeys) {
  Fixture f;
  f.tv.UserClick(f.tv.Find("a11"));
  f.tv.Remove("a1");
  EXPECT_EQ(f.Order(), "a a2 b ");
  EXPECT_EQ(f.tv.Count(), 3);
  EXPECT_EQ(f.tv.Find("a11"), nullptr);
  EXPECT_EQ(f.tv.SelectedItem(), nullptr);  // the selected node went with its parent
  ASSERT_NE(f.tv.Add("b", "a11", "again"), nullptr);  // its key can be used again
  EXPECT_EQ(f.Order(), "a a2 b a11 ");
  f.tv.Remove("missing");  // nothing happens
  f.tv.Clear();
  EXPECT_EQ(f.tv.Count(), 0);
  EXPECT_TRUE(f.tv.AllNodes().empty());
  EXPECT_EQ(f.tv.Find("a"), nullptr);
}

}  // namespace

namespace {
TEST(ToolkitButtons, UserClicksOfBoxesAndOptions) {
  Form form("frmT");
  CheckBox& box = form.Make<CheckBox>("cbx");
  OptionButton& a = form.Make<OptionButton>("opt", 0);
  OptionButton& b = form.Make<OptionButton>("opt", 1);
  std::vector<std::string> clicks;
  box.Click = [&] { clicks.push_back("cbx " + std::to_string(box.Value())); };
  a.Click = [&] { clicks.push_back("opt0"); };
  b.Click = [&] { clicks.push_back("opt1"); };

  box.SetValue(2);  // grey, from the program: no Click
  box.UserClick();  // a click on a grey box clears it
  box.UserClick();
  b.SetValue(true);
  a.UserClick();
  EXPECT_EQ(clicks, (std::vector<std::string>{"cbx 0", "cbx 1", "opt0"}));
  EXPECT_TRUE(a.Value());
  EXPECT_FALSE(b.Value());  // the user's choice clears the other option
}
}  // namespace
