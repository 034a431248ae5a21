// Registry findings only where the file is known to be absent, and a repair that
// judges each entry again right before deleting it and counts only what is gone.
#include "engine/Clean.h"
#include "tests/engine/registry_fixture.h"

namespace kvo::test {
namespace {

using namespace std::string_literals;

const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class RegistryAbsence : public RegistryScan {
 protected:
  void SetUp() override {
    RegistryScan::SetUp();
    Put("C:\\App\\app.exe");
    Put("C:\\App\\tool.cmd");
    Put("C:\\App\\a b\\c d.dll");
    Put("C:\\Program Files\\App\\app.exe");
    Put("C:\\Locked\\inside.exe");
    Put("C:\\Lib\\here.dll");
    posix::DenyListing("C:\\Locked");
  }
  // Writes one string value.
  static void Write(const std::string& hiveKey, const std::string& name, const std::string& data) {
    auto quoted = [](const std::string& s) {
      std::string q;
      for (char c : s) {
        if (c == '\\' || c == '"') q += '\\';
        q += c;
      }
      return "\"" + q + "\"";
    };
    Load("[" + hiveKey + "]\n" + quoted(name) + "=" + quoted(data) + "\n");
  }
  // The Names of the rows a function adds, in order.
  Strings Names(const std::string& id) {
    V().list.Clear();
    ScanFunction(id);
    return RowNames();
  }
};

// Each valid entry is kept; its missing twin (where one can be told) is still found.
TEST_F(RegistryAbsence, RunValuesJudgedOnlyWhenAbsenceIsKnown) {
  posix::MapDrive('R', posix::HostPath("C:\\") + "_R", plat::DriveType::Removable);
  Put("R:\\PortableApps\\there.exe");
  const struct {
    const char* data;
    const char* found;  // the row's Name, "" when the value is kept
  } cases[] = {
      {"\"E:\\PortableApps\\tool.exe\" -tray", ""},  // drive E: is not there now
      {"\"R:\\PortableApps\\tool.exe\" -tray", ""},  // a removable drive
      {"\"C:\\Gone\\tool.exe\" -tray", "C:\\Gone\\tool.exe"},
      {"C:\\Locked\\gone.exe /s", ""},  // a folder the user may not read
      {"C:\\Open\\gone.exe /s", "C:\\Open\\gone.exe"},
      {"\\\\server\\share\\app.exe /s", ""},
      {"bin\\app.exe /s", ""},
      {"\\App\\app.exe /s", ""},
      {"C:app\\x.exe /s", ""},
      {"\"C:\\App\\app.exe\" \"%1\" %*", ""},
      {"\"C:\\App\\gone.exe\" \"%1\" %*", "C:\\App\\gone.exe"},
      {"\"C:\\App\\tool.cmd /q\"", ""},
      {"\"C:\\App\\gonetool.cmd /q\"", "C:\\App\\gonetool.cmd"},
      {"\"C:\\Program Files\\App\"\\app.exe %1", ""},
      {"\"C:\\Program Files\\Gone\"\\app.exe %1", "C:\\Program Files\\Gone\\app.exe"},
      {"C:\\App\\a b\\c d.dll,1", ""},
      {"C:\\App\\gone.exe %NoSuchVariable%", "C:\\App\\gone.exe"},  // an unset variable among the arguments
      {"%NoSuchVariable%\\gone.exe", ""},
      {"%USERPROFILE%\\gone.exe", "C:\\Documents and Settings\\tester\\gone.exe"},  // the user's own entry
  };
  Strings expected;
  int i = 0;
  for (const auto& c : cases) {
    Write("HKEY_CURRENT_USER\\" + kRun, "v" + std::to_string(i++), c.data);
    if (*c.found) expected.push_back(c.found);
  }
  EXPECT_EQ(Names("Run at Startup Issues"), expected);
}

// The machine's entries: long-path names, other users' folders, local servers found
// on the search path, drives that are not ready.
TEST_F(RegistryAbsence, MachineEntriesJudgedOnlyWhenAbsenceIsKnown) {
  posix::MapDrive('N', posix::HostPath("C:\\") + "_N", plat::DriveType::Fixed, /*ready=*/false);
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDlls]
"\\\\?\\C:\\Lib\\here.dll"=dword:00000001
"\\??\\C:\\Lib\\here.dll"=dword:00000001
"\\\\?\\C:\\Lib\\gone.dll"=dword:00000001
"N:\\Lib\\gone.dll"=dword:00000001
"\\\\?\\UNC\\server\\share\\x.dll"=dword:00000001
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\X]
"UninstallString"="%USERPROFILE%\\App\\u.exe"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Y]
"UninstallString"="%APPDATA%\\App\\u.exe /x"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Z]
"UninstallString"="%SystemRoot%\\Gone\\u.exe /x"
[HKEY_LOCAL_MACHINE\Software\Classes\CLSID\{L1}\InprocServer32]
@="C:\\Gone\\l1.dll"
[HKEY_LOCAL_MACHINE\Software\Classes\CLSID\{L1}\LocalServer32]
@="notepad.exe -Embedding"
[HKEY_LOCAL_MACHINE\Software\Classes\CLSID\{L2}\InprocServer32]
@="C:\\Gone\\l2.dll"
[HKEY_LOCAL_MACHINE\Software\Classes\CLSID\{L2}\LocalServer32]
@="C:\\Gone\\l2.exe -Embedding"
[HKEY_LOCAL_MACHINE\Software\Classes\CLSID\{L3}\InprocServer32]
@="%USERPROFILE%\\l3.dll"
)reg");
  EXPECT_EQ(Names("Missing Shared DLLs"), (Strings{"\\\\?\\C:\\Lib\\gone.dll"}));
  EXPECT_EQ(Names("Uninstaller Issues"), (Strings{"C:\\WINDOWS\\Gone\\u.exe"}));
  EXPECT_EQ(Names("ActiveX and Class Issues"), (Strings{"C:\\Gone\\l2.dll", "C:\\Gone\\l2.dll"}));
}

// Fonts: without the Fonts folder nothing given by file name can be found; data
// relative to a drive's root is not joined to it.
TEST_F(RegistryAbsence, FontsWithoutTheirFolder) {
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"By name"="gone.ttf"
"Root-relative"="\\Other\\own.ttf"
"Own gone"="C:\\Other\\gone.ttf"
)reg");
  EXPECT_EQ(Names("Fonts Issues"), (Strings{"By name", "Own gone"}));
  posix::SetSpecialFolder(0x14, "");
  EXPECT_EQ(Names("Fonts Issues"), (Strings{"Own gone"}));
}

// The same class for the user (broken) and for the machine (valid): once the user's
// key is gone, the merged view shows the machine's class, which is judged again and kept.
TEST_F(RegistryAbsence, TheMergedViewsClassPair) {
  Load(R"reg([HKEY_CURRENT_USER\Software\Classes\CLSID\{M}\InprocServer32]
@="C:\\Gone\\m.dll"
[HKEY_LOCAL_MACHINE\Software\Classes\CLSID\{M}\InprocServer32]
@="C:\\Lib\\here.dll"
)reg");
  EXPECT_EQ(Names("ActiveX and Class Issues"), (Strings{"C:\\Gone\\m.dll", "C:\\Gone\\m.dll"}));
  const CleanTotals totals = CleanCheckedRows();
  EXPECT_FALSE(KeyExists(plat::Hive::CurrentUser, "Software\\Classes\\CLSID\\{M}"));
  EXPECT_TRUE(KeyExists(plat::Hive::LocalMachine, "Software\\Classes\\CLSID\\{M}"));
  EXPECT_EQ(RowNames(), (Strings{"C:\\Gone\\m.dll"}));  // the view's row: it names a valid class now
  EXPECT_EQ(totals.count, 1);
  EXPECT_EQ(NotRepairedText(totals),
            "Finished, 1 entry could not be repaired: they have changed since the scan, please scan again.");
}

// The machine's class is listed by the view and by the machine's own place: the first
// row repaired removes it, and the second finds nothing left to do.
TEST_F(RegistryAbsence, OneEntryListedTwiceIsRepairedOnce) {
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Classes\CLSID\{T}\InprocServer32]
@="C:\\Gone\\t.dll"
)reg");
  EXPECT_EQ(Names("ActiveX and Class Issues"), (Strings{"C:\\Gone\\t.dll", "C:\\Gone\\t.dll"}));
  const CleanTotals totals = CleanCheckedRows();
  EXPECT_FALSE(KeyExists(plat::Hive::LocalMachine, "Software\\Classes\\CLSID\\{T}"));
  EXPECT_EQ(RowNames(), Strings{});
  EXPECT_EQ(totals.count, 2);
  EXPECT_EQ(NotRepairedText(totals), "");
}

// Right before deleting, each entry is read and judged again.
TEST_F(RegistryAbsence, TheRepairJudgesEachEntryAgain) {
  Load(R"reg([HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run]
"Back"="C:\\Late\\back.exe"
"Changed"="C:\\Late\\changed.exe"
"Gone"="C:\\Late\\gone.exe"
"Still"="C:\\Late\\still.exe"
)reg");
  ASSERT_EQ(Names("Run at Startup Issues").size(), 4u);
  Put("C:\\Late\\back.exe");  // installed again between scan and repair
  Write("HKEY_CURRENT_USER\\" + kRun, "Changed", "C:\\Late\\other.exe");
  ASSERT_TRUE(plat::RegDeleteValue(plat::Hive::CurrentUser, kRun, "Gone"));
  const CleanTotals totals = CleanCheckedRows();
  // A value gone already needs nothing more: its row's work is done.
  EXPECT_EQ(RowNames(), (Strings{"C:\\Late\\back.exe", "C:\\Late\\changed.exe"}));
  EXPECT_TRUE(ValueExists(plat::Hive::CurrentUser, kRun, "Back"));
  EXPECT_TRUE(ValueExists(plat::Hive::CurrentUser, kRun, "Changed"));
  EXPECT_FALSE(ValueExists(plat::Hive::CurrentUser, kRun, "Still"));
  EXPECT_EQ(totals.count, 2);
  EXPECT_EQ(totals.notRepaired, 2);
  EXPECT_EQ(totals.refused, 0);
  EXPECT_EQ(NotRepairedText(totals),
            "Finished, 2 entries could not be repaired: they have changed since the scan, please scan again.");
}

// A delete that does not take leaves its row, and the end says why.
TEST_F(RegistryAbsence, AKeyThatCannotBeDeleted) {
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Run]
"Gone"="C:\\Gone\\a.exe"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\App Paths\gone.exe]
@="C:\\Gone\\b.exe"
[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run]
"Gone"="C:\\Gone\\c.exe"
)reg");
  V().list.Clear();
  ScanFunction("Run at Startup Issues");
  ScanFunction("Application Paths Issues");
  ASSERT_EQ(RowNames(), (Strings{"C:\\Gone\\a.exe", "C:\\Gone\\c.exe", "C:\\Gone\\b.exe"}));
  posix::LockRegistryKey(plat::Hive::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion");
  const CleanTotals totals = CleanCheckedRows();
  EXPECT_EQ(RowNames(), (Strings{"C:\\Gone\\a.exe", "C:\\Gone\\b.exe"}));
  EXPECT_TRUE(ValueExists(plat::Hive::LocalMachine, kRun, "Gone"));
  EXPECT_FALSE(ValueExists(plat::Hive::CurrentUser, kRun, "Gone"));
  EXPECT_EQ(totals.count, 1);
  EXPECT_EQ(CleanSumText(totals), "Sum: 1 item, 0. KB cleaned.");
  EXPECT_EQ(NotRepairedText(totals),
            "Finished, 2 entries could not be repaired: run Klarvo as administrator to repair entries of the whole "
            "machine.");
}

}  // namespace
}  // namespace kvo::test
