// The Registry functions on Windows keep entries whose file cannot be told absent (a
// drive that is not there, another user's folder, a program found on the search
// path) and still find and repair those whose file is known to be gone, long-path
// names and "%1" %* verbs included.
#include "tests/wine/WineSupport.h"  // first: it takes back the Windows macros that rename ours

#include <set>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/ResultRow.h"
#include "engine/ScanFunction.h"
#include "platform/HelperLib.h"
#include "shell/frmPubMain.h"

namespace kvo {
namespace {
using namespace winetest;
using plat::Hive;

const std::string kCv = "Software\\Microsoft\\Windows\\CurrentVersion";

// A drive letter no drive has.
char UnmappedDrive() {
  const DWORD mask = ::GetLogicalDrives();
  for (char l = 'Q'; l <= 'Y'; ++l)
    if (!(mask & (1u << (l - 'A')))) return l;
  return 0;
}

class WineRegistryAbsence : public ::testing::Test {
 protected:
  void SetUp() override {
    frmPubMain& f = CreateMainForm();
    f.sbtCancel.SetVisible(false);
    Mod().CreateSharedObjects();
    Mod().bCancel = false;
    tag_ = "kvo-" + UniqueSuffix();
  }
  void TearDown() override {
    for (const auto& [hive, key, name] : values_) plat::IgnoreResult(plat::RegDeleteValue(hive, key, name));
    for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) plat::IgnoreResult(plat::RegDeleteTree(it->first, it->second));
    DestroyMainForm();
    Mod().ReleaseSharedObjects();
  }
  void Value(Hive hive, const std::string& key, const std::string& name, const std::string& data) {
    ASSERT_TRUE(plat::RegWriteValue(hive, key, {name, plat::kRegSz, Utf16Bytes(W(data))})) << key << " " << name;
    values_.push_back({hive, key, name});
  }
  void Key(Hive hive, const std::string& key, const std::string& data, const std::string& name = "") {
    if (!plat::RegKeyExists(hive, key)) keys_.push_back({hive, key});
    ASSERT_TRUE(plat::RegWriteValue(hive, key, {name, plat::kRegSz, Utf16Bytes(W(data))})) << key;
  }
  struct Val {
    Hive hive;
    std::string key, name;
  };
  std::vector<Val> values_;
  std::vector<std::pair<Hive, std::string>> keys_;
  std::string tag_;
};

TEST_F(WineRegistryAbsence, KeepsWhatCannotBeJudgedAndRepairsWhatIsGone) {
  ScratchDir dir(tag_);
  const std::string d = dir.path();
  ASSERT_TRUE(plat::WriteFileBytes(d + "\\here.dll", "x"));
  const char drive = UnmappedDrive();
  ASSERT_NE(drive, 0) << "every drive letter from Q to Y is taken";

  const char* lm = "HKEY_LOCAL_MACHINE";
  const char* cu = "HKEY_CURRENT_USER";
  const char* cr = "HKEY_CLASSES_ROOT";
  auto RI = [](const char* hive, const std::string& key, const std::string& name) {
    return ActionTag::RI(hive, key, name).Notation();
  };
  auto RK = [](const char* hive, const std::string& key) { return ActionTag::RK(hive, key).Notation(); };
  std::vector<std::string> kept, found;

  const std::string run = kCv + "\\Run";
  Value(Hive::CurrentUser, run, tag_ + " usb", "\"" + std::string(1, drive) + ":\\PortableApps\\tool.exe\" -tray");
  kept.push_back(RI(cu, run, tag_ + " usb"));
  Value(Hive::CurrentUser, run, tag_ + " gone", "\"" + d + "\\gone.exe\" -tray");
  found.push_back(RI(cu, run, tag_ + " gone"));

  const std::string shared = kCv + "\\SharedDlls";
  Value(Hive::LocalMachine, shared, "\\\\?\\" + d + "\\here.dll", "1");
  kept.push_back(RI(lm, shared, "\\\\?\\" + d + "\\here.dll"));
  Value(Hive::LocalMachine, shared, "\\\\?\\" + d + "\\gone.dll", "1");
  found.push_back(RI(lm, shared, "\\\\?\\" + d + "\\gone.dll"));

  const std::string un = kCv + "\\Uninstall\\" + tag_;
  Key(Hive::LocalMachine, un, "%USERPROFILE%\\" + tag_ + "\\u.exe", "UninstallString");
  kept.push_back(RK(lm, un));

  const std::string cls = "Software\\Classes\\CLSID\\{" + tag_ + "}";
  keys_.push_back({Hive::CurrentUser, cls});
  Key(Hive::CurrentUser, cls + "\\InprocServer32", d + "\\gone.dll");
  Key(Hive::CurrentUser, cls + "\\LocalServer32", "notepad.exe -Embedding");
  kept.push_back(RK(cu, cls));
  kept.push_back(RK(cr, "CLSID\\{" + tag_ + "}"));

  const std::string verb = "Applications\\" + tag_ + ".exe\\shell\\open";
  keys_.push_back({Hive::ClassesRoot, "Applications\\" + tag_ + ".exe"});
  Key(Hive::ClassesRoot, verb + "\\command", "\"" + d + "\\gone.exe\" \"%1\" %*");
  found.push_back(RK(cr, verb));

  frmPubMain& f = MainForm();
  for (const char* id : {"Run at Startup Issues", "Missing Shared DLLs", "Uninstaller Issues", "ActiveX and Class Issues",
                         "Application Shells Issues"})
    ScanFunction(id);
  std::set<std::string> listed;
  for (const ui::ListItem& r : f.lsvResult.Rows()) listed.insert(ActionTag::From(r).Notation());
  for (const std::string& n : kept) EXPECT_FALSE(listed.count(n)) << "reported: " << n;
  for (const std::string& n : found) EXPECT_TRUE(listed.count(n)) << "not reported: " << n;

  // Only our findings are checked; the repair removes them, and each row goes.
  const std::set<std::string> ours(found.begin(), found.end());
  for (int i = 1; i <= f.lsvResult.Count(); ++i) f.lsvResult.SetChecked(i, ours.count(ActionTag::From(f.lsvResult.Row(i)).Notation()) > 0);
  f.sbtRepair_Click();
  for (const ui::ListItem& r : f.lsvResult.Rows()) EXPECT_FALSE(ours.count(ActionTag::From(r).Notation())) << "row left";
  EXPECT_EQ(f.lblProgS.Caption(), "Finished.");
  EXPECT_FALSE(plat::RegReadValue(Hive::CurrentUser, run, tag_ + " gone"));
  EXPECT_FALSE(plat::RegReadValue(Hive::LocalMachine, shared, "\\\\?\\" + d + "\\gone.dll"));
  EXPECT_FALSE(plat::RegKeyExists(Hive::ClassesRoot, verb));
  EXPECT_TRUE(plat::RegReadValue(Hive::CurrentUser, run, tag_ + " usb"));
  EXPECT_TRUE(plat::RegReadValue(Hive::LocalMachine, shared, "\\\\?\\" + d + "\\here.dll"));
  EXPECT_TRUE(plat::RegKeyExists(Hive::LocalMachine, un));
  EXPECT_TRUE(plat::RegKeyExists(Hive::CurrentUser, cls));
}

}  // namespace
}  // namespace kvo
