// The Registry functions: their list, their rows and the existence tests they share.
#include "engine/ScanRegistry.h"

#include "core/mdlPubSelf.h"
#include "engine/CommandLinePath.h"
#include "platform/HelperLib.h"

namespace kvo {

const std::vector<ScanCase>& RegistryScanCases() {
  // In the order of the Registry page's list.
  static const std::vector<ScanCase> kCases = {
      {"Missing Shared DLLs", ScanSharedDlls},
      {"ActiveX and Class Issues", ScanClasses},
      {"Type Libraries Issues", ScanTypeLibraries},
      {"Application Shells Issues", ScanApplicationShells},
      {"Fonts Issues", ScanFonts},
      {"Application Paths Issues", ScanApplicationPaths},
      {"Help Files Issues", ScanHelpFiles},
      {"Redundant Installers", ScanRedundantInstallers},
      {"Obsolete Software", ScanObsoleteSoftware},
      {"Run at Startup Issues", ScanRunAtStartup},
      {"Start Menu Ordering Issues", ScanStartMenuOrdering},
      {"MUI Cache Issues", ScanMuiCache},
      {"Uninstaller Issues", ScanUninstallers},
      {"Appearance Schemes", ScanAppearanceSchemes},
      {"Cursor Schemes", ScanCursorSchemes},
      {"Internet Country Codes", ScanCountryCodes},
      {"Time Zones", ScanTimeZones},
  };
  return kCases;
}

void AddRegistryFinding(const std::string& type, const std::string& name, const std::string& location,
                        ActionTag tag, bool checked) {
  ResultRow row;
  row.type = type;
  row.checked = checked;
  row.name = name;
  row.size = "N/A";
  row.location = location;
  row.sortKey = "00000000.0";
  row.tag = std::move(tag);
  AddResultRow(row);
}

namespace {

// "%name%" found without regard to case.
std::size_t FindReference(const std::string& folded, const char* name) {
  return folded.find(std::string("%") + name + "%");
}

void AddReading(std::vector<std::string>& out, std::string s) {
  for (const std::string& r : out)
    if (r == s) return;
  out.push_back(std::move(s));
}

}  // namespace

std::vector<std::string> EnvironmentReadings(const std::string& text) {
  if (text.find('%') == std::string::npos) return {text};
  const std::optional<std::string> expanded = ExpandEnvironment(text);
  if (!expanded) return {};
  std::vector<std::string> out;
  AddReading(out, *expanded);
  // A 32-bit program on 64-bit Windows is given the 32-bit program folders under
  // these names; entries of the shared keys may mean the native ones.
  struct Native {
    const char* name;
    const char* native;
  };
  static const Native kNative[] = {{"programfiles", "ProgramW6432"}, {"commonprogramfiles", "CommonProgramW6432"}};
  std::string variant = text;
  bool changed = false;
  for (const Native& n : kNative) {
    if (plat::GetEnv(n.native).empty()) continue;
    for (std::size_t at; (at = FindReference(FoldCase(variant), n.name)) != std::string::npos;) {
      variant.replace(at, std::char_traits<char>::length(n.name) + 2, std::string("%") + n.native + "%");
      changed = true;
    }
  }
  if (changed)
    if (auto v = ExpandEnvironment(variant)) AddReading(out, *v);
  AddReading(out, text);
  return out;
}

bool RegistryPaths::Exists(const std::string& path, Kind kind) {
  FileSystem& fs = *Mod().oFileSystem;
  auto test = [&](std::unordered_map<std::string, bool>& cache, bool folder) {
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, folder ? fs.FolderExists(path) : fs.FileExists(path)).first;
    return it->second;
  };
  switch (kind) {
    case Kind::File:
      return test(files_, false);
    case Kind::Folder:
      return test(folders_, true);
    case Kind::FileOrFolder:
      return test(files_, false) || test(folders_, true);
  }
  return false;
}

bool RegistryPaths::IsMissing(const std::string& path, Kind kind) {
  const std::vector<std::string> readings = EnvironmentReadings(path);
  if (readings.empty()) return false;
  for (const std::string& r : readings)
    if (Exists(r, kind)) return false;
  return true;
}

const std::string& RegistryPaths::PathOf(const std::string& commandLine) {
  auto it = pathOf_.find(commandLine);
  if (it == pathOf_.end()) {
    // The parser's own existence tests share the run's answers.
    const FileExistsTest exists = [this](const std::string& path) { return Exists(path, Kind::File); };
    it = pathOf_.emplace(commandLine, GetPathFromCommandLine(commandLine, exists)).first;
  }
  return it->second;
}

RegistryPaths::Program RegistryPaths::ProgramOf(const std::string& commandLine) {
  Program p;
  for (const std::string& reading : EnvironmentReadings(commandLine)) {
    const std::string& path = PathOf(reading);
    if (path.empty()) continue;  // the text as written may name no path while its expansion does
    if (p.path.empty()) p.path = path;
    if (Exists(path, Kind::File)) {
      p.present = true;
      return p;
    }
  }
  p.missing = !p.path.empty();
  return p;
}

}  // namespace kvo
