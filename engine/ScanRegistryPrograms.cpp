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

// The program of a command line, when it is known to be gone.
std::optional<std::string> JudgeProgramText(RegistryPaths& paths, const std::string& text) {
  if (text.empty()) return std::nullopt;
  const RegistryPaths::Program p = paths.ProgramOf(text);
  if (!p.missing) return std::nullopt;
  return p.path;
}

std::optional<std::string> JudgeShellVerb(RegistryPaths& paths, const std::string& verbKey) {
  paths.SetMachineWide(true);
  return JudgeProgramText(paths, Read(plat::Hive::ClassesRoot, verbKey + "\\command"));
}

void ScanApplicationShells() {
  ScanStatus("HKEY_CLASSES_ROOT\\Applications", true);
  RegistryPaths paths;
  for (const std::string& a : SubKeyNames(plat::Hive::ClassesRoot, "Applications")) {
    const std::string shell = "Applications\\" + a + "\\shell";
    for (const std::string& s : SubKeyNames(plat::Hive::ClassesRoot, shell)) {
      if (const auto name = JudgeShellVerb(paths, shell + "\\" + s))
        AddRegistryFinding("Application Shell Issue", *name, "Registry: HKEY_CLASSES_ROOT\\Applications",
                           ActionTag::RK(kHkcr, shell + "\\" + s));
    }
  }
}

std::optional<std::string> JudgeFont(RegistryPaths& paths, const std::string& name, const std::string& data) {
  paths.SetMachineWide(true);
  std::string file = TrimBlanks(data);
  // The system's own "\??\" form: a drive path after it is that path; any other
  // (Wine's way to files of its host) names nothing the program can test.
  if (file.rfind("\\??\\", 0) == 0) {
    file.erase(0, 4);
    if (file.size() < 2 || file[1] != ':') return std::nullopt;
  }
  // Data that is (or expands to) a full path of its own is tested as that path;
  // root-relative data ("\Other\x.ttf") depends on the drive it is read from.
  const std::vector<std::string> readings = EnvironmentReadings(file, true);
  if (readings.empty()) return std::nullopt;
  const bool full = IsFullPath(readings.front());
  if (!full && !readings.front().empty() && (readings.front()[0] == '\\' || readings.front()[0] == '/'))
    return std::nullopt;
  std::string path = file;
  if (!full) {
    const std::string fonts = Mod().oWshShell->SpecialFolders("Fonts");
    // Without the Fonts folder a font given by its file name cannot be found.
    if (TrimBlanks(fonts).empty()) return std::nullopt;
    path = fonts + "\\" + file;
  }
  if (!paths.IsMissing(path)) return std::nullopt;
  return TrimBlanks(name);
}

void ScanFonts() {
  const std::string key = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
  ScanStatus("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT", true);
  RegistryPaths paths;
  for (const ValueEntry& v : ValueEntries(plat::Hive::LocalMachine, key)) {
    if (const auto name = JudgeFont(paths, v.name, v.data))
      AddRegistryFinding("Font Issue", *name, "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT",
                         ActionTag::RI(kHklm, key, v.name));
  }
}

std::optional<std::string> JudgeApplicationPath(RegistryPaths& paths, const std::string& key) {
  paths.SetMachineWide(true);
  return JudgeProgramText(paths, Read(plat::Hive::LocalMachine, key));
}

void ScanApplicationPaths() {
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
  ScanStatus("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion", true);
  RegistryPaths paths;
  for (const std::string& k : SubKeyNames(plat::Hive::LocalMachine, key)) {
    if (const auto name = JudgeApplicationPath(paths, key + "\\" + k))
      AddRegistryFinding("Application Path Issue", *name, "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows",
                         ActionTag::RK(kHklm, key + "\\" + k));
  }
}

std::optional<std::string> JudgeHelpFile(RegistryPaths& paths, const std::string& name, const std::string& data) {
  // The help file's name is the value's name, its folder the data.
  paths.SetMachineWide(true);
  const std::string path = TrimBlanks(data) + "\\" + TrimBlanks(name);
  if (!paths.IsMissing(path)) return std::nullopt;
  return path;
}

void ScanHelpFiles() {
  RegistryPaths paths;
  for (const char* key : {"Software\\Microsoft\\Windows\\Help", "Software\\Microsoft\\Windows\\Html Help"}) {
    ScanStatus("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows", true);
    for (const ValueEntry& v : ValueEntries(plat::Hive::LocalMachine, key)) {
      if (const auto path = JudgeHelpFile(paths, v.name, v.data))
        AddRegistryFinding("Help File Issue", *path, "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows",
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
    paths.SetMachineWide(w.hive == plat::Hive::LocalMachine);
    for (const ValueEntry& v : ValueEntries(w.hive, key)) {
      if (const auto path = JudgeProgramText(paths, v.data))
        AddRegistryFinding("Run at Startup Issue", *path, "Registry: " + place, ActionTag::RI(w.hiveName, key, v.name));
    }
  }
}

void ScanMuiCache() {
  const std::string key = "Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache";
  ScanStatus("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows", true);
  RegistryPaths paths;
  // The value names are the programs' paths.
  for (const ValueEntry& v : ValueEntries(plat::Hive::CurrentUser, key)) {
    if (const auto path = JudgeProgramText(paths, v.name))
      AddRegistryFinding("MUI Cache Issue", *path, "Registry: HKEY_CURRENT_USER\\Software\\Microsoft\\Windows",
                         ActionTag::RI(kHkcu, key, v.name));
  }
}

std::optional<std::string> JudgeUninstaller(RegistryPaths& paths, const std::string& subKey) {
  paths.SetMachineWide(true);
  return JudgeProgramText(paths, Read(plat::Hive::LocalMachine,
                                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + subKey,
                                      "UninstallString"));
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
    if (const auto path = JudgeUninstaller(paths, n))
      AddRegistryFinding("Uninstaller Issue", *path, "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows",
                         ActionTag::RK(kHklm, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + n));
  }
}

// An ordering record whose item is gone from both Programs folders; without both
// folders an item's absence cannot be told.
std::optional<std::string> JudgeStartMenuRecord(RegistryPaths& paths, const std::string& n) {
  WshShell& shell = *Mod().oWshShell;
  const std::string all = shell.SpecialFolders("AllUsersPrograms");
  const std::string mine = shell.SpecialFolders("Programs");
  if (all.empty() || mine.empty()) return std::nullopt;
  paths.SetMachineWide(false);
  using K = RegistryPaths::Kind;
  if (!paths.IsMissing(all + "\\" + n + ".lnk", K::File) || !paths.IsMissing(mine + "\\" + n + ".lnk", K::File) ||
      !paths.IsMissing(all + "\\" + n, K::Folder) || !paths.IsMissing(mine + "\\" + n, K::Folder))
    return std::nullopt;
  return n;
}

void ScanStartMenuOrdering() {
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start Menu2\\Programs";
  ScanStatus("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion", true);
  RegistryPaths paths;
  for (const std::string& n : SubKeyNames(plat::Hive::CurrentUser, key)) {
    if (JudgeStartMenuRecord(paths, n))
      AddRegistryFinding("Start Menu Ordering Issue", n,
                         "Registry: HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion",
                         ActionTag::RK(kHkcu, key + "\\" + n));
  }
}

}  // namespace kvo
