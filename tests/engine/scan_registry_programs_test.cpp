// Registry functions over programs and their files: shell verbs, fonts,
// application paths, help files, autostart, the MUI cache, uninstallers and the
// Start menu's ordering records.
#include "tests/engine/registry_fixture.h"

namespace kvo::test {
namespace {

using namespace std::string_literals;

class RegistryPrograms : public RegistryScan {
 protected:
  void SetUp() override {
    RegistryScan::SetUp();
    Put("C:\\App\\app.exe");
    Put("C:\\Program Files\\Acme Tools\\tool.exe");
  }
};

TEST_F(RegistryPrograms, ApplicationShellVerbs) {
  Load(R"reg([HKEY_CLASSES_ROOT\Applications\app.exe\shell\open\command]
@="\"C:\\App\\app.exe\" \"%1\""
[HKEY_CLASSES_ROOT\Applications\app.exe\shell\edit\command]
@="C:\\App\\gone.exe %1"
[HKEY_CLASSES_ROOT\Applications\app.exe\shell\print\command]
"other"="C:\\App\\gone.exe"
[HKEY_CLASSES_ROOT\Applications\app.exe\shell\play\command]
@="notepad.exe %1"
[HKEY_CLASSES_ROOT\Applications\noshell.exe]
@="x"
[HKEY_CLASSES_ROOT\Applications\tool.exe\shell\open, now\command]
@="%ProgramFiles%\\Acme Tools\\gone.exe /s"
)reg");
  const std::string at = "Registry: HKEY_CLASSES_ROOT\\Applications";
  EXPECT_EQ(Scan("Application Shells Issues"),
            (Strings{Row("Application Shell Issue", "C:\\App\\gone.exe", at,
                         "RK: HKEY_CLASSES_ROOT, Applications\\app.exe\\shell\\edit"),
                     Row("Application Shell Issue", "C:\\Program Files\\Acme Tools\\gone.exe", at,
                         "RK: HKEY_CLASSES_ROOT, Applications\\tool.exe\\shell\\open, now")}));
  EXPECT_EQ(V().status, "Scanning in 'HKEY_CLASSES_ROOT\\Applications', please wait...");
  CleanCheckedRows();
  EXPECT_FALSE(KeyExists(plat::Hive::ClassesRoot, "Applications\\tool.exe\\shell\\open, now"));
  EXPECT_TRUE(KeyExists(plat::Hive::ClassesRoot, "Applications\\tool.exe\\shell"));
  EXPECT_TRUE(KeyExists(plat::Hive::ClassesRoot, "Applications\\app.exe\\shell\\open"));
}

TEST_F(RegistryPrograms, Fonts) {
  Put("C:\\WINDOWS\\Fonts\\real.ttf");
  Put("C:\\Other\\own.ttf");
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"Real (TrueType)"="real.ttf"
"  Gone (TrueType) "=" gone.ttf "
"Padded"="  real.ttf "
"Empty"=""
"Own path"="C:\\Other\\own.ttf"
"Own gone"="C:\\Other\\gone.ttf"
"Expanded"="%WinDir%\\Fonts\\real.ttf"
"Own, system form"="\\??\\C:\\Other\\own.ttf"
"Gone, system form"="\\??\\C:\\Other\\gone.ttf"
"Host's"="\\??\\unix\\usr\\share\\fonts\\x.ttf"
)reg");
  const std::string at = "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT";
  const std::string tag = "RI: HKEY_LOCAL_MACHINE, Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts, ";
  EXPECT_EQ(Scan("Fonts Issues"), (Strings{Row("Font Issue", "Gone (TrueType)", at, tag + "  Gone (TrueType) "),
                                           Row("Font Issue", "Empty", at, tag + "Empty"),
                                           Row("Font Issue", "Own gone", at, tag + "Own gone"),
                                           Row("Font Issue", "Gone, system form", at, tag + "Gone, system form")}));
  CleanCheckedRows();
  EXPECT_FALSE(ValueExists(plat::Hive::LocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
                           "  Gone (TrueType) "));
  EXPECT_TRUE(ValueExists(plat::Hive::LocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "Padded"));
}

TEST_F(RegistryPrograms, ApplicationPaths) {
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\App Paths\app.exe]
@="C:\\App\\app.exe"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\App Paths\gone.exe]
@="\"C:\\App\\gone.exe\""
"Path"="C:\\App"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\App Paths\nodefault.exe]
"Path"="C:\\Nowhere"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\App Paths\bare.exe]
@="notepad.exe"
)reg");
  EXPECT_EQ(Scan("Application Paths Issues"),
            (Strings{Row("Application Path Issue", "C:\\App\\gone.exe",
                         "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows",
                         "RK: HKEY_LOCAL_MACHINE, Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\gone.exe")}));
  EXPECT_EQ(V().status,
            "Scanning in 'HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion', please wait...");
}

TEST_F(RegistryPrograms, HelpFilesWithTheirFolderExpanded) {
  Put("C:\\WINDOWS\\Help\\real.hlp");
  Put("C:\\WINDOWS\\Help\\real.chm");
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\Help]
"real.hlp"="C:\\WINDOWS\\Help"
" real.hlp "="%SystemRoot%\\Help "
"gone.hlp"="%SystemRoot%\\Help"
"unknown.hlp"="%NoSuchVariable%\\Help"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\Html Help]
"real.chm"="C:\\WINDOWS\\Help"
"gone, too.chm"="C:\\WINDOWS\\Help"
)reg");
  const std::string at = "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows";
  EXPECT_EQ(Scan("Help Files Issues"),
            (Strings{Row("Help File Issue", "%SystemRoot%\\Help\\gone.hlp", at,
                         "RI: HKEY_LOCAL_MACHINE, Software\\Microsoft\\Windows\\Help, gone.hlp"),
                     Row("Help File Issue", "C:\\WINDOWS\\Help\\gone, too.chm", at,
                         "RI: HKEY_LOCAL_MACHINE, Software\\Microsoft\\Windows\\Html Help, gone, too.chm")}));
  EXPECT_EQ(V().status, "Scanning in 'HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows', please wait...");
  CleanCheckedRows();
  EXPECT_FALSE(ValueExists(plat::Hive::LocalMachine, "Software\\Microsoft\\Windows\\Html Help", "gone, too.chm"));
  EXPECT_TRUE(ValueExists(plat::Hive::LocalMachine, "Software\\Microsoft\\Windows\\Help", " real.hlp "));
}

TEST_F(RegistryPrograms, RunAtStartupOfBothHives) {
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Run]
"App"="\"C:\\App\\app.exe\" /background"
"Gone"="C:\\App\\gone.exe -min"
"NoPath"="rundll32.exe shell32.dll,Control_RunDLL"
[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run]
"Tool"="\"%ProgramFiles%\\Acme Tools\\tool.exe\""
"User, gone"="C:\\Users\\%USERNAME%\\gone.exe"
)reg");
  EXPECT_EQ(Scan("Run at Startup Issues"),
            (Strings{Row("Run at Startup Issue", "C:\\App\\gone.exe",
                         "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                         "RI: HKEY_LOCAL_MACHINE, Software\\Microsoft\\Windows\\CurrentVersion\\Run, Gone"),
                     Row("Run at Startup Issue", "C:\\Users\\tester\\gone.exe",
                         "Registry: HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                         "RI: HKEY_CURRENT_USER, Software\\Microsoft\\Windows\\CurrentVersion\\Run, User, gone")}));
  EXPECT_EQ(V().status,
            "Scanning in 'HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run', please wait...");
}

TEST_F(RegistryPrograms, MuiCache) {
  Put("C:\\WINDOWS\\system32\\shell32.dll");
  Load(R"reg([HKEY_CURRENT_USER\Software\Microsoft\Windows\ShellNoRoam\MUICache]
"LangID"=hex:09,04
"C:\\App\\app.exe"="App"
"C:\\App\\gone.exe"="Gone"
"@%SystemRoot%\\system32\\shell32.dll,-21"="Shell"
"@C:\\WINDOWS\\system32\\gone32.dll,-4"="Gone lib"
)reg");
  const std::string at = "Registry: HKEY_CURRENT_USER\\Software\\Microsoft\\Windows";
  const std::string tag = "RI: HKEY_CURRENT_USER, Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache, ";
  EXPECT_EQ(Scan("MUI Cache Issues"),
            (Strings{Row("MUI Cache Issue", "C:\\App\\gone.exe", at, tag + "C:\\App\\gone.exe"),
                     Row("MUI Cache Issue", "C:\\WINDOWS\\system32\\gone32.dll", at,
                         tag + "@C:\\WINDOWS\\system32\\gone32.dll,-4")}));
}

TEST_F(RegistryPrograms, UninstallersAndTheProductCodeRule) {
  // Positions count from 1: a product code's first "-" is its tenth character.
  const std::string k = "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  const std::string gone = "\"UninstallString\"=\"C:\\\\App\\\\gone.exe /u\"\n";
  Load(k + "{12345678-1234-1234-1234-123456789012}]\n" + gone +  // skipped
       k + "{1234567-12}]\n" + gone +                             // "-" at position 9: skipped
       k + "{123456-12}]\n" + gone +                              // "-" at position 8: examined
       k + "{NoDash}]\n" + gone +                                 // no "-": examined
       k + "Acme, Inc. Tool]\n" + gone +                          // not "{": examined
       k + "-{1234567890}]\n" + gone +                            // "{" not first: examined
       k + "Present]\n\"UninstallString\"=\"\\\"C:\\\\App\\\\app.exe\\\" /uninstall\"\n" +
       k + "NoString]\n\"DisplayName\"=\"x\"\n" +
       k + "Installer]\n\"UninstallString\"=\"MsiExec.exe /X{12345678-1234-1234-1234-123456789012}\"\n");
  const std::string prefix = "RK: HKEY_LOCAL_MACHINE, Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  Strings expected;
  for (const char* n : {"{123456-12}", "{NoDash}", "Acme, Inc. Tool", "-{1234567890}"})
    expected.push_back(Row("Uninstaller Issue", "C:\\App\\gone.exe",
                           "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows", prefix + n));
  EXPECT_EQ(Scan("Uninstaller Issues"), expected);
  EXPECT_EQ(V().status,
            "Scanning in 'HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion', please wait...");
  CleanCheckedRows();
  EXPECT_FALSE(KeyExists(plat::Hive::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Acme, Inc. Tool"));
  EXPECT_TRUE(KeyExists(plat::Hive::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{1234567-12}"));
}

TEST_F(RegistryPrograms, StartMenuOrderingTestsBothFoldersForLinksAndFolders) {
  const std::string all = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs";
  const std::string mine = "C:\\Documents and Settings\\tester\\Start Menu\\Programs";
  Put(all + "\\Shared Link.lnk");
  Put(mine + "\\My Link.lnk");
  MakeDir(all + "\\Shared Folder");
  MakeDir(mine + "\\My Folder");
  Put(mine + "\\File Not Link");  // a file without ".lnk" is not the item
  const std::string k =
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start Menu2\\Programs\\";
  Load(k + "Shared Link]\n" + k + "My Link]\n" + k + "Shared Folder]\n" + k + "My Folder]\n" + k + "Gone, Item]\n" +
       k + "File Not Link]\n");
  const std::string prefix =
      "RK: HKEY_CURRENT_USER, Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start Menu2\\Programs\\";
  const std::string at = "Registry: HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion";
  EXPECT_EQ(Scan("Start Menu Ordering Issues"),
            (Strings{Row("Start Menu Ordering Issue", "Gone, Item", at, prefix + "Gone, Item"),
                     Row("Start Menu Ordering Issue", "File Not Link", at, prefix + "File Not Link")}));
}

TEST_F(RegistryPrograms, EmptyOrMissingKeysGiveNoRowsButTheStatus) {
  struct Case {
    const char* id;
    const char* status;
  } cases[] = {
      {"Application Shells Issues", "HKEY_CLASSES_ROOT\\Applications"},
      {"Fonts Issues", "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT"},
      {"Help Files Issues", "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows"},
      {"MUI Cache Issues", "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows"},
      {"Start Menu Ordering Issues", "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion"},
      {"Missing Shared DLLs", "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDlls"},
      {"Obsolete Software", "HKEY_CURRENT_USER\\Software"},
      {"Redundant Installers", "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion"},
      {"Time Zones", "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion"},
      {"Appearance Schemes", "HKEY_CURRENT_USER\\Control Panel\\Appearance\\Schemes"},
  };
  posix::ClearRegistry();
  for (const Case& c : cases) {
    V().status = "";
    EXPECT_EQ(Scan(c.id), Strings{}) << c.id;
    EXPECT_EQ(V().status, "Scanning in '"s + c.status + "', please wait...") << c.id;
  }
}

}  // namespace
}  // namespace kvo::test
