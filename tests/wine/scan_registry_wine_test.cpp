// The Registry functions on Windows itself: a fixture seeded into the prefix's real
// keys beside valid twins, every Registry case scanned over the whole prefix, and
// the repair of exactly the checked findings.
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
using plat::Hive;

const std::string kCv = "Software\\Microsoft\\Windows\\CurrentVersion";

bool IsWow64() {
  BOOL wow = FALSE;
  return ::IsWow64Process(::GetCurrentProcess(), &wow) && wow;
}

// Independent of the program's own test: the path as given, and for a 32-bit
// program on 64-bit Windows the native system folder too.
bool ExistsInAnyView(const std::string& path) {
  if (::GetFileAttributesW(W(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  if (!IsWow64()) return false;
  const std::string sys = plat::SystemFolder();
  if (path.size() <= sys.size() || !EqualsNoCase(path.substr(0, sys.size()), sys)) return false;
  const std::string native = sys.substr(0, sys.find_last_of('\\')) + "\\Sysnative" + path.substr(sys.size());
  return ::GetFileAttributesW(W(native).c_str()) != INVALID_FILE_ATTRIBUTES;
}

class WineRegistryScan : public ::testing::Test {
 protected:
  void SetUp() override {
    frmPubMain& f = CreateMainForm();
    f.sbtCancel.SetVisible(false);
    mdlPubSelf& m = Mod();
    m.CreateSharedObjects();
    m.bCancel = false;
    m.sCleaningMethod = "D";
    tag_ = "kvo-" + UniqueSuffix();
  }
  void TearDown() override {
    for (const auto& [hive, key, name] : values_) plat::IgnoreResult(plat::RegDeleteValue(hive, key, name));
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) plat::IgnoreResult(plat::RegDeleteTree(it->first, it->second));
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) RemoveTree(*it);
    DestroyMainForm();
    Mod().ReleaseSharedObjects();
  }

  // A value in a key the system shares: only the value is ours.
  void Value(Hive hive, const std::string& key, const std::string& name, const std::string& data) {
    ASSERT_TRUE(plat::RegWriteValue(hive, key, {name, plat::kRegSz, Utf16Bytes(W(data))})) << key << " " << name;
    values_.push_back({hive, key, name});
  }
  // A key of our own (removed with all below it), with its default value when given.
  void Key(Hive hive, const std::string& key, const std::string& defaultData = "", const char* name = "") {
    if (!plat::RegKeyExists(hive, key)) keys_.push_back({hive, key});
    if (defaultData.empty() && !*name) {
      ASSERT_TRUE(plat::RegCreateKey(hive, key)) << key;
    } else {
      ASSERT_TRUE(plat::RegWriteValue(hive, key, {name, plat::kRegSz, Utf16Bytes(W(defaultData))})) << key;
    }
  }
  std::string File(const std::string& path) {
    if (!plat::Stat(path)) files_.push_back(path);
    EXPECT_TRUE(plat::WriteFileBytes(path, "x")) << path;
    return path;
  }
  std::string Folder(const std::string& path) {
    if (!plat::Stat(path)) files_.push_back(path);
    plat::IgnoreResult(plat::CreateDir(path));
    return path;
  }

  struct Val {
    Hive hive;
    std::string key, name;
  };
  std::vector<Val> values_;
  std::vector<std::pair<Hive, std::string>> keys_;
  std::vector<std::string> files_;
  std::string tag_;
};

TEST_F(WineRegistryScan, FindsTheSeededIssuesAndRepairsOnlyTheCheckedOnes) {
  mdlPubSelf& m = Mod();
  ScratchDir dir(tag_);
  const std::string d = dir.path();
  File(d + "\\app.exe");
  File(d + "\\lib.dll");
  File(d + "\\font.ttf");
  File(d + "\\there.msi");
  File(d + "\\real.hlp");
  Folder(d + "\\Acme - Tools");
  const std::string gone = d + "\\gone.exe", goneDll = d + "\\gone.dll";
  const std::string sys = plat::SystemFolder(), win = plat::GetEnv("WinDir");
  ASSERT_TRUE(plat::Stat(sys + "\\ole32.dll")) << "the prefix has no " << sys << "\\ole32.dll";

  // What must be found: its tag's notation. What must not: the twins' targets.
  std::vector<std::string> findings;
  std::vector<std::string> twins;
  auto RI = [](const char* hive, const std::string& key, const std::string& name) {
    return ActionTag::RI(hive, key, name).Notation();
  };
  auto RK = [](const char* hive, const std::string& key) { return ActionTag::RK(hive, key).Notation(); };
  const char* lm = "HKEY_LOCAL_MACHINE";
  const char* cu = "HKEY_CURRENT_USER";
  const char* cr = "HKEY_CLASSES_ROOT";

  const std::string shared = kCv + "\\SharedDlls";
  Value(Hive::LocalMachine, shared, goneDll, "1");
  findings.push_back(RI(lm, shared, goneDll));
  for (const std::string& there : std::vector<std::string>{d + "\\lib.dll", d, "%SystemRoot%\\system32\\ole32.dll", sys + "\\ole32.dll"}) {
    Value(Hive::LocalMachine, shared, there, "1");
    twins.push_back(RI(lm, shared, there));
  }

  const std::string c1 = "CLSID\\{" + tag_ + "-gone}";
  Key(Hive::ClassesRoot, c1);
  Key(Hive::ClassesRoot, c1 + "\\InprocServer32", goneDll);
  findings.push_back(RK(cr, c1));
  findings.push_back(RK(lm, "Software\\Classes\\" + c1));
  const std::vector<std::pair<std::string, std::string>> classTwins = {
      {"InprocServer32", "%SystemRoot%\\system32\\ole32.dll"}, {"InprocServer32", sys + "\\ole32.dll"},
      {"LocalServer32", "\"" + d + "\\app.exe\" -Embedding"}};
  for (std::size_t i = 0; i < classTwins.size(); ++i) {
    const std::string c = "CLSID\\{" + tag_ + "-twin" + std::to_string(i) + "}";
    Key(Hive::ClassesRoot, c);
    if (classTwins[i].first == "LocalServer32") Key(Hive::ClassesRoot, c + "\\InprocServer32", goneDll);
    Key(Hive::ClassesRoot, c + "\\" + classTwins[i].first, classTwins[i].second);
    twins.push_back(RK(cr, c));
  }
  // A file that only the native system folder holds, seen by a 32-bit program through Sysnative.
  if (IsWow64()) {
    const std::string native = win + "\\Sysnative\\" + tag_ + ".dll";
    File(native);
    const std::string c = "CLSID\\{" + tag_ + "-native}";
    Key(Hive::ClassesRoot, c);
    Key(Hive::ClassesRoot, c + "\\InprocServer32", sys + "\\" + tag_ + ".dll");
    twins.push_back(RK(cr, c));
  }

  Key(Hive::ClassesRoot, "TypeLib\\{" + tag_ + "-LIB}\\1.0");
  const std::string i1 = "Interface\\{" + tag_ + "-i1}", i2 = "Interface\\{" + tag_ + "-i2}";
  Key(Hive::ClassesRoot, i1 + "\\TypeLib", "{" + tag_ + "-nolib}");
  Key(Hive::ClassesRoot, i1 + "\\ProxyStubClsid32", "{00020424-0000-0000-C000-000000000046}");
  findings.push_back(RK(cr, i1 + "\\TypeLib"));
  Key(Hive::ClassesRoot, i2 + "\\TypeLib", "{" + tag_ + "-lib}");  // another letter case
  twins.push_back(RK(cr, i2 + "\\TypeLib"));

  const std::string app = "Applications\\" + tag_ + ".exe\\shell";
  Key(Hive::ClassesRoot, app + "\\open\\command", "\"" + gone + "\" \"%1\"");
  Key(Hive::ClassesRoot, app + "\\edit\\command", "\"" + d + "\\app.exe\" %1");
  findings.push_back(RK(cr, app + "\\open"));
  twins.push_back(RK(cr, app + "\\edit"));

  const std::string fonts = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
  Value(Hive::LocalMachine, fonts, tag_ + " gone (TrueType)", tag_ + "-gone.ttf");
  Value(Hive::LocalMachine, fonts, tag_ + " own (TrueType)", d + "\\font.ttf");
  findings.push_back(RI(lm, fonts, tag_ + " gone (TrueType)"));
  twins.push_back(RI(lm, fonts, tag_ + " own (TrueType)"));
  // The system's own path form, as Wine registers the fonts it takes from outside the Fonts folder.
  Value(Hive::LocalMachine, fonts, tag_ + " nt path (TrueType)", "\\??\\" + d + "\\font.ttf");
  twins.push_back(RI(lm, fonts, tag_ + " nt path (TrueType)"));
  Value(Hive::LocalMachine, fonts, tag_ + " host (TrueType)", "\\??\\unix\\usr\\share\\fonts\\" + tag_ + ".ttf");
  twins.push_back(RI(lm, fonts, tag_ + " host (TrueType)"));

  Key(Hive::LocalMachine, kCv + "\\App Paths\\" + tag_ + "-gone.exe", gone);
  Key(Hive::LocalMachine, kCv + "\\App Paths\\" + tag_ + "-app.exe", d + "\\app.exe");
  findings.push_back(RK(lm, kCv + "\\App Paths\\" + tag_ + "-gone.exe"));
  twins.push_back(RK(lm, kCv + "\\App Paths\\" + tag_ + "-app.exe"));

  const std::string help = "Software\\Microsoft\\Windows\\Help", html = "Software\\Microsoft\\Windows\\Html Help";
  Folder(win + "\\Help");
  File(win + "\\Help\\" + tag_ + ".chm");
  Value(Hive::LocalMachine, help, tag_ + "-gone.hlp", d);
  Value(Hive::LocalMachine, help, "real.hlp", d);
  Value(Hive::LocalMachine, html, tag_ + ".chm", "%SystemRoot%\\Help");
  findings.push_back(RI(lm, help, tag_ + "-gone.hlp"));
  twins.push_back(RI(lm, html, tag_ + ".chm"));

  for (const auto& [hive, name] : {std::pair{Hive::LocalMachine, lm}, std::pair{Hive::CurrentUser, cu}}) {
    Value(hive, kCv + "\\Run", tag_ + " gone, here", "\"" + gone + "\" /min");
    Value(hive, kCv + "\\Run", tag_ + " app", "\"" + d + "\\app.exe\" -background");
    findings.push_back(RI(name, kCv + "\\Run", tag_ + " gone, here"));
    twins.push_back(RI(name, kCv + "\\Run", tag_ + " app"));
  }

  Key(Hive::CurrentUser, "Software\\" + tag_ + "-empty");
  Key(Hive::CurrentUser, "Software\\" + tag_ + "-full", "data", "named");
  findings.push_back(RK(cu, "Software\\" + tag_ + "-empty"));
  twins.push_back(RK(cu, "Software\\" + tag_ + "-full"));

  const std::string mui = "Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache";
  Value(Hive::CurrentUser, mui, gone, "Gone");
  Value(Hive::CurrentUser, mui, d + "\\app.exe", "App");
  findings.push_back(RI(cu, mui, gone));
  twins.push_back(RI(cu, mui, d + "\\app.exe"));

  const std::string un = kCv + "\\Uninstall\\";
  Key(Hive::LocalMachine, un + tag_ + "-gone", "\"" + gone + "\" /u", "UninstallString");
  Key(Hive::LocalMachine, un + tag_ + "-app", "\"" + d + "\\app.exe\" /u", "UninstallString");
  Key(Hive::LocalMachine, un + "{KVOTEST0-" + tag_ + "}", "\"" + gone + "\" /u", "UninstallString");
  findings.push_back(RK(lm, un + tag_ + "-gone"));
  twins.push_back(RK(lm, un + tag_ + "-app"));
  twins.push_back(RK(lm, un + "{KVOTEST0-" + tag_ + "}"));  // a product code: left alone

  const std::string order = kCv + "\\Explorer\\MenuOrder\\Start Menu2\\Programs\\";
  Folder(m.oWshShell->SpecialFolders("Programs") + "\\" + tag_ + " there");
  Key(Hive::CurrentUser, order + tag_ + " gone");
  Key(Hive::CurrentUser, order + tag_ + " there");
  findings.push_back(RK(cu, order + tag_ + " gone"));
  twins.push_back(RK(cu, order + tag_ + " there"));

  const std::string folders = kCv + "\\Installer\\Folders";
  const std::string userData = kCv + "\\Installer\\UserData\\" + tag_;
  Value(Hive::LocalMachine, folders, d + "\\Gone - Folder\\", "");
  Value(Hive::LocalMachine, folders, d + "\\Acme - Tools\\", "");
  Key(Hive::LocalMachine, userData + "\\Products\\R1\\InstallProperties", d + "\\gone.msi", "LocalPackage");
  Key(Hive::LocalMachine, userData + "\\Products\\R2\\InstallProperties", d + "\\there.msi", "LocalPackage");
  findings.push_back(RI(lm, folders, d + "\\Gone - Folder\\"));
  findings.push_back(RK(lm, userData + "\\Products\\R1"));
  twins.push_back(RI(lm, folders, d + "\\Acme - Tools\\"));
  twins.push_back(RK(lm, userData + "\\Products\\R2"));

  // A list-all entry: listed unchecked; checked by the user, it goes too.
  const std::string schemes = "Control Panel\\Appearance\\Schemes";
  Value(Hive::CurrentUser, schemes, tag_ + " scheme", "x");
  const std::string scheme = RI(cu, schemes, tag_ + " scheme");

  frmPubMain& f = MainForm();
  for (const ScanCase& c : RegistryScanCases()) ScanFunction(c.id);

  std::set<std::string> listed;
  bool schemeUnchecked = false;
  for (const ui::ListItem& r : f.lsvResult.Rows()) {
    const std::string n = ActionTag::From(r).Notation();
    listed.insert(n);
    if (n == scheme) schemeUnchecked = !r.Checked;
    // Nothing that exists in a view the program can see is reported missing.
    const std::string& name = r.SubItems.at(0);
    if (r.Checked && name.size() > 3 && name[1] == ':' && EqualsNoCase(name.substr(0, win.size()), win)) {
      EXPECT_FALSE(ExistsInAnyView(name)) << r.Text << ": " << name;
    }
  }
  for (const std::string& n : findings) EXPECT_TRUE(listed.count(n)) << n;
  for (const std::string& n : twins) EXPECT_FALSE(listed.count(n)) << n;
  EXPECT_TRUE(schemeUnchecked);

  // Only the fixture's findings and the one scheme are checked: nothing of the prefix's own goes.
  std::set<std::string> ours(findings.begin(), findings.end());
  ours.insert(scheme);
  std::vector<ActionTag> unchecked;
  for (int i = 1; i <= f.lsvResult.Count(); ++i) {
    const ActionTag tag = ActionTag::From(f.lsvResult.Row(i));
    const bool mine = ours.count(tag.Notation()) > 0;
    f.lsvResult.SetChecked(i, mine);
    if (!mine) unchecked.push_back(tag);
  }
  f.sbtRepair_Click();

  auto present = [](const ActionTag& t) {
    const RegTarget& r = t.targets.at(0);
    const Hive h = *HiveFromName(r.hive);
    return t.kind == "RK" ? plat::RegKeyExists(h, r.key) : plat::RegReadValue(h, r.key, r.value).has_value();
  };
  auto parse = [](const std::string& notation) {
    // Our own notations: "RK: hive, key" or "RI: hive, key, name" (keys hold no ", " here but names may).
    const std::string kind = notation.substr(0, 2), rest = notation.substr(4);
    const std::size_t a = rest.find(", ");
    const std::string hive = rest.substr(0, a);
    if (kind == "RK") return ActionTag::RK(hive, rest.substr(a + 2));
    const std::size_t b = rest.find(", ", a + 2);
    return ActionTag::RI(hive, rest.substr(a + 2, b - a - 2), rest.substr(b + 2));
  };
  for (const std::string& n : ours) EXPECT_FALSE(present(parse(n))) << n;
  for (const std::string& n : twins) EXPECT_TRUE(present(parse(n))) << n;
  for (const ActionTag& t : unchecked) EXPECT_TRUE(present(t)) << t.Notation();
  // The interface keeps its marshalling; only its reference went.
  EXPECT_TRUE(plat::RegKeyExists(Hive::ClassesRoot, i1 + "\\ProxyStubClsid32"));
  std::printf("[   NOTE   ] %zu rows over the prefix; %s\n", listed.size(),
              IsWow64() ? "32-bit program on 64-bit Windows: the native system folder was seeded"
                        : "no second view of the system folder here");
}

}  // namespace
}  // namespace kvo
