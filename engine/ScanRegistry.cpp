// The Registry functions: their list, their rows and the existence tests they share.
#include "engine/ScanRegistry.h"

#include "core/mdlPubSelf.h"
#include "engine/CommandLinePath.h"
#include "platform/HelperLib.h"

#include <tuple>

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

// What a variable's name may hold; anything else after a "%" is an argument ("%1",
// "%*", "%~1") or plain text ("100%").
bool NameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool NamePart(char c) {
  return NameStart(c) || (c >= '0' && c <= '9') || c == '(' || c == ')' || c == '#' || c == '$' || c == '.' ||
         c == '{' || c == '}' || c == '~' || c == '-';
}

// The next "%NAME%" at or after `from`: the positions of its two "%", or npos.
std::pair<std::size_t, std::size_t> NextReference(const std::string& s, std::size_t from) {
  for (std::size_t a = s.find('%', from); a != std::string::npos; a = s.find('%', a + 1)) {
    if (a + 1 >= s.size() || !NameStart(s[a + 1])) continue;
    std::size_t b = a + 2;
    while (b < s.size() && NamePart(s[b])) ++b;
    if (b < s.size() && s[b] == '%') return {a, b};
  }
  return {std::string::npos, std::string::npos};
}

// The variables that differ from user to user.
bool PerUser(const std::string& name) {
  static const char* const kPerUser[] = {"USERPROFILE", "APPDATA", "LOCALAPPDATA", "TEMP",
                                         "TMP",         "HOMEPATH", "HOMEDRIVE",   "USERNAME"};
  for (const char* n : kPerUser)
    if (EqualsNoCase(name, n)) return true;
  return false;
}

// Every reference replaced by its variable's value (`rename` may name another
// variable in its place); nullopt when one cannot be used.
template <class Rename>
std::optional<std::string> Expand(const std::string& s, bool machineWide, Rename rename) {
  std::string out;
  std::size_t pos = 0;
  for (auto [a, b] = NextReference(s, 0); a != std::string::npos; std::tie(a, b) = NextReference(s, b + 1)) {
    const std::string name = s.substr(a + 1, b - a - 1);
    if (machineWide && PerUser(name)) return std::nullopt;
    const std::string value = plat::GetEnv(rename(name));
    if (value.empty()) return std::nullopt;
    out.append(s, pos, a - pos);
    out += value;
    pos = b + 1;
  }
  out.append(s, pos, std::string::npos);
  return out;
}

void AddReading(std::vector<std::string>& out, std::string s) {
  for (const std::string& r : out)
    if (r == s) return;
  out.push_back(std::move(s));
}

}  // namespace

bool HasEnvironmentReference(const std::string& text) { return NextReference(text, 0).first != std::string::npos; }

std::vector<std::string> EnvironmentReadings(const std::string& text, bool machineWide) {
  if (!HasEnvironmentReference(text)) return {text};
  const auto same = [](const std::string& n) { return n; };
  const std::optional<std::string> expanded = Expand(text, machineWide, same);
  if (!expanded) return {};
  std::vector<std::string> out;
  AddReading(out, *expanded);
  // A 32-bit program on 64-bit Windows is given the 32-bit program folders under
  // these names; entries of the shared keys may mean the native ones.
  const auto native = [](const std::string& n) -> std::string {
    if (EqualsNoCase(n, "ProgramFiles") && !plat::GetEnv("ProgramW6432").empty()) return "ProgramW6432";
    if (EqualsNoCase(n, "CommonProgramFiles") && !plat::GetEnv("CommonProgramW6432").empty()) return "CommonProgramW6432";
    return n;
  };
  if (auto v = Expand(text, machineWide, native)) AddReading(out, *v);
  AddReading(out, text);
  return out;
}

Existence RegistryPaths::Test(const std::string& path, Kind kind) {
  auto test = [&](std::unordered_map<std::string, Existence>& cache, EntryKind entry) {
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, probe_.Of(path, entry)).first;
    return it->second;
  };
  switch (kind) {
    case Kind::File:
      return test(files_, EntryKind::File);
    case Kind::Folder:
      return test(folders_, EntryKind::Folder);
    case Kind::FileOrFolder:
      return test(files_, EntryKind::Either);
  }
  return Existence::Unknown;
}

Existence RegistryPaths::Of(const std::string& path, Kind kind) {
  const std::vector<std::string> readings = EnvironmentReadings(path, machineWide_);
  if (readings.empty()) return Existence::Unknown;
  // The text as written (last, when it holds a reference) can show a file, never
  // hide one: "%SystemRoot%\x" as written is no path at all.
  const std::size_t judged = HasEnvironmentReference(path) ? readings.size() - 1 : readings.size();
  Existence verdict = Existence::Absent;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const Existence e = Test(readings[i], kind);
    if (e == Existence::Present) return e;
    if (e == Existence::Unknown && i < judged) verdict = Existence::Unknown;
  }
  return verdict;
}

const std::string& RegistryPaths::PathOf(const std::string& commandLine) {
  auto it = pathOf_.find(commandLine);
  if (it == pathOf_.end()) {
    // The parser's own existence tests share the run's answers.
    const FileExistsTest exists = [this](const std::string& path) {
      return Test(path, Kind::File) == Existence::Present;
    };
    it = pathOf_.emplace(commandLine, GetPathFromCommandLine(commandLine, exists)).first;
  }
  return it->second;
}

RegistryPaths::Program RegistryPaths::ProgramOf(const std::string& commandLine) {
  Program p;
  std::vector<std::string> readings = EnvironmentReadings(commandLine, machineWide_);
  std::size_t judged = HasEnvironmentReference(commandLine) ? readings.size() - 1 : readings.size();
  if (readings.empty()) {
    // A variable that cannot be used may stand among the arguments only: the
    // program part read from the text as written is judged when it holds none.
    const std::string& raw = PathOf(commandLine);
    if (raw.empty() || HasEnvironmentReference(raw)) return p;
    readings = {commandLine};
    judged = 1;
  }
  bool unknown = false, absent = false;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const std::string& path = PathOf(readings[i]);
    if (path.empty()) continue;  // the text as written may name no path while its expansion does
    const Existence e = Test(path, Kind::File);
    if (e == Existence::Present) {
      if (p.path.empty()) p.path = path;
      p.present = true;
      return p;
    }
    if (i >= judged) continue;
    if (p.path.empty()) p.path = path;
    (e == Existence::Absent ? absent : unknown) = true;
  }
  p.missing = absent && !unknown;
  return p;
}

}  // namespace kvo
