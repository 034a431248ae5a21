// The Advanced page's scan and duplicate finder on Windows itself: a seeded tree
// gives exactly its findings, links are not entered, and one file reached by two
// paths (a drive letter defined onto a folder, a hard link) is never a duplicate.
#include "tests/wine/WineSupport.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "advanced/AdvancedScan.h"
#include "advanced/DuplicateFinder.h"
#include "advanced/JunkTypes.h"
#include "core/mdlPubSelf.h"
#include "engine/Clean.h"
#include "engine/ResultRow.h"
#include "platform/HelperLib.h"
#include "shell/frmPubMain.h"

namespace kvo {
namespace {
using namespace winetest;

constexpr plat::FileTime kDay = 864000000000LL;
const char* const kAllSix =
    "|Invalid Shortcuts|Duplicate Files|Empty Folders and Files|Last Accessed 365 Days Before|Redundant DLLs|Junk Files|";

class WineAdvanced : public ::testing::Test {
 protected:
  void SetUp() override {
    co_ = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    frmPubMain& f = CreateMainForm();
    f.sbtCancel.SetVisible(false);
    mdlPubSelf& m = Mod();
    m.CreateSharedObjects();
    CreateDataFolders();
    LoadJunkTypes();
    m.bCancel = false;
    m.sLastAccessedFileDays = "365";
    m.sExceptFolders = "Recycle Bin/All Recycle Bins";
    m.sDupCommonTypes = "*.txt;*.doc";
    m.sDupSize = "Y";
    m.sDupModified = "Y";
    m.sDupOnlyCommon = "Y";
    m.sDupNeedLeast = "N";
    m.sDupLeastSize = "10";
  }
  void TearDown() override {
    DestroyMainForm();
    Mod().ReleaseSharedObjects();
    if (SUCCEEDED(co_)) ::CoUninitialize();
  }
  static std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (const ui::ListItem& r : MainForm().lsvResult.Rows())
      out.push_back(r.Text + "|" + r.SubItems.at(0) + "|" + r.SubItems.at(2) + (r.Checked ? "|checked" : "|unchecked"));
    return out;
  }
  static void Put(const std::string& path, const std::string& bytes) { ASSERT_TRUE(plat::WriteFileBytes(path, bytes)) << path; }
  HRESULT co_ = E_FAIL;
};

TEST_F(WineAdvanced, ASeededTreeGivesExactlyItsFindings) {
  ScratchDir dir(kOddName);
  ScratchDir outside;
  const std::string d = dir.path();
  Put(dir / "a.tmp", "");
  Put(dir / "gone.exe", "x");
  ASSERT_TRUE(MakeShortcut(dir / "dead.lnk", dir / "gone.exe"));
  ASSERT_TRUE(plat::DeleteFileForced(dir / "gone.exe"));
  Put(dir / "kernel32.dll", "not the system's");
  Put(dir / "old.txt", "old");
  ASSERT_TRUE(plat::SetTimes(dir / "old.txt", 0, plat::Now() - 400 * kDay, 0));
  ASSERT_TRUE(plat::CreateDir(dir / "Hollow"));
  ASSERT_TRUE(plat::CreateDir(dir / "Hollow\\e1"));
  Put(dir / "Hollow\\z.txt", "");
  ASSERT_TRUE(plat::CreateDir(dir / "sub"));
  Put(dir / "sub\\b.log", "log");
  Put(outside / "x.tmp", "behind a link");
  const bool junction = MakeJunction(dir / "link", outside.path());
  if (!junction) plat::IgnoreResult(plat::RemoveEmptyDir(dir / "link"));  // this Wine makes no junctions
  // Recent access for everything else, so only old.txt is old.
  for (const char* f : {"a.tmp", "dead.lnk", "kernel32.dll", "sub\\b.log"})
    ASSERT_TRUE(plat::SetTimes(dir / f, 0, plat::Now(), 0));

  ScanFolderAdvanced(d, kAllSix, true);
  const std::vector<std::string> expected = {
      "Junk File|a.tmp|" + d + "|checked",
      "Invalid Shortcut|dead.lnk|" + d + "|checked",
      "Redundant DLL|kernel32.dll|" + d + "|checked",
      "Empty File|a.tmp|" + d + "|checked",
      "Last Accessed 365 Days Before|old.txt|" + d + "|checked",
  };
  std::vector<std::string> rows = Rows();
  ASSERT_GE(rows.size(), expected.size());
  // The folder's own rows first, in their order; then its subfolders' (listing order).
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5), expected);
  std::vector<std::string> rest(rows.begin() + 5, rows.end());
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"Empty Folder|Hollow|" + d + "|checked",
                                            "Junk File|b.log|" + d + "\\sub|checked"}))
      << (junction ? "with a junction" : "without a junction");
}

TEST_F(WineAdvanced, OneFileByTwoPathsIsNeverItsOwnDuplicate) {
  // S: is a second drive letter onto C:\kvo-second (scripts/test maps it), as a
  // substituted drive is.
  ASSERT_NE(::GetDriveTypeW(L"S:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR)) << "S: is not mapped onto C:\\kvo-second";
  const std::string leaf = "Data-" + UniqueSuffix();
  const std::string data = "C:\\kvo-second\\" + leaf;
  ASSERT_TRUE(plat::CreateDir(data));
  ScratchDir copy;
  Put(data + "\\a.doc", "the only copy");
  Put(copy / "a.doc", "the only copy");
  const plat::FileTime t = plat::Now() - 3 * kDay;
  ASSERT_TRUE(plat::SetTimes(data + "\\a.doc", 0, 0, t));
  ASSERT_TRUE(plat::SetTimes(copy / "a.doc", 0, 0, t));
  const std::string viaDrive = "S:\\" + leaf + "\\a.doc";
  ASSERT_TRUE(plat::Stat(viaDrive).has_value());
  // A hard link is the same file under a second name too.
  ASSERT_TRUE(::CreateHardLinkW(W(data + "\\same.doc").c_str(), W(data + "\\a.doc").c_str(), nullptr));
  const auto id = plat::FileIdentity(data + "\\a.doc");
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(plat::FileIdentity(data + "\\same.doc"), id);
  EXPECT_EQ(plat::FileIdentity(viaDrive), id);
  EXPECT_NE(plat::FileIdentity(copy / "a.doc"), id);
  EXPECT_FALSE(plat::FileIdentity(data + "\\missing.doc").has_value());

  auto bucket = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    ASSERT_TRUE(plat::AppendFileBytes(BucketFileOf("a.doc"), text));
  };
  bucket({data + "\\a.doc", viaDrive});
  CompareDuplicateFiles();
  EXPECT_EQ(MainForm().lsvResult.Count(), 0);
  bucket({viaDrive, data + "\\a.doc", copy / "a.doc"});
  CompareDuplicateFiles();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Duplicate File|a.doc|S:\\" + leaf + "|unchecked",
                                              "Duplicate File|a.doc|" + copy.path() + "|checked"}));
  EXPECT_EQ(MainForm().lsvResult.Row(1).ForeColor, kDuplicateHeadColour);

  // A folder's identified listing gives each entry the identity its path has, under
  // either drive letter, so the scan's candidates need no opening of their own.
  for (const std::string& folder : {data, "S:\\" + leaf, copy.path()}) {
    const auto listed = plat::ListDirIdentified(folder);
    const auto plain = plat::ListDir(folder);
    ASSERT_TRUE(listed && plain) << folder;
    ASSERT_EQ(listed->size(), plain->size()) << folder;
    for (std::size_t i = 0; i < listed->size(); ++i) {
      const plat::DirEntry& e = (*listed)[i];
      EXPECT_EQ(e.name, (*plain)[i].name) << folder;
      EXPECT_EQ(e.attributes, (*plain)[i].attributes) << e.name;
      EXPECT_EQ(e.size, (*plain)[i].size) << e.name;
      EXPECT_EQ(e.modified, (*plain)[i].modified) << e.name;
      EXPECT_EQ(e.accessed, (*plain)[i].accessed) << e.name;
      ASSERT_TRUE(e.id.has_value()) << e.name;
      EXPECT_EQ(e.id, plat::FileIdentity(folder + "\\" + e.name)) << e.name;
      // The load looks each row's file up without its name.
      const auto unnamed = plat::StatUnnamed(folder + "\\" + e.name);
      ASSERT_TRUE(unnamed.has_value()) << e.name;
      EXPECT_EQ(unnamed->attributes, e.attributes) << e.name;
      EXPECT_EQ(unnamed->size, e.size) << e.name;
      EXPECT_EQ(unnamed->modified, e.modified) << e.name;
    }
  }
  EXPECT_FALSE(plat::StatUnnamed(data + "\\missing.doc").has_value());
  EXPECT_FALSE(plat::StatUnnamed(data + "\\*.doc").has_value());
  EXPECT_TRUE(plat::StatUnnamed("S:\\")->IsDir());
  EXPECT_FALSE(plat::ListDirIdentified(data + "\\missing").has_value());
  EXPECT_FALSE(plat::ListDirIdentified(data + "\\a.doc").has_value());
  MainForm().lsvResult.Clear();
  for (const std::string& top : {"S:\\" + leaf, data, copy.path()}) ScanFolderAdvanced(top, "|Duplicate Files|", true);
  CompareDuplicateFiles();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Duplicate File|a.doc|S:\\" + leaf + "|unchecked",
                                              "Duplicate File|a.doc|" + copy.path() + "|checked"}));
  RemoveTree(data);
}


TEST_F(WineAdvanced, AccessTimesFollowTheSystemSettingAndTheFileSystem) {
  wchar_t fileSystem[MAX_PATH + 1] = {};
  ASSERT_TRUE(::GetVolumeInformationW(L"C:\\", nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH));
  const bool ntfs = std::wstring(fileSystem) == L"NTFS";
  const bool fat = std::wstring(fileSystem).rfind(L"FAT", 0) == 0;
  const char* key = "SYSTEM\\CurrentControlSet\\Control\\FileSystem";
  const char* name = "NtfsDisableLastAccessUpdate";
  const auto before = plat::RegReadValue(plat::Hive::LocalMachine, key, name);
  struct Case {
    std::optional<std::uint32_t> setting;
    bool keptOnNtfs;
  };
  const Case cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {0x80000002u, true}, {0x80000003u, false}};
  ScratchDir dir;
  Put(dir / "old.txt", "old");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? std::to_string(*c.setting) : std::string("no value"));
    if (c.setting) {
      std::string data(4, '\0');
      for (int i = 0; i < 4; ++i) data[i] = static_cast<char>((*c.setting >> (8 * i)) & 0xFF);
      ASSERT_TRUE(plat::RegWriteValue(plat::Hive::LocalMachine, key, {name, plat::kRegDword, data}));
    } else {
      plat::IgnoreResult(plat::RegDeleteValue(plat::Hive::LocalMachine, key, name));
    }
    const plat::AccessTimeKeeping k = plat::VolumeAccessTimes(dir.path());
    EXPECT_EQ(k.volume, "C:");
    const bool kept = fat ? false : (ntfs ? c.keptOnNtfs : true);
    EXPECT_EQ(k.kept, kept) << "file system " << std::string(fileSystem, fileSystem + std::wcslen(fileSystem));
    // The scan follows the answer: a file untouched for 400 days is listed only where
    // access times are kept, and the run says once why it is not.
    ASSERT_TRUE(plat::SetTimes(dir / "old.txt", 0, plat::Now() - 400 * kDay, 0));
    MainForm().lsvResult.Clear();
    ScanFolderAdvanced(dir.path(), kAllSix, true);
    const std::string row = "Last Accessed 365 Days Before|old.txt|" + dir.path() + "|checked";
    const std::vector<std::string> rows = Rows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), row), kept ? 1 : 0);
  }
  if (before) {
    ASSERT_TRUE(plat::RegWriteValue(plat::Hive::LocalMachine, key, *before));
  } else {
    plat::IgnoreResult(plat::RegDeleteValue(plat::Hive::LocalMachine, key, name));
  }
  EXPECT_FALSE(plat::VolumeAccessTimes("Q:\\nowhere").kept);
}

TEST_F(WineAdvanced, ASecondDriveLetterReachesNoExcludedFolder) {
  ASSERT_NE(::GetDriveTypeW(L"S:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR)) << "S: is not mapped onto C:\\kvo-second";
  const std::string leaf = "Excl-" + UniqueSuffix();
  const std::string real = "C:\\kvo-second\\" + leaf, alias = "S:\\" + leaf;
  for (const char* f : {"", "\\Keep", "\\Keep\\Deeper", "\\Work", "\\Holder", "\\Holder\\Inner"})
    ASSERT_TRUE(plat::CreateDir(real + f));
  Put(real + "\\Keep\\k.tmp", "k");
  Put(real + "\\Keep\\zero.txt", "");
  Put(real + "\\Work\\a.tmp", "a");
  Mod().sExceptFolders = real + "\\Keep/Mine|" + real + "\\Holder\\Inner/Empty on purpose";
  const FolderExclusions exclusions(Mod().sExceptFolders);
  EXPECT_TRUE(exclusions.HasIdentities());
  EXPECT_TRUE(exclusions.ExcludesPlace(alias + "\\Keep"));
  EXPECT_TRUE(exclusions.ExcludesPlace(alias + "\\Keep\\Deeper"));
  EXPECT_FALSE(exclusions.ExcludesPlace(alias + "\\Work"));
  ScanFolderAdvanced(alias, kAllSix, true, exclusions);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Junk File|a.tmp|" + alias + "\\Work|checked"}));
  RemoveTree(real);
}

TEST_F(WineAdvanced, TheCleanChecksTheDuplicateGroupAgain) {
  ScratchDir a, b;
  Mod().sCleaningMethod = "D";
  const plat::FileTime t = plat::Now() - 3 * kDay;
  auto seed = [&](const std::string& keptBytes) {
    for (const std::string& f : {a / "r.doc", b / "r.doc"}) {
      Put(f, f == a / "r.doc" ? keptBytes : std::string("same"));
      ASSERT_TRUE(plat::SetTimes(f, 0, 0, t));
    }
  };
  struct Case {
    const char* name;
    std::function<void()> between;
    int counted;
  };
  const Case cases[] = {
      {"kept file grown", [&] { Put(a / "r.doc", "same, and more"); }, 0},
      {"kept file touched", [&] { ASSERT_TRUE(plat::SetTimes(a / "r.doc", 0, 0, t + kDay)); }, 0},
      {"kept file deleted", [&] { ASSERT_TRUE(plat::DeleteFileForced(a / "r.doc")); }, 0},
      {"nothing changed", [] {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seed("same");
    MainForm().lsvResult.Clear();
    StartDuplicateCandidates();
    for (const std::string& top : {a.path(), b.path()}) ScanFolderAdvanced(top, "|Duplicate Files|", true);
    CompareDuplicateFiles();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Duplicate File|r.doc|" + a.path() + "|unchecked",
                                                "Duplicate File|r.doc|" + b.path() + "|checked"}));
    c.between();
    EXPECT_EQ(CleanCheckedRows().count, c.counted);
    EXPECT_EQ(plat::Stat(b / "r.doc").has_value(), c.counted == 0);
  }
  EXPECT_TRUE(plat::Stat(a / "r.doc").has_value());
}

}  // namespace
}  // namespace kvo
