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

std::optional<std::string> JudgeSharedDll(RegistryPaths& paths, const std::string& valueName) {
  // The name is the library's path as written; a counter may also stand for a folder.
  paths.SetMachineWide(true);
  if (!paths.IsMissing(valueName, RegistryPaths::Kind::FileOrFolder)) return std::nullopt;
  return valueName;
}

void ScanSharedDlls() {
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
  ScanStatus("HKEY_LOCAL_MACHINE\\" + key, true);
  RegistryPaths paths;
  for (const ValueEntry& v : ValueEntries(plat::Hive::LocalMachine, key)) {
    if (const auto name = JudgeSharedDll(paths, v.name))
      AddRegistryFinding("Missing Shared DLL", *name, "Registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows",
                         ActionTag::RI(kHklm, key, v.name));
  }
}

// A class whose in-process server is known to be gone, unless a local server is
// registered that is not known to be gone too: a local server given by a bare
// program name ("notepad.exe -Embedding") is found on the search path, so it counts.
std::optional<std::string> JudgeClass(RegistryPaths& paths, plat::Hive hive, const std::string& classKey) {
  paths.SetMachineWide(hive != plat::Hive::CurrentUser);
  const RegistryPaths::Program server = paths.ProgramOf(DefaultValue(hive, classKey + "\\InprocServer32"));
  if (!server.missing) return std::nullopt;
  const std::string local = DefaultValue(hive, classKey + "\\LocalServer32");
  if (!TrimBlanks(local).empty() && !paths.ProgramOf(local).missing) return std::nullopt;
  return server.path;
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
      if (const auto name = JudgeClass(paths, w.hive, root + c))
        AddRegistryFinding("ActiveX and Class Issue", *name, w.location, ActionTag::RK(w.hiveName, root + c));
      ui::DoEvents();
    }
  }
}

namespace {
// Key names compare without regard to case. An identifier that is no library's
// whole name is still taken when some name holds it, as the joined list is searched.
struct LibraryIndex {
  std::unordered_set<std::string> known;
  std::string joined;
  explicit LibraryIndex(const std::vector<std::string>& libraries) {
    for (const std::string& l : libraries) {
      std::string folded = FoldName(l);
      if (!joined.empty()) joined += "*sk*";
      joined += folded;
      known.insert(std::move(folded));
    }
  }
  bool Holds(const std::string& library) const {
    const std::string folded = FoldName(library);
    return known.count(folded) || joined.find(folded) != std::string::npos;
  }
};

std::optional<std::string> JudgeInterfaceIn(const LibraryIndex& index, const std::string& iface) {
  // Without a list of libraries there is nothing to compare with.
  if (index.known.empty()) return std::nullopt;
  const std::string library = DefaultValue(plat::Hive::ClassesRoot, "Interface\\" + iface + "\\TypeLib");
  if (library.empty() || index.Holds(library)) return std::nullopt;
  return library;
}
}  // namespace

std::optional<std::string> JudgeInterface(const std::vector<std::string>& libraries, const std::string& iface) {
  return JudgeInterfaceIn(LibraryIndex(libraries), iface);
}

void ScanTypeLibraries() {
  ScanStatus("HKEY_CLASSES_ROOT\\TypeLib", true);
  const std::vector<std::string> interfaces = SubKeyNames(plat::Hive::ClassesRoot, "Interface");
  const LibraryIndex index(SubKeyNames(plat::Hive::ClassesRoot, "TypeLib"));
  if (index.known.empty()) return;
  for (const std::string& f : interfaces) {
    const std::string key = "Interface\\" + f + "\\TypeLib";
    // Only the interface's reference goes: its marshalling keys stay.
    if (const auto library = JudgeInterfaceIn(index, f))
      AddRegistryFinding("Type Library Issue", *library, "Registry: HKEY_CLASSES_ROOT\\" + key, ActionTag::RK(kHkcr, key));
    ui::DoEvents();
  }
}

}  // namespace kvo
