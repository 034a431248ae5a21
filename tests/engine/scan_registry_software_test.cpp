// Registry functions over installed software (obsolete keys, installer records),
// the list-all functions, and registry data of every shape.
#include "engine/Catalogue.h"
#include "tests/engine/registry_fixture.h"

namespace kvo::test {
namespace {

using namespace std::string_literals;

class RegistrySoftware : public RegistryScan {};

TEST_F(RegistrySoftware, TheSeventeenCasesInThePagesListOrder) {
  Strings ids, catalogue, listAll;
  for (const ScanCase& c : RegistryScanCases()) ids.push_back(c.id);
  for (const CleanFunction* f : FunctionsOf(FunctionCategory::Registry)) {
    catalogue.push_back(f->id);
    if (f->listAll) listAll.push_back(f->id);
  }
  EXPECT_EQ(ids, catalogue);
  EXPECT_EQ(ids.size(), 17u);
  EXPECT_EQ(listAll, (Strings{"Appearance Schemes", "Cursor Schemes", "Internet Country Codes", "Time Zones"}));
}

TEST_F(RegistrySoftware, ObsoleteSoftwareHoldsNothingButADefault) {
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Empty]
[HKEY_LOCAL_MACHINE\Software\OnlyDefault]
@="x"
[HKEY_LOCAL_MACHINE\Software\DefaultAndNamed]
@="x"
"Named"="y"
[HKEY_LOCAL_MACHINE\Software\OneNamed]
"Named"="y"
[HKEY_LOCAL_MACHINE\Software\XNDSY]
"XNDSY"="a named value whose list text looks like a default's"
[HKEY_LOCAL_MACHINE\Software\HasSubKey\Deeper]
[HKEY_CURRENT_USER\Software\Acme, Inc.]
[HKEY_CURRENT_USER\Software\Kept]
"v"=dword:00000001
)reg");
  int turns = 0;
  ui::Headless::doEventsHook = [&] { ++turns; };
  EXPECT_EQ(Scan("Obsolete Software"),
            (Strings{Row("Obsolete Software", "Empty", "Registry: HKEY_LOCAL_MACHINE\\Software",
                         "RK: HKEY_LOCAL_MACHINE, Software\\Empty"),
                     Row("Obsolete Software", "OnlyDefault", "Registry: HKEY_LOCAL_MACHINE\\Software",
                         "RK: HKEY_LOCAL_MACHINE, Software\\OnlyDefault"),
                     Row("Obsolete Software", "Acme, Inc.", "Registry: HKEY_CURRENT_USER\\Software",
                         "RK: HKEY_CURRENT_USER, Software\\Acme, Inc.")}));
  // Once per subkey of either "Software" (the machine's also holds Classes).
  EXPECT_EQ(turns, int(SubKeyNames(plat::Hive::LocalMachine, "Software").size()) + 2);
  CleanCheckedRows();
  EXPECT_FALSE(KeyExists(plat::Hive::CurrentUser, "Software\\Acme, Inc."));
  EXPECT_FALSE(KeyExists(plat::Hive::LocalMachine, "Software\\OnlyDefault"));
  EXPECT_TRUE(KeyExists(plat::Hive::LocalMachine, "Software\\XNDSY"));
  EXPECT_TRUE(KeyExists(plat::Hive::LocalMachine, "Software\\HasSubKey\\Deeper"));
}

TEST_F(RegistrySoftware, RedundantInstallersThreeWalks) {
  MakeDir("C:\\Program Files\\Acme - Tools");
  Put("C:\\WINDOWS\\Installer\\present.msi");
  Put("C:\\WINDOWS\\Installer\\present.msp");
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\Folders]
"C:\\Program Files\\Acme - Tools\\"=""
"C:\\Program Files\\Gone - Tools\\"=""
"\"C:\\WINDOWS\\Installer\\\""=""
"%SystemRoot%\\Installer\\"=""
"%SystemRoot%\\GoneFolder\\"=""
"GoneRelative\\"=""
"\\\\server\\share\\Gone\\"=""
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Patches\P1]
"LocalPackage"="C:\\WINDOWS\\Installer\\present.msp"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Patches\P2]
"LocalPackage"="C:\\WINDOWS\\Installer\\gone.msp"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Products\R1\InstallProperties]
"LocalPackage"="C:\\WINDOWS\\Installer\\present.msi"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Products\R2\InstallProperties]
"LocalPackage"="C:\\WINDOWS\\Installer\\gone.msi"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Products\R3\InstallProperties]
"DisplayName"="no package"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-21\Products\R4\InstallProperties]
"LocalPackage"="C:\\WINDOWS\\Installer\\gone4.msi"
)reg");
  const std::string at = "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows";
  const std::string base = "Software\\Microsoft\\Windows\\CurrentVersion\\Installer";
  const std::string t = "Redundant Installer";
  int turns = 0;
  ui::Headless::doEventsHook = [&] { ++turns; };
  EXPECT_EQ(Scan("Redundant Installers"),
            (Strings{Row(t, "C:\\Program Files\\Gone - Tools\\", at,
                         "RI: HKEY_LOCAL_MACHINE, " + base + "\\Folders, C:\\Program Files\\Gone - Tools\\"),
                     Row(t, "%SystemRoot%\\GoneFolder\\", at,
                         "RI: HKEY_LOCAL_MACHINE, " + base + "\\Folders, %SystemRoot%\\GoneFolder\\"),
                     Row(t, "C:\\WINDOWS\\Installer\\gone.msp", at,
                         "RK: HKEY_LOCAL_MACHINE, " + base + "\\UserData\\S-1-5-18\\Patches\\P2"),
                     Row(t, "C:\\WINDOWS\\Installer\\gone.msi", at,
                         "RK: HKEY_LOCAL_MACHINE, " + base + "\\UserData\\S-1-5-18\\Products\\R2"),
                     Row(t, "C:\\WINDOWS\\Installer\\gone4.msi", at,
                         "RK: HKEY_LOCAL_MACHINE, " + base + "\\UserData\\S-1-5-21\\Products\\R4")}));
  EXPECT_EQ(turns, 7);  // the folder records' walk only
  CleanCheckedRows();
  EXPECT_FALSE(KeyExists(plat::Hive::LocalMachine, base + "\\UserData\\S-1-5-18\\Products\\R2"));
  EXPECT_TRUE(KeyExists(plat::Hive::LocalMachine, base + "\\UserData\\S-1-5-18\\Products\\R1\\InstallProperties"));
  EXPECT_TRUE(ValueExists(plat::Hive::LocalMachine, base + "\\Folders", "C:\\Program Files\\Acme - Tools\\"));
  EXPECT_FALSE(ValueExists(plat::Hive::LocalMachine, base + "\\Folders", "C:\\Program Files\\Gone - Tools\\"));
  // Records that name no drive path are not judged, so they stay.
  EXPECT_TRUE(ValueExists(plat::Hive::LocalMachine, base + "\\Folders", "GoneRelative\\"));
  EXPECT_TRUE(ValueExists(plat::Hive::LocalMachine, base + "\\Folders", "\\\\server\\share\\Gone\\"));
}

TEST_F(RegistrySoftware, ListAllFunctionsAddEveryEntryUnchecked) {
  Load(R"reg([HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Telephony\Country List\1]
"Name"="United States"
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Telephony\Country List\44]
"CountryCode"=dword:0000002c
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Time Zones\W. Europe, Standard Time]
"Std"="W. Europe Standard Time"
[HKEY_CURRENT_USER\Control Panel\Appearance\Schemes]
@="default"
"Windows Standard"=hex:01,02
"Brick: red, dark"=""
[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Control Panel\Cursors\Schemes]
"Magnified"="C:\\gone.cur"
)reg");
  const std::string wm = "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows";
  const std::string country = "RK: HKEY_LOCAL_MACHINE, Software\\Microsoft\\Windows\\CurrentVersion\\Telephony\\Country List\\";
  struct Case {
    const char* id;
    Strings rows;
  } cases[] = {
      {"Internet Country Codes",
       {Row("Internet Country Code", "United States", wm, country + "1", false),
        Row("Internet Country Code", "", wm, country + "44", false)}},
      {"Time Zones",
       {Row("Time Zone", "W. Europe Standard Time", wm,
            "RK: HKEY_LOCAL_MACHINE, Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\W. Europe, Standard Time",
            false)}},
      {"Appearance Schemes",
       {Row("Appearance Scheme", "Windows Standard", "Registry: HKEY_CURRENT_USER",
            "RI: HKEY_CURRENT_USER, Control Panel\\Appearance\\Schemes, Windows Standard", false),
        Row("Appearance Scheme", "Brick: red, dark", "Registry: HKEY_CURRENT_USER",
            "RI: HKEY_CURRENT_USER, Control Panel\\Appearance\\Schemes, Brick: red, dark", false)}},
      {"Cursor Schemes",
       {Row("Cursor Scheme", "Magnified", wm,
            "RI: HKEY_LOCAL_MACHINE, Software\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cursors\\Schemes, "
            "Magnified",
            false)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Scan(c.id), c.rows) << c.id;

  // A repair with nothing checked keeps everything; one checked row removes only its key.
  V().list.Clear();
  for (const Case& c : cases) ScanFunction(c.id);
  ScanFunction("Obsolete Software");  // checked rows of another function keep their mark
  const std::string before = posix::SaveRegText();
  for (int i = 1; i <= V().list.Count(); ++i) V().list.Row(i).Checked = false;
  CleanCheckedRows();
  EXPECT_EQ(posix::SaveRegText(), before);
  ScanFunction("Internet Country Codes");
  V().list.Row(1).Checked = true;
  CleanCheckedRows();
  EXPECT_FALSE(KeyExists(plat::Hive::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Telephony\\Country List\\1"));
  EXPECT_TRUE(KeyExists(plat::Hive::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Telephony\\Country List\\44"));
}

// Data of every registry type, data past 32,767 characters, names holding the tag's
// separators and non-ASCII names: the rows the rules give, no crash.
TEST_F(RegistrySoftware, BadInputOfEveryShape) {
  const std::string longPath = "C:\\" + std::string(40000, 'd') + "\\x.exe";
  const std::string nonAscii = "C:\\Caf\xc3\xa9 \xe6\x97\xa5\\gone.exe";
  Put("C:\\Caf\xc3\xa9 \xe6\x97\xa5\\app.exe");
  Load("[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\n"
       "\"dword\"=dword:00000001\n"
       "\"qword\"=hex(b):01,00,00,00,00,00,00,00\n"
       "\"binary\"=hex:43,00,3a,00\n"
       "\"none\"=hex(0):\n"
       "\"multi\"=hex(7):43,00,3a,00,5c,00,67,00,2e,00,65,00,78,00,65,00,00,00,00,00\n"
       "\"long\"=\"" + longPath + "\"\n"
       "\"a, b: c ORVEKVORISSEP d\"=\"C:\\\\App\\\\gone.exe\"\n"
       "\"\xc3\xa9t\xc3\xa9\"=\"" + "C:\\\\Caf\xc3\xa9 \xe6\x97\xa5\\\\gone.exe" + "\"\n"
       "\"present\"=\"C:\\\\Caf\xc3\xa9 \xe6\x97\xa5\\\\app.exe\"\n");
  const Strings rows = Scan("Run at Startup Issues");
  Strings names;
  for (const ui::ListItem& r : V().list.Rows()) names.push_back(ActionTag::From(r).targets.at(0).value);
  // The multi-string reads as "C:\g.exe"; no path is taken from data past 32,767 characters.
  EXPECT_EQ(names, (Strings{"multi", "a, b: c ORVEKVORISSEP d", "\xc3\xa9t\xc3\xa9"}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(RowNames().at(1), "C:\\App\\gone.exe");
  EXPECT_EQ(RowNames().at(2), nonAscii);

  // The repair reads back exactly the names it was given.
  CleanCheckedRows();
  const std::string run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  EXPECT_FALSE(ValueExists(plat::Hive::LocalMachine, run, "a, b: c ORVEKVORISSEP d"));
  EXPECT_FALSE(ValueExists(plat::Hive::LocalMachine, run, "\xc3\xa9t\xc3\xa9"));
  for (const char* kept : {"dword", "qword", "binary", "none", "present"})
    EXPECT_TRUE(ValueExists(plat::Hive::LocalMachine, run, kept)) << kept;
}

}  // namespace
}  // namespace kvo::test
