// Registry functions over programs and the files they registered: shell verbs,
// fonts, application paths, help files, autostart entries, the MUI cache,
// uninstallers and the Start menu's ordering records.
#include "core/mdlPubSelf.h"
#include "engine/ScanRegistry.h"
#include "platform/HelperLib.h"

namespace kvo {

namespace {
constexpr const char* kHkcr = "HKEY_CLASSES_ROOT";
constexpr const char* kHklm = "HKEY_LOCAL_MACHINE";
constexpr const char* kHkcu = "HKEY_CURRENT_USER";

std::string Read(plat::Hive hive, const std::string& key, const std::string& name = "") {
  return Mod().oRegistryHelper->ReadValue(hive, key, name, "");
}

// "X:..." or "\\...": a path of its own, not a name inside a folder.
bool IsFullPath(const std::string& s) {
  return (s.size() >= 2 && s[1] == ':') || (s.size() >= 2 && s[0] == '\\' && s[1] == '\\');
}
}  // namespace

void ScanApplicationShells() {
  ScanStatus("HKEY_CLASSES_ROOT\\Applications", true);
  RegistryPaths paths;
  for (const std::string& a : SubKeyNames(plat::Hive::ClassesRoot, "Applications")) {
    const std::string shell = "Applications\\" + a + "\\shell";
    for (const std::string& s : SubKeyNames(plat::Hive::ClassesRoot, shell)) {
      const std::string command = Read(plat::Hive::ClassesRoot, shell + "\\" + s + "\\command");
      if (command.empty()) continue;
      const RegistryPaths::Program p = paths.ProgramOf(command);
      if (!p.missing) continue;
      AddRegistryFinding("Application Shell Issue", p.path, "Registry: HKEY_CLASSES_ROOT\\Applications",
                         ActionTag::RK(kHkcr, shell + "\\" + s));
    }
  }
}

void ScanFonts() {
  const std::string key = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
  ScanStatus("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT", true);
  RegistryPaths paths;
  for (const ValueEntry& v : ValueEntries(plat::Hive::LocalMachine, key)) {
    std::string file = TrimBlanks(v.data);
    // The system's own "\??\" form: a drive path after it is that path; any other
    // (Wine's way to files of its host) names nothing the program can test.
    if (file.rfind("\\??\\", 0) == 0) {
      file.erase(0, 4);
      if (file.size() < 2 || file[1] != ':') continue;
    }
    // Data that is (or expands to) a full path of its own is tested as that path.
    const std::vector<std::string> readings = EnvironmentReadings(file);
    const bool full = !readings.empty() && IsFullPath(readings.front());
    const std::string path = full ? file : Mod().oWshShell->SpecialFolders("Fonts") + "\\" + file;
    if (!paths.IsMissing(path)) continue;
    AddRegistryFinding("Font Issue", TrimBlanks(v.name), "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT",
                       ActionTag::RI(kHklm, key, v.name));
  }
}

void ScanApplicationPaths() {
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
  ScanStatus("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion", true);
  RegistryPaths paths;
  for (const std::string& k : SubKeyNames(plat::Hive::LocalMachine, key)) {
    const std::string value = Read(plat::Hive::LocalMachine, key + "\\" + k);
    if (value.empty()) continue;
    const RegistryPaths::Program p = paths.ProgramOf(value);
    if (!p.missing) continue;
    AddRegistryFinding("Application Path Issue", p.path, "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows",
                       ActionTag::RK(kHklm, key + "\\" + k));
  }
}

void ScanHelpFiles() {
  RegistryPaths paths;
  for (const char* key : {"Software\\Microsoft\\Windows\\Help", "Software\\Microsoft\\Windows\\Html Help"}) {
    ScanStatus("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows", true);
    // The help file's name is the value's name, its folder the data.
    for (const ValueEntry& v : ValueEntries(plat::Hive::LocalMachine, key)) {
      const std::string path = TrimBlanks(v.data) + "\\" + TrimBlanks(v.name);
      if (!paths.IsMissing(path)) continue;
      AddRegistryFinding("Help File Issue", path, "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows",
                         ActionTag::RI(kHklm, key, v.name));
    }
  }
}

void ScanRunAtStartup() {
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  struct Walk {
    plat::Hive hive;
    const char* hiveName;
  };
  RegistryPaths paths;
  for (const Walk& w : {Walk{plat::Hive::LocalMachine, kHklm}, Walk{plat::Hive::CurrentUser, kHkcu}}) {
    const std::string place = std::string(w.hiveName) + "\\" + key;
    ScanStatus(place, true);
    for (const ValueEntry& v : ValueEntries(w.hive, key)) {
      const RegistryPaths::Program p = paths.ProgramOf(v.data);
      if (!p.missing) continue;
      AddRegistryFinding("Run at Startup Issue", p.path, "Registry: " + place, ActionTag::RI(w.hiveName, key, v.name));
    }
  }
}

void ScanMuiCache() {
  const std::string key = "Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache";
  ScanStatus("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows", true);
  RegistryPaths paths;
  // The value names are the programs' paths.
  for (const ValueEntry& v : ValueEntries(plat::Hive::CurrentUser, key)) {
    const RegistryPaths::Program p = paths.ProgramOf(v.name);
    if (!p.missing) continue;
    AddRegistryFinding("MUI Cache Issue", p.path, "Registry: HKEY_CURRENT_USER\\Software\\Microsoft\\Windows",
                       ActionTag::RI(kHkcu, key, v.name));
  }
}

void ScanUninstallers() {
  ScanStatus("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion", true);
  RegistryPaths paths;
  for (const std::string& n : SubKeyNames(plat::Hive::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall")) {
    // Installer product codes ("{" and eight digits before the first "-") are the
    // installer's own and are left alone.
    if (!n.empty() && n[0] == '{') {
      const std::size_t dash = n.find('-');
      if (dash != std::string::npos && dash + 1 > 8) continue;
    }
    const std::string u =
        Read(plat::Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + n, "UninstallString");
    if (u.empty()) continue;
    const RegistryPaths::Program p = paths.ProgramOf(u);
    if (!p.missing) continue;
    AddRegistryFinding("Uninstaller Issue", p.path, "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows",
                       ActionTag::RK(kHklm, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + n));
  }
}

void ScanStartMenuOrdering() {
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start Menu2\\Programs";
  ScanStatus("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion", true);
  WshShell& shell = *Mod().oWshShell;
  const std::string all = shell.SpecialFolders("AllUsersPrograms");
  const std::string mine = shell.SpecialFolders("Programs");
  // Without both folders an item's absence cannot be told.
  if (all.empty() || mine.empty()) return;
  RegistryPaths paths;
  using K = RegistryPaths::Kind;
  for (const std::string& n : SubKeyNames(plat::Hive::CurrentUser, key)) {
    if (!paths.IsMissing(all + "\\" + n + ".lnk", K::File) || !paths.IsMissing(mine + "\\" + n + ".lnk", K::File) ||
        !paths.IsMissing(all + "\\" + n, K::Folder) || !paths.IsMissing(mine + "\\" + n, K::Folder))
      continue;
    AddRegistryFinding("Start Menu Ordering Issue", n,
                       "Registry: HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion",
                       ActionTag::RK(kHkcu, key + "\\" + n));
  }
}

}  // namespace kvo
