// Shared set-up for the scan and clean tests: a fresh portable environment, a test
// view in place of the main window, the helper objects, and small builders for
// files and rows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/EngineView.h"
#include "engine/ResultRow.h"
#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"
#include "platform/ui/Controls.h"

namespace kvo::test {

namespace posix = plat::posix;

using Strings = std::vector<std::string>;
inline Strings Sorted(Strings v) {
  std::sort(v.begin(), v.end());
  return v;
}
inline bool Has(const Strings& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// Folders the browser and shell functions look in.
inline constexpr const char* kCache = "C:\\Prof\\Cache";
inline constexpr const char* kCookies = "C:\\Prof\\Cookies";
inline constexpr const char* kHistory = "C:\\Prof\\History";
inline constexpr const char* kRecent = "C:\\Prof\\Recent";

// FileTime of a UTC calendar time (the tests run with TZ=UTC).
plat::FileTime Utc(int year, int month, int day, int hour = 0, int minute = 0);

// Creates the file and any missing parent folders.
void Put(const std::string& path, const std::string& bytes = "x");
void MakeDir(const std::string& path);
bool Exists(const std::string& path);

// A shell link whose stored target is `target` (a local path).
std::string ShortcutTo(const std::string& target);

// The engine's view for the tests: plain control models, the status line's text,
// a progress bar that counts its steps.
class TestView : public ModelView {
 public:
  void SetStatus(const std::string& text, bool repaint) override {
    status = text;
    repaints += repaint ? 1 : 0;
  }
  void AdvanceProgress() override { ++steps; }
  int ProgressWidth() override { return progressWidth; }

  std::string status;
  int repaints = 0;
  int steps = 0;
  int progressWidth = 3000;
};

// A row in the result list, for comparisons: "Type|Name|Size|Location|SortKey|Tag|checked".
std::string Describe(const ui::ListItem& row);
std::vector<std::string> RowNames();          // Name of every row, list order
std::vector<std::string> RowDescriptions();   // Describe of every row
// The platform's call log without the result list's redraw locks.
Strings CallsBesideLocking();

// Records the captions and widths a control is given.
class RecordingPeer : public ui::Peer {
 public:
  void Sync(ui::Control& c, ui::Prop what) override;
  std::uintptr_t Handle() const override { return 0; }
  std::vector<std::string> captions;
  std::vector<int> widths;
};

class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TestView& V() { return view_; }
  mdlPubSelf& M() { return Mod(); }
  // Adds a row as a writer would.
  void AddRow(const std::string& type, const std::string& name, const std::string& size,
              const std::string& location, ActionTag tag, bool checked = true);
  std::string root_;
  TestView view_;
};

}  // namespace kvo::test
