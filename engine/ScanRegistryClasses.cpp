// Registry functions over libraries and classes: shared-library counters, class
// registrations and the type libraries that interfaces name.
#include <unordered_set>

#include "core/mdlPubSelf.h"
#include "engine/ScanRegistry.h"
#include "platform/HelperLib.h"

namespace kvo {

namespace {
constexpr const char* kHkcr = "HKEY_CLASSES_ROOT";
constexpr const char* kHklm = "HKEY_LOCAL_MACHINE";
constexpr const char* kHkcu = "HKEY_CURRENT_USER";

// Key names fold as the registry compares them; identifiers are nearly always ASCII.
std::string FoldName(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return FoldCase(s);
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string DefaultValue(plat::Hive hive, const std::string& key) {
  return Mod().oRegistryHelper->ReadValue(hive, key, "", "");
}
}  // namespace

void ScanSharedDlls() {
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
  ScanStatus("HKEY_LOCAL_MACHINE\\" + key, true);
  RegistryPaths paths;
  for (const ValueEntry& v : ValueEntries(plat::Hive::LocalMachine, key)) {
    // The name is the library's path as written; a counter may also stand for a folder.
    if (!paths.IsMissing(v.name, RegistryPaths::Kind::FileOrFolder)) continue;
    AddRegistryFinding("Missing Shared DLL", v.name, "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows",
                       ActionTag::RI(kHklm, key, v.name));
  }
}

void ScanClasses() {
  struct Walk {
    plat::Hive hive;
    const char* hiveName;
    const char* key;
    const char* location;
  };
  static const Walk kWalks[] = {
      {plat::Hive::ClassesRoot, kHkcr, "CLSID", "Registry: HKEY_CLASSES_ROOT"},
      {plat::Hive::LocalMachine, kHklm, "Software\\Classes\\CLSID", "Registry: HKEY_LOCAL_MACHINE\\Software"},
      {plat::Hive::CurrentUser, kHkcu, "Software\\Classes\\CLSID", "Registry: HKEY_CURRENT_USER\\Software"},
  };
  RegistryPaths paths;
  for (const Walk& w : kWalks) {
    ScanStatus(std::string(w.hiveName) + "\\" + w.key, true);
    const std::string root = std::string(w.key) + "\\";
    for (const std::string& c : SubKeyNames(w.hive, w.key)) {
      const RegistryPaths::Program server = paths.ProgramOf(DefaultValue(w.hive, root + c + "\\InprocServer32"));
      // A class whose local server program exists still works without its library.
      if (server.missing && !paths.ProgramOf(DefaultValue(w.hive, root + c + "\\LocalServer32")).present)
        AddRegistryFinding("ActiveX and Class Issue", server.path, w.location, ActionTag::RK(w.hiveName, root + c));
      ui::DoEvents();
    }
  }
}

void ScanTypeLibraries() {
  ScanStatus("HKEY_CLASSES_ROOT\\TypeLib", true);
  const std::vector<std::string> interfaces = SubKeyNames(plat::Hive::ClassesRoot, "Interface");
  const std::vector<std::string> libraries = SubKeyNames(plat::Hive::ClassesRoot, "TypeLib");
  // Without a list of libraries there is nothing to compare with.
  if (libraries.empty()) return;
  // Key names compare without regard to case. An identifier that is no library's
  // whole name is still taken when some name holds it, as the joined list is searched.
  std::unordered_set<std::string> known;
  std::string joined;
  for (const std::string& l : libraries) {
    std::string folded = FoldName(l);
    if (!joined.empty()) joined += "*sk*";
    joined += folded;
    known.insert(std::move(folded));
  }
  for (const std::string& f : interfaces) {
    const std::string key = "Interface\\" + f + "\\TypeLib";
    const std::string library = DefaultValue(plat::Hive::ClassesRoot, key);
    if (!library.empty()) {
      const std::string folded = FoldName(library);
      if (!known.count(folded) && joined.find(folded) == std::string::npos) {
        // Only the interface's reference goes: its marshalling keys stay.
        AddRegistryFinding("Type Library Issue", library, "Registry: HKEY_CLASSES_ROOT\\" + key,
                           ActionTag::RK(kHkcr, key));
      }
    }
    ui::DoEvents();
  }
}

}  // namespace kvo
