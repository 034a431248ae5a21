// Registry functions over shared libraries, classes and type libraries, and the
// existence rules every Registry function judges by.
#include "engine/ScanRegistry.h"
#include "tests/engine/registry_fixture.h"

namespace kvo::test {
namespace {

using namespace std::string_literals;

class RegistryClasses : public RegistryScan {
 protected:
  void SetUp() override {
    RegistryScan::SetUp();
    Put("C:\\Lib\\real.dll");
    Put("C:\\Lib\\server.exe");
    Put("C:\\WINDOWS\\system32\\envreal.dll");
  }
};

const char* kShared = "RI: HKEY_LOCAL_MACHINE, Software\\Microsoft\\Windows\\CurrentVersion\\SharedDlls, ";
const char* kSharedAt = "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows";

TEST_F(RegistryClasses, SharedDllsMissingInEveryReading) {
  // Only the native system folder (seen through "Sysnative" by a 32-bit program) holds native.dll.
  Put("C:\\WINDOWS\\Sysnative\\native.dll");
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDlls]
"C:\\Lib\\real.dll"=dword:00000001
"C:\\Lib\\gone.dll"=dword:00000001
"C:\\Lib"=dword:00000002
"%SystemRoot%\\system32\\envreal.dll"=dword:00000001
"%SystemRoot%\\system32\\envgone.dll"=dword:00000001
"%NoSuchVariable%\\x.dll"=dword:00000001
"C:\\WINDOWS\\system32\\native.dll"=dword:00000001
"C:\\Odd, name: here.dll"=hex:01
)reg");
  EXPECT_EQ(Scan("Missing Shared DLLs"),
            (Strings{Row("Missing Shared DLL", "C:\\Lib\\gone.dll", kSharedAt, kShared + "C:\\Lib\\gone.dll"s),
                     Row("Missing Shared DLL", "%SystemRoot%\\system32\\envgone.dll", kSharedAt,
                         kShared + "%SystemRoot%\\system32\\envgone.dll"s),
                     Row("Missing Shared DLL", "C:\\Odd, name: here.dll", kSharedAt, kShared + "C:\\Odd, name: here.dll"s)}));
  EXPECT_EQ(V().status,
            "Scanning in 'HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDlls', please wait...");

  // The repair deletes exactly the reported values, the name with ", " and ": " included.
  CleanCheckedRows();
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
  EXPECT_FALSE(ValueExists(plat::Hive::LocalMachine, key, "C:\\Odd, name: here.dll"));
  EXPECT_FALSE(ValueExists(plat::Hive::LocalMachine, key, "C:\\Lib\\gone.dll"));
  for (const char* kept : {"C:\\Lib\\real.dll", "C:\\Lib", "%NoSuchVariable%\\x.dll", "C:\\WINDOWS\\system32\\native.dll"})
    EXPECT_TRUE(ValueExists(plat::Hive::LocalMachine, key, kept)) << kept;
}

TEST_F(RegistryClasses, ClassesInThreePlaces) {
  Load(R"reg([HKEY_CLASSES_ROOT\CLSID\{A1}\InprocServer32]
@="C:\\Lib\\real.dll"
[HKEY_CLASSES_ROOT\CLSID\{A2}\InprocServer32]
@="C:\\Lib\\gone.dll"
[HKEY_CLASSES_ROOT\CLSID\{A3}\InprocServer32]
@=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,74,00,25,00,5c,00,73,00,79,00,73,00,74,00,65,00,6d,00,33,00,32,00,5c,00,65,00,6e,00,76,00,72,00,65,00,61,00,6c,00,2e,00,64,00,6c,00,6c,00,00,00
[HKEY_CLASSES_ROOT\CLSID\{A4}\InprocServer32]
@="%SystemRoot%\\system32\\envgone.dll"
[HKEY_CLASSES_ROOT\CLSID\{A5}\InprocServer32]
@="gone.dll"
[HKEY_CLASSES_ROOT\CLSID\{A6}]
@="no server key"
[HKEY_CLASSES_ROOT\CLSID\{A7}\InprocServer32]
@="C:\\Lib\\gone.dll"
[HKEY_CLASSES_ROOT\CLSID\{A7}\LocalServer32]
@="\"C:\\Lib\\server.exe\" -Embedding"
[HKEY_CLASSES_ROOT\CLSID\{A8}\InprocServer32]
@="C:\\Lib\\gone8.dll"
[HKEY_CLASSES_ROOT\CLSID\{A8}\LocalServer32]
@="C:\\Lib\\gone8.exe"
[HKEY_CLASSES_ROOT\CLSID\{A9}\InprocServer32]
@=dword:00000001
[HKEY_CURRENT_USER\Software\Classes\CLSID\{B1}\InprocServer32]
@="C:\\Lib\\user.dll"
[HKEY_CURRENT_USER\Software\Classes\CLSID\{B2}\InprocServer32]
@="C:\\Lib\\real.dll"
)reg");
  const std::string cr = "Registry: HKEY_CLASSES_ROOT", lm = "Registry: HKEY_LOCAL_MACHINE\\Software";
  const std::string t = "ActiveX and Class Issue";
  // The merged view shows the user's classes first, then the machine's; the machine's
  // are listed in both first places and the user's in the first and the last, so each
  // is reported twice.
  Strings expected{Row(t, "C:\\Lib\\user.dll", cr, "RK: HKEY_CLASSES_ROOT, CLSID\\{B1}")};
  for (const auto& [at, prefix] : {std::pair{cr, "RK: HKEY_CLASSES_ROOT, CLSID\\"s},
                                   std::pair{lm, "RK: HKEY_LOCAL_MACHINE, Software\\Classes\\CLSID\\"s}}) {
    expected.push_back(Row(t, "C:\\Lib\\gone.dll", at, prefix + "{A2}"));
    expected.push_back(Row(t, "C:\\WINDOWS\\system32\\envgone.dll", at, prefix + "{A4}"));
    expected.push_back(Row(t, "C:\\Lib\\gone8.dll", at, prefix + "{A8}"));
  }
  expected.push_back(Row(t, "C:\\Lib\\user.dll", "Registry: HKEY_CURRENT_USER\\Software",
                         "RK: HKEY_CURRENT_USER, Software\\Classes\\CLSID\\{B1}"));
  int turns = 0;
  ui::Headless::doEventsHook = [&] { ++turns; };
  EXPECT_EQ(Scan("ActiveX and Class Issues"), expected);
  EXPECT_EQ(turns, 11 + 9 + 2);  // once per class of each place
  EXPECT_EQ(V().status, "Scanning in 'HKEY_CURRENT_USER\\Software\\Classes\\CLSID', please wait...");

  // Checked HKEY_CURRENT_USER row only: the user's class key goes, nothing else.
  for (int i = 1; i <= V().list.Count(); ++i) V().list.Row(i).Checked = i == V().list.Count();
  CleanCheckedRows();
  EXPECT_FALSE(KeyExists(plat::Hive::CurrentUser, "Software\\Classes\\CLSID\\{B1}"));
  EXPECT_TRUE(KeyExists(plat::Hive::CurrentUser, "Software\\Classes\\CLSID\\{B2}"));
  EXPECT_TRUE(KeyExists(plat::Hive::ClassesRoot, "CLSID\\{A2}"));
}

TEST_F(RegistryClasses, TypeLibrariesNamedByInterfaces) {
  Load(R"reg([HKEY_CLASSES_ROOT\TypeLib\{L1}]
[HKEY_CLASSES_ROOT\TypeLib\{ABCDEF}\1.0]
[HKEY_CLASSES_ROOT\Interface\{I1}\TypeLib]
@="{L1}"
[HKEY_CLASSES_ROOT\Interface\{I2}\TypeLib]
@="{GONE}"
"Version"="1.0"
[HKEY_CLASSES_ROOT\Interface\{I2}\ProxyStubClsid32]
@="{00020424-0000-0000-C000-000000000046}"
[HKEY_CLASSES_ROOT\Interface\{I3}]
@="no library"
[HKEY_CLASSES_ROOT\Interface\{I4}\TypeLib]
@=""
[HKEY_CLASSES_ROOT\Interface\{I5}\TypeLib]
@="{abcdef}"
[HKEY_CLASSES_ROOT\Interface\{I6}\TypeLib]
@="{L1"
[HKEY_CLASSES_ROOT\Interface\{I, 7: x}\TypeLib]
@="{gone too}"
)reg");
  int turns = 0;
  ui::Headless::doEventsHook = [&] { ++turns; };
  EXPECT_EQ(Scan("Type Libraries Issues"),
            (Strings{Row("Type Library Issue", "{GONE}", "Registry: HKEY_CLASSES_ROOT\\Interface\\{I2}\\TypeLib",
                         "RK: HKEY_CLASSES_ROOT, Interface\\{I2}\\TypeLib"),
                     Row("Type Library Issue", "{gone too}", "Registry: HKEY_CLASSES_ROOT\\Interface\\{I, 7: x}\\TypeLib",
                         "RK: HKEY_CLASSES_ROOT, Interface\\{I, 7: x}\\TypeLib")}));
  EXPECT_EQ(turns, 7);
  EXPECT_EQ(V().status, "Scanning in 'HKEY_CLASSES_ROOT\\TypeLib', please wait...");

  // Only the reference goes: the interface keeps its marshalling.
  CleanCheckedRows();
  EXPECT_FALSE(KeyExists(plat::Hive::ClassesRoot, "Interface\\{I2}\\TypeLib"));
  EXPECT_FALSE(KeyExists(plat::Hive::ClassesRoot, "Interface\\{I, 7: x}\\TypeLib"));
  EXPECT_TRUE(KeyExists(plat::Hive::ClassesRoot, "Interface\\{I2}\\ProxyStubClsid32"));
  EXPECT_TRUE(KeyExists(plat::Hive::ClassesRoot, "Interface\\{I1}\\TypeLib"));

  // Without any registered library nothing can be judged.
  ASSERT_TRUE(plat::RegDeleteTree(plat::Hive::ClassesRoot, "TypeLib"));
  EXPECT_EQ(Scan("Type Libraries Issues"), Strings{});
}

// The readings of a text: its expansion, the native program folders of a 32-bit
// program on 64-bit Windows, and the text as written.
TEST_F(RegistryClasses, EnvironmentReadings) {
  posix::SetEnv("ProgramFiles", "C:\\Program Files (x86)");
  posix::SetEnv("ProgramW6432", "C:\\Program Files");
  struct Case {
    const char* text;
    Strings readings;
  } cases[] = {
      {"C:\\a.dll", {"C:\\a.dll"}},
      {"100%", {"100%"}},
      {"%SystemRoot%\\x", {"C:\\WINDOWS\\x", "%SystemRoot%\\x"}},
      {"%programfiles%\\App\\a.exe",
       {"C:\\Program Files (x86)\\App\\a.exe", "C:\\Program Files\\App\\a.exe", "%programfiles%\\App\\a.exe"}},
      {"%NoSuchVariable%\\x", {}},
      {"%NoSuchVariable%\\x \"%1\" %*", {}},
      // Only "%NAME%" references are variables: arguments and plain text stay as written.
      {"%%", {"%%"}},
      {"\"C:\\App\\a.exe\" \"%1\" %*", {"\"C:\\App\\a.exe\" \"%1\" %*"}},
      {"C:\\a.exe %~1 %L %V", {"C:\\a.exe %~1 %L %V"}},
      {"%SystemRoot%\\a.exe \"%1\"", {"C:\\WINDOWS\\a.exe \"%1\"", "%SystemRoot%\\a.exe \"%1\""}},
  };
  for (const Case& c : cases) EXPECT_EQ(EnvironmentReadings(c.text), c.readings) << c.text;
}

TEST_F(RegistryClasses, AProgramIsMissingOnlyWhenNoReadingFindsIt) {
  posix::SetEnv("ProgramFiles", "C:\\Program Files (x86)");
  posix::SetEnv("ProgramW6432", "C:\\Program Files");
  Put("C:\\Program Files\\App\\native.dll");
  Load(R"reg([HKEY_CLASSES_ROOT\CLSID\{N1}\InprocServer32]
@="%ProgramFiles%\\App\\native.dll"
[HKEY_CLASSES_ROOT\CLSID\{N2}\InprocServer32]
@="%ProgramFiles%\\App\\neither.dll"
[HKEY_CLASSES_ROOT\CLSID\{N3}\InprocServer32]
@="C:\\%NoSuchVariable%\\x.dll"
)reg");
  EXPECT_EQ(Scan("ActiveX and Class Issues"),
            (Strings{Row("ActiveX and Class Issue", "C:\\Program Files (x86)\\App\\neither.dll",
                         "Registry: HKEY_CLASSES_ROOT", "RK: HKEY_CLASSES_ROOT, CLSID\\{N2}"),
                     Row("ActiveX and Class Issue", "C:\\Program Files (x86)\\App\\neither.dll",
                         "Registry: HKEY_LOCAL_MACHINE\\Software",
                         "RK: HKEY_LOCAL_MACHINE, Software\\Classes\\CLSID\\{N2}")}));
}

// A cancel request waits for the function's walks to end.
TEST_F(RegistryClasses, ACancelDuringTheWalksLetsThemEnd) {
  Load(R"reg([HKEY_CLASSES_ROOT\CLSID\{D1}\InprocServer32]
@="C:\\Lib\\gone.dll"
[HKEY_CURRENT_USER\Software\Classes\CLSID\{D2}\InprocServer32]
@="C:\\Lib\\gone.dll"
)reg");
  ui::Headless::doEventsHook = [&] { M().bCancel = true; };
  EXPECT_EQ(Scan("ActiveX and Class Issues").size(), 4u);  // {D2} in the merged view and the user's place
}

// A key deleted while the walk lets the message loop run is skipped.
TEST_F(RegistryClasses, AClassDeletedDuringTheWalk) {
  Load(R"reg([HKEY_CURRENT_USER\Software\Classes\CLSID\{C1}\InprocServer32]
@="C:\\Lib\\gone1.dll"
[HKEY_CURRENT_USER\Software\Classes\CLSID\{C2}\InprocServer32]
@="C:\\Lib\\gone2.dll"
)reg");
  ui::Headless::doEventsHook = [] { plat::IgnoreResult(plat::RegDeleteTree(plat::Hive::CurrentUser, "Software\\Classes\\CLSID\\{C2}")); };
  EXPECT_EQ(Scan("ActiveX and Class Issues"),
            (Strings{Row("ActiveX and Class Issue", "C:\\Lib\\gone1.dll", "Registry: HKEY_CLASSES_ROOT",
                         "RK: HKEY_CLASSES_ROOT, CLSID\\{C1}"),
                     Row("ActiveX and Class Issue", "C:\\Lib\\gone1.dll", "Registry: HKEY_CURRENT_USER\\Software",
                         "RK: HKEY_CURRENT_USER, Software\\Classes\\CLSID\\{C1}")}));
}

}  // namespace
}  // namespace kvo::test
