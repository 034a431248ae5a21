// The Advanced page's folder tree: one level per check or click, marks given down.
#include <string>
#include <vector>

#include "advanced/FolderTree.h"
#include "tests/advanced/advanced_fixture.h"

namespace kvo::advtest {
namespace {

using FolderTree = AdvancedTest;

Strings Keys(const ui::TreeNode* n) {
  Strings out;
  for (const auto& c : n->Children) out.push_back(c->Key + (c->Checked ? "+" : "-"));
  return out;
}

TEST_F(FolderTree, LoadsOneLevelKeyedByPathWithTheListColours) {
  MakeDir("C:\\Alpha\\Inner");
  MakeDir("C:\\Beta");
  Put("C:\\file.txt", "f");
  DriveTree({"C:"});
  ui::TreeNode* c = view_.tree.Find("C:");
  LoadSubFolderNodes(view_.tree, "C:", 0x111111, 0x222222);
  ASSERT_NE(view_.tree.Find("C:\\Alpha"), nullptr);
  ui::TreeNode* alpha = view_.tree.Find("C:\\Alpha");
  EXPECT_EQ(alpha->Text, "Alpha");
  EXPECT_EQ(alpha->Image, 2);
  EXPECT_EQ(alpha->SelectedImage, 3);
  EXPECT_EQ(alpha->BackColor, 0x111111u);
  EXPECT_EQ(alpha->ForeColor, 0x222222u);
  EXPECT_TRUE(alpha->Children.empty());  // one level only
  EXPECT_NE(view_.tree.Find("C:\\Beta"), nullptr);
  EXPECT_EQ(view_.tree.Find("C:\\file.txt"), nullptr);
  const std::size_t n = c->Children.size();
  LoadSubFolderNodes(view_.tree, "C:\\Beta", 0, 0);  // no subfolders: nothing added
  LoadSubFolderNodes(view_.tree, "Root", 0, 0);      // names no folder
  LoadSubFolderNodes(view_.tree, "C:\\Gone", 0, 0);
  EXPECT_EQ(c->Children.size(), n);
  LoadSubFolderNodes(view_.tree, "C:\\Alpha", 0x333333, 0);
  EXPECT_EQ(view_.tree.Find("C:\\Alpha\\Inner")->BackColor, 0x333333u);
  EXPECT_EQ(alpha->BackColor, 0x111111u);  // earlier nodes keep theirs
}

TEST_F(FolderTree, LinksAreNotOffered) {
  MakeDir("C:\\Real");
  const std::string host = plat::posix::HostPath("C:\\Real");
  ASSERT_EQ(::symlink(host.c_str(), (plat::posix::HostPath("C:\\") + "Link").c_str()), 0);
  DriveTree({"C:"});
  LoadSubFolderNodes(view_.tree, "C:", 0, 0);
  EXPECT_NE(view_.tree.Find("C:\\Real"), nullptr);
  EXPECT_EQ(view_.tree.Find("C:\\Link"), nullptr);
}

TEST_F(FolderTree, CheckMarksReachEveryLoadedDescendant) {
  DriveTree({"C:"});
  ui::TreeNode* c = view_.tree.Find("C:");
  AddFolderNode("C:", "C:\\A", true);
  AddFolderNode("C:\\A", "C:\\A\\B", true);
  AddFolderNode("C:\\A\\B", "C:\\A\\B\\C", false);
  view_.tree.SetChecked(c, false);
  CheckChildNodes(view_.tree, c);
  EXPECT_FALSE(view_.tree.Find("C:\\A")->Checked);
  EXPECT_FALSE(view_.tree.Find("C:\\A\\B\\C")->Checked);
  view_.tree.SetChecked(c, true);
  CheckChildNodes(view_.tree, c);
  EXPECT_TRUE(view_.tree.Find("C:\\A\\B\\C")->Checked);
  EXPECT_EQ(Keys(c), Strings{"C:\\A+"});
}

}  // namespace
}  // namespace kvo::advtest
