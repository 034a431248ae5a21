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
      // Only a key that can be read and holds nothing (no subkey; no value but
      // perhaps its unnamed default) is left over. A key that cannot be read, or
      // is gone by now, is not judged.
      const auto subKeys = plat::RegEnumKeys(w.hive, k);
      if (subKeys && subKeys->empty()) {
        const auto values = plat::RegEnumValues(w.hive, k);
        if (values && (values->empty() || (values->size() == 1 && values->front().name.empty())))
          AddRegistryFinding("Obsolete Software", n, "Registry: " + place, ActionTag::RK(w.hiveName, k));
      }
      ui::DoEvents();
    }
  }
}

void ScanRedundantInstallers() {
  const std::string installer = "Software\\Microsoft\\Windows\\CurrentVersion\\Installer";
  const std::string status = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion";
  const std::string location = "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows";
  const char* type = "Redundant Installer";
  RegistryHelper& reg = *Mod().oRegistryHelper;
  RegistryPaths paths;

  // The folder records' names are folder paths, tested as folders as they are
  // written (a command-line reading would cut a folder name at " -").
  ScanStatus(status, true);
  const std::string folders = installer + "\\Folders";
  for (const ValueEntry& v : ValueEntries(plat::Hive::LocalMachine, folders)) {
    std::string path = TrimBlanks(v.name);
    path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
    if (IsDrivePath(path) && paths.IsMissing(path, RegistryPaths::Kind::Folder))
      AddRegistryFinding(type, path, location, ActionTag::RI(kHklm, folders, v.name));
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
        const std::string package = reg.ReadValue(plat::Hive::LocalMachine, parent + "\\" + t + kind.tail, "LocalPackage", "");
        const RegistryPaths::Program p = paths.ProgramOf(package);
        if (p.missing) AddRegistryFinding(type, p.path, location, ActionTag::RK(kHklm, parent + "\\" + t));
      }
    }
  }
}

}  // namespace kvo
