#include "tests/advanced/advanced_fixture.h"

#include <cstdlib>
#include <ctime>

#include "advanced/JunkTypes.h"
#include "engine/ResultRow.h"

namespace kvo::advtest {

void AdvancedTest::SetUp() {
  setenv("TZ", "UTC", 1);
  tzset();
  root_ = plat::posix::ResetEnvironment();
  Mod() = mdlPubSelf{};
  mdlPubSelf& m = Mod();
  m.CreateSharedObjects();
  CreateDataFolders();
  m.sDupCommonTypes = "*.txt;*.pdf;*.doc;*.jpg";
  m.sDupSize = "Y";
  m.sDupModified = "Y";
  m.sDupOnlyCommon = "Y";
  m.sDupLeastSize = "10";
  m.sDupNeedLeast = "N";
  m.sLastAccessedFileDays = "365";
  m.sExceptFolders = "C:\\WINDOWS/Windows System Folder|Recycle Bin/All Recycle Bins";
  LoadJunkTypes();
  plat::posix::SetNow(Utc(2026, 6, 1, 12));
  ui::Headless::doEventsHook = nullptr;
  ui::Headless::clockMs = nullptr;
  SetView(&view_);
}

void AdvancedTest::TearDown() {
  SetView(nullptr);
  ui::Headless::doEventsHook = nullptr;
  ui::Headless::clockMs = nullptr;
  plat::posix::SetNow(0);
  Mod().ReleaseSharedObjects();
  Mod() = mdlPubSelf{};
}

void AdvancedTest::CheckFunctions(const Strings& captions) {
  view_.functions.Clear();
  view_.functions.AddItem("Uncheck All");
  for (const char* c : kAllSix) view_.functions.AddItem(c);
  for (int i = 1; i < view_.functions.ListCount(); ++i)
    for (const std::string& c : captions)
      if (view_.functions.List(i) == c) view_.functions.SetSelected(i, true);
}

void AdvancedTest::DriveTree(const Strings& drives) {
  view_.tree.Clear();
  ui::TreeNode* root = view_.tree.Add("", "Root", "My Computer", 4);
  view_.tree.SetChecked(root, true);
  for (const std::string& d : drives) view_.tree.SetChecked(view_.tree.Add("Root", d, d + " ()", 1), true);
}

ui::TreeNode* AdvancedTest::AddFolderNode(const std::string& parent, const std::string& key, bool checked) {
  ui::TreeNode* n = view_.tree.Add(parent, key, key.substr(key.find_last_of('\\') + 1), 2);
  if (n) view_.tree.SetChecked(n, checked);
  return n;
}

Strings AdvancedTest::Rows() const {
  Strings out;
  for (const ui::ListItem& r : view_.list.Rows()) out.push_back(test::Describe(r));
  return out;
}

Strings AdvancedTest::Short() const {
  Strings out;
  for (const ui::ListItem& r : view_.list.Rows())
    out.push_back(r.Text + "|" + (r.SubItems.size() > 0 ? r.SubItems[0] : "") + "|" +
                  (r.SubItems.size() > 2 ? r.SubItems[2] : ""));
  return out;
}

void Touch(const std::string& path, plat::FileTime accessed, plat::FileTime modified) {
  ASSERT_TRUE(plat::SetTimes(path, 0, accessed, modified)) << path;
}

}  // namespace kvo::advtest
