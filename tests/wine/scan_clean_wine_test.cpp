// The folder scanners and the clean on Windows itself: odd names, hidden and
// system files, links, held and read-only files, the backup folder, the registry.
#include "tests/wine/WineSupport.h"

#include <winioctl.h>

#include <algorithm>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/FolderScanners.h"
#include "engine/ResultRow.h"
#include "platform/HelperLib.h"
#include "shell/frmPubMain.h"

namespace kvo {
namespace {
using namespace winetest;

class WineScanClean : public ::testing::Test {
 protected:
  void SetUp() override {
    frmPubMain& f = CreateMainForm();
    f.sbtCancel.SetVisible(false);
    mdlPubSelf& m = Mod();
    m.oFileSystem = std::make_unique<FileSystem>();
    m.oSystemHelper = std::make_unique<SystemHelper>();
    m.oUtilityHelper = std::make_unique<UtilityHelper>();
    m.oRegistryHelper = std::make_unique<RegistryHelper>();
    m.bCancel = false;
    m.sCleaningMethod = std::string(1, 'D');  // not = "D": g++ 12 warns falsely (-Wrestrict) on that assign
  }
  void TearDown() override {
    DestroyMainForm();
    Mod().oFileSystem.reset();
    Mod().oSystemHelper.reset();
    Mod().oUtilityHelper.reset();
    Mod().oRegistryHelper.reset();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const ui::ListItem& r : MainForm().lsvResult.Rows()) out.push_back(r.SubItems.at(0));
    return out;
  }
  void Row(const std::string& name, const std::string& location, ActionTag tag) {
    ResultRow row;
    row.type = "T";
    row.name = name;
    row.size = "1.";
    row.location = location;
    row.sortKey = "00000001.0";
    row.tag = std::move(tag);
    AddResultRow(row);
  }
};

const std::string kNonAscii = "\xC3\xB1" "and\xC3\xBA \xE6\x97\xA5.txt";  // "ñandú 日.txt"

TEST_F(WineScanClean, ScannersListOddHiddenFilesAndStayOutOfLinks) {
  ScratchDir dir(kOddName);
  ASSERT_TRUE(plat::WriteFileBytes(dir / kNonAscii, "n"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "hidden.log", "h"));
  ASSERT_TRUE(plat::SetAttributes(dir / "hidden.log", plat::kAttrHidden | plat::kAttrSystem));
  ASSERT_TRUE(plat::CreateDir(dir / "sub"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "sub\\deep.log", "d"));
  ASSERT_TRUE(plat::CreateDir(dir / "precious"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "precious\\keep.log", "k"));
  const bool junction = MakeJunction(dir / "sub\\link", dir / "precious");

  ScanFolderFiles(dir.path() + "\\sub", "T");
  EXPECT_EQ(Names(), (std::vector<std::string>{"deep.log"}));
  MainForm().lsvResult.Clear();
  ScanFolderPattern(dir.path(), "T", "*.log;*.txt");
  // The junction's target is walked once, as the folder it is, never through the link.
  std::vector<std::string> expected = {"deep.log", "hidden.log", "keep.log", kNonAscii}, names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected) << (junction ? "with a junction" : "without a junction");
  EXPECT_EQ(MainForm().lsvResult.Row(1).SubItems.at(2), dir.path());
}

TEST_F(WineScanClean, CleanSkipsWhatItCannotDoAndActsOnLinksOnly) {
  ScratchDir dir(kOddName);
  ASSERT_TRUE(plat::WriteFileBytes(dir / kNonAscii, "n"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "readonly.txt", "r"));
  ASSERT_TRUE(plat::SetAttributes(dir / "readonly.txt", plat::kAttrReadOnly));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "held.txt", "h"));
  ASSERT_TRUE(plat::CreateDir(dir / "precious"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "precious\\keep.txt", "k"));
  ASSERT_TRUE(plat::CreateDir(dir / "empty"));
  const bool junction = MakeJunction(dir / "empty\\link", dir / "precious");
  HANDLE held = ::CreateFileW(W(dir / "held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  Row(kNonAscii, dir.path(), ActionTag::F());
  Row("readonly.txt", dir.path(), ActionTag::F());
  Row("held.txt", dir.path(), ActionTag::F());
  Row("empty", dir.path(), ActionTag::P());
  MainForm().sbtClean_Click();
  ::CloseHandle(held);

  EXPECT_EQ(Names(), (std::vector<std::string>{"held.txt"}));
  EXPECT_EQ(MainForm().lblSum.Caption(), "Sum: 3 items, 3. KB cleaned.");
  EXPECT_FALSE(plat::Stat(dir / kNonAscii));
  EXPECT_FALSE(plat::Stat(dir / "readonly.txt"));
  EXPECT_FALSE(plat::Stat(dir / "empty"));
  EXPECT_EQ(plat::ReadFileBytes(dir / "precious\\keep.txt").value_or(""), "k") << (junction ? "junction" : "no junction");
}

TEST_F(WineScanClean, BackupFolderTakesTheNextFreeName) {
  ScratchDir dir(kOddName);
  ASSERT_TRUE(plat::CreateDir(dir / "bak"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / ("bak\\" + kNonAscii), "0"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / ("bak\\" + kNonAscii + ".1"), "1"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / kNonAscii, "moved"));
  Mod().sCleaningMethod = "S";
  Mod().sBackupFolder = dir / "bak";
  Row(kNonAscii, dir.path(), ActionTag::F());
  MainForm().sbtClean_Click();
  EXPECT_EQ(MainForm().lsvResult.Count(), 0);
  EXPECT_EQ(plat::ReadFileBytes(dir / ("bak\\" + kNonAscii + ".2")).value_or(""), "moved");
}

TEST_F(WineScanClean, RegistryRowsDeleteExactlyTheirTargets) {
  ScratchKey key(plat::Hive::CurrentUser);
  const std::string odd = key / "Vendor, Inc.";
  ASSERT_TRUE(plat::RegWriteValue(plat::Hive::CurrentUser, odd, {"v", plat::kRegSz, Utf16Bytes(L"1")}));
  ASSERT_TRUE(plat::RegWriteValue(plat::Hive::CurrentUser, key / "Vendor", {"keep", plat::kRegSz, Utf16Bytes(L"1")}));
  ASSERT_TRUE(plat::RegWriteValue(plat::Hive::CurrentUser, key.key(), {"a, b: c", plat::kRegSz, Utf16Bytes(L"x")}));
  ASSERT_TRUE(plat::RegWriteValue(plat::Hive::CurrentUser, key.key(), {"a", plat::kRegSz, Utf16Bytes(L"y")}));
  Row("k", "Registry", ActionTag::RK("HKEY_CURRENT_USER", odd));
  Row("v", "Registry", ActionTag::RI("HKEY_CURRENT_USER", key.key(), "a, b: c"));
  MainForm().sbtClean_Click();
  EXPECT_EQ(MainForm().lsvResult.Count(), 0);
  EXPECT_FALSE(plat::RegKeyExists(plat::Hive::CurrentUser, odd));
  EXPECT_TRUE(plat::RegKeyExists(plat::Hive::CurrentUser, key / "Vendor"));
  EXPECT_FALSE(plat::RegReadValue(plat::Hive::CurrentUser, key.key(), "a, b: c"));
  EXPECT_TRUE(plat::RegReadValue(plat::Hive::CurrentUser, key.key(), "a"));
}

}  // namespace
}  // namespace kvo
