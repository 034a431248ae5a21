// Registry functions over installed software: empty keys of removed programs and
// the installer's records of folders, patches and products.
#include <algorithm>

#include "core/mdlPubSelf.h"
#include "engine/ScanRegistry.h"
#include "platform/HelperLib.h"

namespace kvo {

namespace {
constexpr const char* kHklm = "HKEY_LOCAL_MACHINE";
constexpr const char* kHkcu = "HKEY_CURRENT_USER";

// "X:\..." once expanded. Any other name (relative, so judged against the current
// folder, or a network path) is no record the command-line reading ever judged.
bool IsDrivePath(const std::string& path) {
  const std::vector<std::string> readings = EnvironmentReadings(path);
  if (readings.empty()) return false;
  const std::string& p = readings.front();
  return p.size() >= 3 && p[1] == ':' && p[2] == '\\';
}
}  // namespace

// Only a key that can be read and holds nothing (no subkey; no value but perhaps
// its unnamed default) is left over. A key that cannot be read, or is gone by now,
// is not judged.
std::optional<std::string> JudgeObsoleteKey(plat::Hive hive, const std::string& k) {
  const auto subKeys = plat::RegEnumKeys(hive, k);
  if (!subKeys || !subKeys->empty()) return std::nullopt;
  const auto values = plat::RegEnumValues(hive, k);
  if (!values || !(values->empty() || (values->size() == 1 && values->front().name.empty()))) return std::nullopt;
  return k.substr(k.find('\\') + 1);
}

void ScanObsoleteSoftware() {
  struct Walk {
    plat::Hive hive;
    const char* hiveName;
  };
  for (const Walk& w : {Walk{plat::Hive::LocalMachine, kHklm}, Walk{plat::Hive::CurrentUser, kHkcu}}) {
    const std::string place = std::string(w.hiveName) + "\\Software";
    ScanStatus(place, true);
    for (const std::string& n : SubKeyNames(w.hive, "Software")) {
      const std::string k = "Software\\" + n;
      if (JudgeObsoleteKey(w.hive, k))
        AddRegistryFinding("Obsolete Software", n, "Registry: " + place, ActionTag::RK(w.hiveName, k));
      ui::DoEvents();
    }
  }
}

// The folder records' names are folder paths, tested as folders as they are
// written (a command-line reading would cut a folder name at " -").
std::optional<std::string> JudgeInstallerFolder(RegistryPaths& paths, const std::string& valueName) {
  paths.SetMachineWide(true);
  std::string path = TrimBlanks(valueName);
  path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
  if (!IsDrivePath(path) || !paths.IsMissing(path, RegistryPaths::Kind::Folder)) return std::nullopt;
  return path;
}

// `packageKey` is the key that holds "LocalPackage".
std::optional<std::string> JudgeInstallerPackage(RegistryPaths& paths, const std::string& packageKey) {
  paths.SetMachineWide(true);
  return JudgeProgramText(paths, Mod().oRegistryHelper->ReadValue(plat::Hive::LocalMachine, packageKey, "LocalPackage", ""));
}

void ScanRedundantInstallers() {
  const std::string installer = "Software\\Microsoft\\Windows\\CurrentVersion\\Installer";
  const std::string status = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion";
  const std::string location = "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows";
  const char* type = "Redundant Installer";
  RegistryPaths paths;

  ScanStatus(status, true);
  const std::string folders = installer + "\\Folders";
  for (const ValueEntry& v : ValueEntries(plat::Hive::LocalMachine, folders)) {
    if (const auto path = JudgeInstallerFolder(paths, v.name))
      AddRegistryFinding(type, *path, location, ActionTag::RI(kHklm, folders, v.name));
    ui::DoEvents();
  }

  // Cached patch and product packages of every user's installer data.
  const std::string userData = installer + "\\UserData";
  struct Packages {
    const char* sub;
    const char* tail;  // the key below each package that holds "LocalPackage"
  };
  for (const Packages& kind : {Packages{"\\Patches", ""}, Packages{"\\Products", "\\InstallProperties"}}) {
    ScanStatus(status, true);
    for (const std::string& s : SubKeyNames(plat::Hive::LocalMachine, userData)) {
      const std::string parent = userData + "\\" + s + kind.sub;
      for (const std::string& t : SubKeyNames(plat::Hive::LocalMachine, parent)) {
        if (const auto path = JudgeInstallerPackage(paths, parent + "\\" + t + kind.tail))
          AddRegistryFinding(type, *path, location, ActionTag::RK(kHklm, parent + "\\" + t));
      }
    }
  }
}

}  // namespace kvo
