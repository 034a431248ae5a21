// The Advanced page's scan and duplicate finder on Windows itself: a seeded tree
// gives exactly its findings, links are not entered, and one file reached by two
// paths (a drive letter defined onto a folder, a hard link) is never a duplicate.
#include "tests/wine/WineSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "advanced/AdvancedScan.h"
#include "advanced/DuplicateFinder.h"
#include "advanced/JunkTypes.h"
#include "core/mdlPubSelf.h"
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

}  // namespace
}  // namespace kvo
