// The list-all Registry functions: every entry of a registry list, unchecked, for
// the user to pick the ones to remove.
#include "core/mdlPubSelf.h"
#include "engine/ScanRegistry.h"
#include "platform/HelperLib.h"

namespace kvo {

namespace {
constexpr const char* kHklm = "HKEY_LOCAL_MACHINE";

// One row per subkey, named by its display value.
void ListSubKeys(const char* status, const std::string& key, const char* displayValue, const char* type) {
  ScanStatus(status, true);
  RegistryHelper& reg = *Mod().oRegistryHelper;
  for (const std::string& n : SubKeyNames(plat::Hive::LocalMachine, key)) {
    AddRegistryFinding(type, reg.ReadValue(plat::Hive::LocalMachine, key + "\\" + n, displayValue, ""),
                       "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows", ActionTag::RK(kHklm, key + "\\" + n),
                       false);
  }
}

// One row per named value; the key's unnamed default is no scheme.
void ListValueNames(plat::Hive hive, const char* hiveName, const std::string& key, const char* status,
                    const char* type, const char* location) {
  ScanStatus(status, true);
  for (const ValueEntry& v : ValueEntries(hive, key)) {
    if (v.name.empty()) continue;
    AddRegistryFinding(type, v.name, location, ActionTag::RI(hiveName, key, v.name), false);
  }
}
}  // namespace

void ScanCountryCodes() {
  ListSubKeys("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion",
              "Software\\Microsoft\\Windows\\CurrentVersion\\Telephony\\Country List", "Name", "Internet Country Code");
}

void ScanTimeZones() {
  ListSubKeys("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion",
              "Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones", "Std", "Time Zone");
}

void ScanAppearanceSchemes() {
  ListValueNames(plat::Hive::CurrentUser, "HKEY_CURRENT_USER", "Control Panel\\Appearance\\Schemes",
                 "HKEY_CURRENT_USER\\Control Panel\\Appearance\\Schemes", "Appearance Scheme",
                 "Registry: HKEY_CURRENT_USER");
}

void ScanCursorSchemes() {
  ListValueNames(plat::Hive::LocalMachine, kHklm, "Software\\Microsoft\\Windows\\CurrentVersion\\Control Panel\\Cursors\\Schemes",
                 "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion", "Cursor Scheme",
                 "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows");
}

}  // namespace kvo
