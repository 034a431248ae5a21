// The Advanced page's scan without the main window: a view over plain control
// models (function list, folder tree, result list, loader timer, status line), the
// portable machine with the data folders, and the module's helper objects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advanced/AdvancedScan.h"
#include "advanced/DuplicateFinder.h"
#include "core/mdlPubSelf.h"
#include "engine/EngineView.h"
#include "engine/ResultRow.h"
#include "platform/Platform.h"
#include "platform/posix/PosixEnv.h"
#include "platform/ui/Controls.h"
#include "tests/engine/scan_fixture.h"

namespace kvo::advtest {

using test::Has;
using test::Put;
using test::MakeDir;
using test::Utc;
using Strings = std::vector<std::string>;

inline const char* const kAllSix[] = {"Invalid Shortcuts", "Duplicate Files", "Empty Folders and Files",
                                      "Last Accessed 365 Days Before", "Redundant DLLs", "Junk Files"};

class TestView final : public ModelView {
 public:
  void SetStatus(const std::string& text, bool) override { statuses.push_back(text); }
  void AdvanceProgress() override { ++advances; }
  int ProgressWidth() override { return width; }

  Strings statuses;
  int advances = 0;
  int width = 3000;
};

class AdvancedTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The function list as the Advanced page fills it, the named rows checked.
  void CheckFunctions(const Strings& captions);
  // The tree as the page makes it: the computer node and the given drives, checked.
  void DriveTree(const Strings& drives);
  ui::TreeNode* AddFolderNode(const std::string& parent, const std::string& key, bool checked);

  // "Type|Name|Size|Location|sortkey|tag|checked" of every row.
  Strings Rows() const;
  // "Type|Name|Location" of every row, the short form most tests compare.
  Strings Short() const;

  TestView view_;
  std::string root_;
};

// Sets a file's last access and modification times.
void Touch(const std::string& path, plat::FileTime accessed, plat::FileTime modified = 0);

}  // namespace kvo::advtest
