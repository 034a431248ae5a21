// The helper services over the Windows layer: real registry, files and shell.
#include "tests/wine/WineSupport.h"  // first: it takes back the Windows macros that rename ours

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <vector>

#include "platform/HelperLib.h"

namespace kvo {
namespace {
using namespace winetest;

std::vector<std::string> Split(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t at = s.find(sep, pos);
    out.push_back(s.substr(pos, at == std::string::npos ? std::string::npos : at - pos));
    if (at == std::string::npos) return out;
    pos = at + sep.size();
  }
}

std::map<std::string, std::string> ValueMap(const std::string& listed) {
  std::map<std::string, std::string> out;
  for (const auto& entry : Split(listed, "*IS*")) {
    std::size_t at = entry.find("*NDS*");
    EXPECT_NE(at, std::string::npos) << entry;
    if (at != std::string::npos) out[entry.substr(0, at)] = entry.substr(at + 5);
  }
  return out;
}

// ---------------------------------------------------------------- registry
class RegistryHelperOnWine : public ::testing::TestWithParam<plat::Hive> {
 protected:
  ScratchKey key{GetParam()};
  RegistryHelper reg;
  plat::Hive hive() const { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Hives, RegistryHelperOnWine,
                         ::testing::Values(plat::Hive::CurrentUser, plat::Hive::LocalMachine),
                         [](const auto& info) { return std::string(HiveLabel(info.param)); });

TEST_P(RegistryHelperOnWine, TextValuesRoundTripUnderAnyName) {
  const std::string longText(100000, 'L');
  const std::pair<std::string, std::string> values[] = {
      {"", "the default value"},
      {"C:\\Program Files\\App\\app.exe, 1: x", "odd name"},
      {"a, b", ""},
      {kOddName, std::string("data ") + kOddName},
      {"long", longText},
  };
  for (const auto& [name, data] : values) EXPECT_TRUE(reg.WriteValue(1, hive(), key.key(), name, data)) << name;
  for (const auto& [name, data] : values) EXPECT_EQ(reg.ReadValue(hive(), key.key(), name, ""), data) << name;
  EXPECT_EQ(reg.CountValues(hive(), key.key()), 5);

  auto listed = ValueMap(reg.EnumValues(hive(), key.key()));
  ASSERT_EQ(listed.size(), 5u);
  for (const auto& [name, data] : values) EXPECT_EQ(listed[name], data) << name;
  auto names = Split(reg.EnumValueNames(hive(), key.key()), "*IS*");
  std::vector<std::string> expectedNames;
  for (const auto& v : values) expectedNames.push_back(v.first);
  std::sort(names.begin(), names.end());
  std::sort(expectedNames.begin(), expectedNames.end());
  EXPECT_EQ(names, expectedNames);

  EXPECT_TRUE(reg.DeleteValue(hive(), key.key(), ""));
  EXPECT_EQ(reg.ReadValue(hive(), key.key(), "", ""), "");
  EXPECT_EQ(reg.CountValues(hive(), key.key()), 4);
}

TEST_P(RegistryHelperOnWine, EveryValueTypeListsAsText) {
  auto raw = [&](const std::string& name, std::uint32_t type, const std::string& data) {
    ASSERT_TRUE(plat::RegWriteValue(hive(), key.key(), {name, type, data})) << name;
  };
  raw("sz", plat::kRegSz, Utf16Bytes(L"text"));
  raw("expand", plat::kRegExpandSz, Utf16Bytes(L"%SystemRoot%\\x.dll"));
  raw("multi", plat::kRegMultiSz, Utf16Bytes(std::wstring(L"one\0two\0", 8)));
  raw("dword", plat::kRegDword, std::string("\xEF\xBE\xAD\xDE", 4));
  raw("qword", plat::kRegQword, std::string("\x00\x00\x00\x00\x01\x00\x00\x00", 8));
  raw("binary", plat::kRegBinary, std::string("\x00\x0A\xFF", 3));
  raw("none", plat::kRegNone, "");
  auto listed = ValueMap(reg.EnumValues(hive(), key.key()));
  const std::map<std::string, std::string> expected = {
      {"sz", "text"},          {"expand", "%SystemRoot%\\x.dll"}, {"multi", "one two"},
      {"dword", "3735928559"}, {"qword", "4294967296"},          {"binary", "00 0a ff"},
      {"none", ""},
  };
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(reg.CountValues(hive(), key.key()), 7);
}

TEST_P(RegistryHelperOnWine, DeleteKeyTakesTheWholeTree) {
  const std::string top = key / "Uninstall";
  for (const char* sub : {"\\App One\\Deeper\\Deepest", "\\App Two"})
    ASSERT_TRUE(reg.WriteValue(1, hive(), top + sub, "DisplayName", sub));
  auto subs = Split(reg.EnumSubKeys(hive(), top), "*SK*");
  std::sort(subs.begin(), subs.end());
  EXPECT_EQ(subs, (std::vector<std::string>{"App One", "App Two"}));
  EXPECT_EQ(reg.EnumSubKeys(hive(), top + "\\App Two"), "") << "a leaf lists nothing";
  EXPECT_EQ(reg.EnumValues(hive(), top), "") << "a key without values lists nothing";
  EXPECT_EQ(reg.CountValues(hive(), top), 0);

  reg.DeleteKey(hive(), top + "\\App One");
  EXPECT_FALSE(plat::RegKeyExists(hive(), top + "\\App One\\Deeper\\Deepest"));
  EXPECT_FALSE(plat::RegKeyExists(hive(), top + "\\App One"));
  EXPECT_EQ(reg.EnumSubKeys(hive(), top), "App Two");
  reg.DeleteKey(hive(), top);
  EXPECT_FALSE(plat::RegKeyExists(hive(), top));
}

TEST(RegistryHelperBadInput, MissingKeysReadEmpty) {
  RegistryHelper reg;
  ScratchKey key(plat::Hive::CurrentUser);
  const std::string missing = key / "not\\there";
  EXPECT_EQ(reg.ReadValue(key.hive(), missing, "x", ""), "");
  EXPECT_EQ(reg.EnumSubKeys(key.hive(), missing), "");
  EXPECT_EQ(reg.EnumValues(key.hive(), missing), "");
  EXPECT_EQ(reg.EnumValueNames(key.hive(), missing), "");
  EXPECT_EQ(reg.CountValues(key.hive(), missing), 0);
  EXPECT_FALSE(reg.DeleteValue(key.hive(), missing, "x"));
  reg.DeleteKey(key.hive(), missing);
  reg.DeleteKey(key.hive(), "");
  EXPECT_TRUE(plat::RegKeyExists(key.hive(), "Software"));
  EXPECT_FALSE(reg.WriteValue(4, key.hive(), key.key(), "dword", "1")) << "only text values are written";
  EXPECT_EQ(reg.ReadValue(key.hive(), key.key() + std::string(20000, 'k'), "", ""), "");
}

// ---------------------------------------------------------------- settings and text files
TEST(SettingsFile, ReadsAndWritesSectionsInAFolderFarFromAscii) {
  ScratchDir dir(kOddName);
  SystemHelper sys;
  const std::string ini = dir / "kvo.dll";
  EXPECT_EQ(sys.ReadIniValue(ini, "Other Options", "Interface Size"), "") << "no file yet";

  sys.WriteIniValue(ini, "One-click Clean/Repair", "Functions", "|ietif|Empty Recycle Bin|");
  sys.WriteIniValue(ini, "Other Options", "Interface Size", "S");
  sys.WriteIniValue(ini, "Other Options", "Backup Folder", "C:\\KVOBak");
  // The program keeps its data files hidden and system; they stay writable.
  ASSERT_TRUE(plat::SetAttributes(ini, plat::kAttrHidden | plat::kAttrSystem));
  sys.WriteIniValue(ini, "Other Options", "Interface Size", "L");

  EXPECT_EQ(sys.ReadIniValue(ini, "Other Options", "Interface Size"), "L");
  EXPECT_EQ(sys.ReadIniValue(ini, "Other Options", "Backup Folder"), "C:\\KVOBak") << "other keys keep theirs";
  EXPECT_EQ(sys.ReadIniValue(ini, "One-click Clean/Repair", "Functions"), "|ietif|Empty Recycle Bin|");
  EXPECT_EQ(sys.ReadIniValue(ini, "Other Options", "Missing"), "");
  EXPECT_EQ(sys.ReadIniValue(ini, "No Section", "Interface Size"), "");
  EXPECT_EQ(sys.ReadIniValue(dir / "missing\\kvo.dll", "Other Options", "Interface Size"), "");
}

TEST(TextFiles, AppendedLinesReadBackAsLinesAndDeleteByField) {
  ScratchDir dir(kOddName);
  TextFileHelper lines;
  const std::string file = dir / "userjunk.dll";
  lines.AppendLine(file, "Temporary files\t*.tmp\tY");
  lines.AppendLine(file, "Backup files\t*.bak\tN");
  auto bytes = plat::ReadFileBytes(file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(Split(*bytes, "\r\n"), (std::vector<std::string>{"Temporary files\t*.tmp\tY", "Backup files\t*.bak\tN", ""}))
      << "two lines, each ended by CR LF";

  lines.AppendLine(file, "Old files\t*.old\tY");
  lines.DeleteLinesByField(file, "*.bak", "\t", 1);
  EXPECT_EQ(plat::ReadFileBytes(file), std::optional<std::string>("Temporary files\t*.tmp\tY\r\nOld files\t*.old\tY\r\n"));
  lines.DeleteLinesByField(file, "Y", "\t", 2);
  EXPECT_EQ(plat::ReadFileBytes(file), std::optional<std::string>(""));

  lines.DeleteLinesByField(dir / "missing.dll", "x", "\t", 0);
  EXPECT_FALSE(plat::Stat(dir / "missing.dll")) << "nothing is created";
}

// ---------------------------------------------------------------- folders
TEST(SpecialFolders, BrowserAndShellFoldersAreKnown) {
  SystemHelper sys;
  for (std::int16_t n : std::initializer_list<std::int16_t>{32, 33, 34}) EXPECT_FALSE(sys.GetSpecialFolderPath(n).empty()) << n;
  EXPECT_EQ(sys.GetSpecialFolderPath(9966), plat::SystemFolder());
  WshShell wsh;
  for (const char* name : {"Recent", "Fonts", "AllUsersPrograms", "Programs", "Desktop", "StartMenu", "AllUsersDesktop",
                           "AllUsersStartMenu", "AppData"})
    EXPECT_FALSE(wsh.SpecialFolders(name).empty()) << name;
  for (int index : {0, 1, 5, 10, 11}) EXPECT_FALSE(wsh.SpecialFolders(index).empty()) << index;
  EXPECT_EQ(wsh.SpecialFolders(10), wsh.SpecialFolders("Desktop"));
  EXPECT_EQ(wsh.SpecialFolders("NoSuchFolder"), "");
  UtilityHelper util;
  EXPECT_EQ(util.GetSystemTempFolder(), plat::SystemTempFolder());
  EXPECT_EQ(sys.GetUserTempFolder(), plat::UserTempFolder());
}

TEST(CountFiles, CountsHiddenFilesButNotFolders) {
  ScratchDir dir(kOddName);
  for (const char* f : {"a.txt", "b.dat", "c"}) ASSERT_TRUE(plat::WriteFileBytes(dir / f, "x"));
  ASSERT_TRUE(plat::SetAttributes(dir / "c", plat::kAttrHidden | plat::kAttrSystem));
  ASSERT_TRUE(plat::CreateDir(dir / "sub"));
  UtilityHelper util;
  EXPECT_EQ(util.CountFiles(dir.path()), 3);
  EXPECT_EQ(util.CountFiles(dir / "missing"), 0);
}

// Windows itself resolves the dots, so each of these names the scratch folder or above.
TEST(FileSystemOnWine, TreesGoOnlyByTheirOwnName) {
  ScratchDir dir(kOddName);
  ASSERT_TRUE(plat::CreateDir(dir / "sub"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "keep.txt", "keep"));
  FileSystem fso;
  SystemHelper sys;
  for (const char* climb : {"sub\\..", "sub\\.", "sub\\...", "."}) {
    SCOPED_TRACE(climb);
    EXPECT_FALSE(fso.DeleteFolder(dir / climb, true));
    EXPECT_FALSE(fso.MoveFolder(dir / climb, dir.path() + "-moved"));
    sys.RecyclePath(dir / climb);
    EXPECT_EQ(plat::ReadFileBytes(dir / "keep.txt"), "keep");
  }
  EXPECT_TRUE(fso.DeleteFolder(dir / "sub", true));
  EXPECT_FALSE(plat::Stat(dir / "sub"));
}

// Each build runs in a prefix of its own architecture, so neither is redirected: the
// system folder is the real one, and a folder beside it that happens to be called
// "Sysnative" lends it nothing.
TEST(FileSystemOnWine, OnlyARedirectedProgramLooksBesideTheSystemFolder) {
  ASSERT_FALSE(plat::SystemFolderRedirected());
  const std::string sys = plat::SystemFolder();
  const std::string beside = sys.substr(0, sys.find_last_of('\\')) + "\\Sysnative";
  ASSERT_FALSE(plat::Stat(beside)) << beside;
  ASSERT_TRUE(plat::CreateDir(beside));
  ASSERT_TRUE(plat::WriteFileBytes(beside + "\\kvo-beside.exe", "MZ"));
  FileSystem fso;
  EXPECT_TRUE(fso.FileExists(beside + "\\kvo-beside.exe"));
  EXPECT_FALSE(fso.FileExists(sys + "\\kvo-beside.exe"));
  EXPECT_TRUE(plat::DeleteFileForced(beside + "\\kvo-beside.exe"));
  EXPECT_TRUE(plat::RemoveEmptyDir(beside));
}

// ---------------------------------------------------------------- recycle bin and reboot deletes
TEST(SystemHelperBins, RecycledFilesAreCountedAndEmptied) {
  ScratchDir dir(kOddName);
  SystemHelper sys;
  sys.EmptyRecycleBins(0, 0);
  auto base = Split(sys.QueryRecycleBins(0), "|");
  ASSERT_EQ(base.size(), 2u);
  ASSERT_TRUE(plat::WriteFileBytes(dir / "old.tmp", std::string(2048, 'o')));
  sys.RecyclePath(dir / "old.tmp");
  EXPECT_FALSE(plat::Stat(dir / "old.tmp"));
  auto full = Split(sys.QueryRecycleBins(0), "|");
  ASSERT_EQ(full.size(), 2u);
  EXPECT_EQ(std::stoll(full[0]), std::stoll(base[0]) + 1);
  EXPECT_EQ(std::stoll(full[1]), std::stoll(base[1]) + 2048);
  sys.EmptyRecycleBins(0, 0);
  EXPECT_EQ(sys.QueryRecycleBins(0), base[0] + "|" + base[1]);
}

TEST(SystemHelperReboot, DeleteFileAtRebootIsRecorded) {
  const std::string key = "System\\CurrentControlSet\\Control\\Session Manager";
  auto saved = plat::RegReadValue(plat::Hive::LocalMachine, key, "PendingFileRenameOperations");
  ScratchDir dir(kOddName);
  const std::string f = dir / "locked.dll";
  ASSERT_TRUE(plat::WriteFileBytes(f, "x"));
  SystemHelper().DeleteFileAtReboot(f);
  RegistryHelper reg;
  // Multi-strings read as their pieces joined by blanks; the pair ends with the empty new name.
  std::string pending = reg.ReadValue(plat::Hive::LocalMachine, key, "PendingFileRenameOperations", "");
  EXPECT_NE(pending.find("\\??\\" + f), std::string::npos) << pending;
  if (saved) plat::IgnoreResult(plat::RegWriteValue(plat::Hive::LocalMachine, key, *saved));
  else plat::IgnoreResult(plat::RegDeleteValue(plat::Hive::LocalMachine, key, "PendingFileRenameOperations"));
}

// ---------------------------------------------------------------- windows
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcW(h, m, w, l); }

TEST(SystemHelperWindows, FindWindowByTitle) {
  SystemHelper sys;
  const std::string title = "KVO Help " + UniqueSuffix();
  EXPECT_EQ(sys.FindWindowByTitle(title), 0u);
  EXPECT_EQ(sys.FindWindowByTitle(""), 0u);
  WNDCLASSW wc{};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KvoHelperWineTest";
  ::RegisterClassW(&wc);
  HWND w = ::CreateWindowExW(0, wc.lpszClassName, W(title).c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                             nullptr, wc.hInstance, nullptr);
  ASSERT_TRUE(w);
  EXPECT_EQ(sys.FindWindowByTitle(title), reinterpret_cast<HWND_T>(w));
  sys.PostWindowMessage(reinterpret_cast<HWND_T>(w), 16, 0, 0);  // close, as at exit
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  EXPECT_FALSE(::IsWindow(w));
  EXPECT_EQ(sys.FindWindowByTitle(title), 0u);
}

// ---------------------------------------------------------------- shortcuts
class Shortcuts : public ::testing::Test {
 protected:
  void SetUp() override { co_ = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override {
    if (SUCCEEDED(co_)) ::CoUninitialize();
  }
  HRESULT co_ = E_FAIL;
  ScratchDir dir{kOddName};
  UtilityHelper util;
};

TEST_F(Shortcuts, TargetThereThenGone) {
  const std::string targets[] = {dir / "program.exe", dir / (std::string(kOddName) + " doc.txt")};
  for (const auto& target : targets) {
    SCOPED_TRACE(target);
    ASSERT_TRUE(plat::WriteFileBytes(target, "MZ"));
    const std::string lnk = target + ".lnk";
    ASSERT_TRUE(MakeShortcut(lnk, target));
    auto before = plat::Stat(lnk);
    EXPECT_TRUE(util.ShortcutTargetExists(lnk));
    ASSERT_TRUE(plat::DeleteFileForced(target));
    EXPECT_FALSE(util.ShortcutTargetExists(lnk)) << "the target is gone: the shortcut is invalid";
    EXPECT_EQ(plat::Stat(lnk)->accessed, before->accessed) << "judging a link leaves it looking unused";
  }
}

TEST_F(Shortcuts, FoldersAndUnreadableLinks) {
  ASSERT_TRUE(plat::CreateDir(dir / "Folder Target"));
  ASSERT_TRUE(MakeShortcut(dir / "folder.lnk", dir / "Folder Target"));
  EXPECT_TRUE(util.ShortcutTargetExists(dir / "folder.lnk"));
  ASSERT_TRUE(plat::RemoveEmptyDir(dir / "Folder Target"));
  EXPECT_FALSE(util.ShortcutTargetExists(dir / "folder.lnk"));

  ASSERT_TRUE(plat::WriteFileBytes(dir / "garbage.lnk", std::string("L\0\0\0 not a link", 16)));
  EXPECT_TRUE(util.ShortcutTargetExists(dir / "garbage.lnk")) << "a link we cannot read is not called invalid";
  EXPECT_TRUE(util.ShortcutTargetExists(dir / "missing.lnk"));
}

}  // namespace
}  // namespace kvo
