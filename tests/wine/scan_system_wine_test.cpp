// The System functions on Windows itself: a fixture seeded into the prefix's real
// Windows, temporary, desktop and root folders, every System case scanned, and the
// clean of the checked findings.
#include "tests/wine/WineSupport.h"  // first: it takes back the Windows macros that rename ours

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/ScanFunction.h"
#include "platform/HelperLib.h"
#include "shell/frmPubMain.h"

namespace kvo {
namespace {
using namespace winetest;

constexpr plat::FileTime kDay = 24LL * 3600 * 10000000;
const std::string kExplorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";

class WineSystemScan : public ::testing::Test {
 protected:
  void SetUp() override {
    co_ = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    frmPubMain& f = CreateMainForm();
    f.sbtCancel.SetVisible(false);
    mdlPubSelf& m = Mod();
    m.CreateSharedObjects();
    m.bCancel = false;
    m.sCleaningMethod = "D";
    m.sLastAccessedPrefetchDays = "30";
    win_ = plat::GetEnv("WinDir");
    tag_ = "kvo-" + UniqueSuffix();
  }
  void TearDown() override {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) RemoveTree(*it);
    DestroyMainForm();
    Mod().ReleaseSharedObjects();
    if (SUCCEEDED(co_)) ::CoUninitialize();
  }

  // A folder of the fixture, removed at the end (with any parent it had to make).
  std::string Folder(const std::string& path) {
    const std::size_t cut = path.find_last_of('\\');
    if (cut != std::string::npos && cut > 2 && !plat::Stat(path.substr(0, cut))) Folder(path.substr(0, cut));
    if (!plat::Stat(path)) {
      EXPECT_TRUE(plat::CreateDir(path)) << path;
      made_.push_back(path);
    }
    return path;
  }
  std::string File(const std::string& path, const std::string& bytes = "x") {
    Folder(path.substr(0, path.find_last_of('\\')));
    EXPECT_TRUE(plat::WriteFileBytes(path, bytes)) << path;
    if (std::find(made_.begin(), made_.end(), path) == made_.end()) made_.push_back(path);
    return path;
  }
  static std::string Path(const ui::ListItem& r) { return r.SubItems.at(2) + "\\" + r.SubItems.at(0); }
  // The rows of their own that the summary functions add, known by their Location.
  static bool IsSummary(const ui::ListItem& r) {
    const std::string& at = r.SubItems.at(2);
    return at == "Each Recycle Bin" || at == "System Drive" || at == "Windows System" || at == "Registry";
  }

  HRESULT co_ = E_FAIL;
  std::string win_, tag_;
  std::vector<std::string> made_;
};

TEST_F(WineSystemScan, FindsTheSeededJunkAndCleansOnlyTheCheckedFindings) {
  mdlPubSelf& m = Mod();
  const std::string userTemp = m.oSystemHelper->GetUserTempFolder() + "\\" + tag_;
  const std::string winTemp = win_ + "\\Temp\\" + tag_;
  const std::string desktop = m.oWshShell->SpecialFolders(10) + "\\" + tag_;
  const std::string precious = Folder("C:\\" + tag_ + "-precious");
  const std::string odd = win_ + "\\" + tag_ + "\\" + kOddName;
  const bool hadDump = plat::Stat(win_ + "\\memory.dmp").has_value();

  // Findings, by the Type the scan must give them.
  const std::vector<std::pair<std::string, std::string>> findings = {
      {"User Temporary File", File(userTemp + "\\a.tmp", std::string(2048, 'a'))},
      {"User Temporary File", File(userTemp + "\\held.tmp")},
      {"User Temporary File", File(userTemp + "\\left unchecked.tmp")},
      {"System Temporary File", File(winTemp + "\\" + std::string(kOddName) + ".tmp")},
      {"CHKDSK File Fragment", File("C:\\FOUND." + tag_ + "\\FILE0000.CHK")},
      {"Windows Log File", File(win_ + "\\" + tag_ + "\\setup.log")},
      {"Windows Log File", File(odd + "\\odd.log")},
      {"Invalid Shortcut (" + plat::GetEnv("USERNAME") + "'s Desktop)", desktop + "\\gone.lnk"},
      {"Uninstall File for Windows Update", File(win_ + "\\$NtUninstall" + tag_ + "$\\spuninst.exe")},
      {"Windows Update Source File", File(win_ + "\\SoftwareDistribution\\Download\\" + tag_ + "\\u.cab")},
      {"Old Prefetch data", File(win_ + "\\Prefetch\\OLD-" + tag_ + ".pf")},
  };
  // Canaries: what stands beside the findings and must neither be listed nor removed.
  const std::vector<std::string> canaries = {
      File("C:\\FOUND." + tag_ + "\\readme.txt"),
      File(win_ + "\\" + tag_ + "\\setup.ini"),
      File(precious + "\\linked.tmp"),
      File(precious + "\\linked.log"),
      File(desktop + "\\there.exe"),
      desktop + "\\there.lnk",
      File(desktop + "\\garbage.lnk", "not a shell link"),
      File(win_ + "\\Prefetch\\NEW-" + tag_ + ".pf"),
      File(win_ + "\\Backup$NtUninstall" + tag_ + "\\no.dll"),
  };
  ASSERT_TRUE(MakeShortcut(desktop + "\\there.lnk", desktop + "\\there.exe"));
  made_.push_back(desktop + "\\there.lnk");
  File(desktop + "\\gone.exe");
  ASSERT_TRUE(MakeShortcut(desktop + "\\gone.lnk", desktop + "\\gone.exe"));
  made_.push_back(desktop + "\\gone.lnk");
  ASSERT_TRUE(plat::DeleteFileForced(desktop + "\\gone.exe"));
  // Linked folders in the temporary and Windows trees are not entered.
  const bool linked = MakeJunction(winTemp + "\\link", precious) && MakeJunction(win_ + "\\" + tag_ + "\\link", precious);
  if (linked) {
    made_.push_back(winTemp + "\\link");
    made_.push_back(win_ + "\\" + tag_ + "\\link");
  }
  const plat::FileTime now = plat::Now();
  ASSERT_TRUE(plat::SetTimes(win_ + "\\Prefetch\\OLD-" + tag_ + ".pf", 0, now - 60 * kDay, 0));
  ASSERT_TRUE(plat::SetTimes(win_ + "\\Prefetch\\NEW-" + tag_ + ".pf", 0, now - 2 * kDay, 0));
  if (!hadDump) File(win_ + "\\memory.dmp", std::string(3072, 'd'));
  ASSERT_TRUE(plat::RegWriteValue(plat::Hive::CurrentUser, kExplorer + "\\MenuOrder\\Start Menu", {"Order", plat::kRegBinary, "\x01"}));
  ASSERT_TRUE(plat::RegWriteValue(plat::Hive::CurrentUser, kExplorer + "\\StreamMRU", {"0", plat::kRegBinary, "\x02"}));
  for (const char* v : {"IconStreams", "PastIconsStream", "KeepMe"})
    ASSERT_TRUE(plat::RegWriteValue(plat::Hive::CurrentUser, kExplorer + "\\TrayNotify", {v, plat::kRegBinary, "\x03"}));

  frmPubMain& f = MainForm();
  for (const ScanCase& c : SystemScanCases()) ScanFunction(c.id);

  std::set<std::string> typed, listed;
  for (const ui::ListItem& r : f.lsvResult.Rows()) {
    typed.insert(FoldCase(r.Text + "|" + Path(r)));
    listed.insert(FoldCase(Path(r)));
  }
  for (const auto& [type, path] : findings) EXPECT_TRUE(typed.count(FoldCase(type + "|" + path))) << type << ": " << path;
  for (const std::string& c : canaries) EXPECT_FALSE(listed.count(FoldCase(c))) << c;
  std::vector<std::string> summaries;
  for (const ui::ListItem& r : f.lsvResult.Rows())
    if (IsSummary(r)) summaries.push_back(r.Text);
  EXPECT_EQ(summaries, (std::vector<std::string>{"Recycle Bins", "Memory Dumps", "Windows System Log",
                                                 "Windows System Log", "Windows System Log", "Menu Order Caches",
                                                 "Tray Notifications Cache", "Windows Size and Location Caches"}));
  const std::string dumpRow = hadDump ? "" : "System Memory Dumps (1 File)";
  if (!hadDump) {
    bool found = false;
    for (const ui::ListItem& r : f.lsvResult.Rows()) found |= r.SubItems.at(0) == dumpRow && r.SubItems.at(1) == "3.";
    EXPECT_TRUE(found);
  }

  // Everything the prefix held before stays: only the fixture's findings and the
  // summary rows are left checked, and one finding of the fixture is unchecked.
  std::set<std::string> ours;
  for (const auto& finding : findings) ours.insert(FoldCase(finding.second));
  for (int i = 1; i <= f.lsvResult.Count(); ++i) {
    const ui::ListItem& r = f.lsvResult.Row(i);
    const bool keep = (IsSummary(r) && (r.Text != "Memory Dumps" || !hadDump)) ||
                      (ours.count(FoldCase(Path(r))) && r.SubItems.at(0) != "left unchecked.tmp");
    f.lsvResult.SetChecked(i, keep);
  }
  HANDLE held = ::CreateFileW(W(userTemp + "\\held.tmp").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  f.sbtClean_Click();
  ::CloseHandle(held);

  for (const auto& [type, path] : findings) {
    const bool stays = path == userTemp + "\\held.tmp" || path == userTemp + "\\left unchecked.tmp";
    EXPECT_EQ(plat::Stat(path).has_value(), stays) << path;
  }
  for (const std::string& c : canaries) EXPECT_TRUE(plat::Stat(c).has_value()) << c;
  if (!hadDump) {
    EXPECT_FALSE(plat::Stat(win_ + "\\memory.dmp"));
  }
  std::vector<std::string> checkedLeft;
  for (const ui::ListItem& r : f.lsvResult.Rows())
    if (r.Checked) checkedLeft.push_back(r.SubItems.at(0));
  EXPECT_EQ(checkedLeft, (std::vector<std::string>{"held.tmp"}));
  EXPECT_FALSE(plat::RegKeyExists(plat::Hive::CurrentUser, kExplorer + "\\MenuOrder"));
  EXPECT_FALSE(plat::RegKeyExists(plat::Hive::CurrentUser, kExplorer + "\\StreamMRU"));
  EXPECT_FALSE(plat::RegReadValue(plat::Hive::CurrentUser, kExplorer + "\\TrayNotify", "IconStreams"));
  EXPECT_FALSE(plat::RegReadValue(plat::Hive::CurrentUser, kExplorer + "\\TrayNotify", "PastIconsStream"));
  EXPECT_TRUE(plat::RegReadValue(plat::Hive::CurrentUser, kExplorer + "\\TrayNotify", "KeepMe"));
  plat::IgnoreResult(plat::RegDeleteTree(plat::Hive::CurrentUser, kExplorer + "\\TrayNotify"));
  // This Wine may not make junctions; the linked folder's files then stand outside every scanned tree.
  if (!linked) std::printf("[   NOTE   ] no junctions in this Wine: the linked folders were not seeded\n");
}

}  // namespace
}  // namespace kvo
