#include <gtest/gtest.h>

#include "shell/frmPubMain.h"

namespace kvo {
namespace {

constexpr std::uint32_t kListBack = 0x00F0E0D0u;
constexpr std::uint32_t kFace = 0x8000000Fu;

class PrivacyTree : public ::testing::Test {
 protected:
  void SetUp() override {
    f = &CreateMainForm();
    f->lsvResult.ListBackColor = kListBack;
    f->LoadPrivacyTree();
  }
  void TearDown() override { DestroyMainForm(); }
  ui::TreeNode* N(const char* key) { return f->trvPrivacy.Find(key); }
  // "checked/colour" of a group: "C" or "U", then "L" (list colour) or "F" (button face).
  std::string State(const char* group) {
    const ui::TreeNode* g = N(group);
    std::string s = g->Checked ? "C" : "U";
    s += g->BackColor == kListBack ? "L" : g->BackColor == kFace ? "F" : "?";
    return s;
  }
  frmPubMain* f = nullptr;
};

TEST_F(PrivacyTree, StartsFullyCheckedAndExpanded) {
  const auto nodes = f->trvPrivacy.AllNodes();
  ASSERT_EQ(nodes.size(), 17u);
  std::string keys;
  for (const auto* n : nodes) {
    keys += n->Key + " ";
    EXPECT_TRUE(n->Checked) << n->Key;
  }
  EXPECT_EQ(keys, "ie ietif iec ieh iertu ieafh ieaph ietifd iecd ieif we werud werh wesh weurah weosh weoem ");
  EXPECT_EQ(N("ie")->Text, "Internet Explorer");
  EXPECT_EQ(N("werh")->Text, "Run History (in Start menu)");
  EXPECT_EQ(N("werh")->Parent, N("we"));
  EXPECT_TRUE(N("ie")->Expanded && N("we")->Expanded);
  EXPECT_EQ(State("ie"), "CL");
  EXPECT_EQ(State("we"), "CL");
}

TEST_F(PrivacyTree, LeavesDriveTheirGroupsState) {
  struct Step {
    const char* node;  // what the user clicks
    const char* ie;
    const char* we;
  } steps[] = {
      {"iec", "CF", "CL"},     // one leaf off: still checked, mixed colour
      {"iec", "CL", "CL"},     // back on
      {"werud", "CL", "CF"},   {"werh", "CL", "CF"}, {"wesh", "CL", "CF"},
      {"weurah", "CL", "CF"},  {"weosh", "CL", "CF"},
      {"weoem", "CL", "UL"},   // the last leaf off unchecks the group
      {"wesh", "CL", "CF"},    // one leaf on in an empty group
      {"we", "CL", "UL"},      // the group off: all leaves follow
      {"we", "CL", "CL"},      // the group on: all leaves, whatever they were
      {"ieif", "CF", "CL"},    {"ietif", "CF", "CL"},
      {"ie", "UL", "CL"},
  };
  for (const auto& s : steps) {
    f->trvPrivacy.UserCheck(N(s.node));
    EXPECT_EQ(State("ie"), s.ie) << s.node;
    EXPECT_EQ(State("we"), s.we) << s.node;
  }
  for (const auto& leaf : N("ie")->Children) EXPECT_FALSE(leaf->Checked) << leaf->Key;
  for (const auto& leaf : N("we")->Children) EXPECT_TRUE(leaf->Checked) << leaf->Key;
}

}  // namespace
}  // namespace kvo
