// The System functions: the Recycle Bins, temporary files, the memory dump, disk-check
// fragments, log files, the event logs, broken shortcuts, update leftovers, three
// Explorer caches and old prefetch data.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/FolderScanners.h"
#include "engine/ScanFunction.h"
#include "engine/WholeNumber.h"
#include "platform/HelperLib.h"

namespace kvo {

namespace {

constexpr const char* kHkcu = "HKEY_CURRENT_USER";
constexpr const char* kMenuOrderKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder";
constexpr const char* kTrayNotifyKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\TrayNotify";
constexpr const char* kStreamMruKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StreamMRU";

std::string WinDir() { return plat::GetEnv("WinDir"); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number of bytes as the bins' query writes it (blanks around it allowed).
std::optional<std::uint64_t> ByteCount(const std::string& text) {
  const std::string s = TrimBlanks(text);
  if (s.empty() || s.size() > 19) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

std::string LastPart(const std::string& path) {
  const std::size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The name begins with the lower-case ASCII prefix, in any case.
bool BeginsNoCase(const std::string& name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The direct subfolders of a folder whose names begin with the prefix, in listing order
// (junctions and symbolic links are not among them).
std::vector<std::string> SubfoldersNamed(const std::string& folder, std::string_view prefix) {
  std::vector<std::string> out;
  if (auto f = Mod().oFileSystem->GetFolder(folder)) {
    for (const std::string& sub : f->SubFolders)
      if (BeginsNoCase(LastPart(sub), prefix)) out.push_back(sub);
  }
  return out;
}

void SizeFromBytes(ResultRow& row, std::uint64_t bytes) {
  row.size = SizeTextOfBytes(bytes);
  row.sortKey = SortKeyOfBytes(bytes);
}

// ---------------------------------------------------------------- summary rows
void ScanRecycleBins() {
  // "items|bytes"; the total is kept whole, so bins above 2 GB show their real size.
  const std::string query = Mod().oSystemHelper->QueryRecycleBins(0);
  const std::size_t bar = query.find('|');
  ResultRow row;
  row.type = "Recycle Bins";
  row.name = "Recycle Bins (" + query.substr(0, bar) + " Items)";
  std::optional<std::uint64_t> bytes;
  if (bar != std::string::npos) {
    const std::size_t end = query.find('|', bar + 1);
    bytes = ByteCount(query.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1));
  }
  if (bytes) {
    SizeFromBytes(row, *bytes);
  } else {
    row.size = "Over 2,097,152";
    row.sortKey = "99999999.9";
  }
  row.location = "Each Recycle Bin";
  row.tag = ActionTag::RE();
  AddResultRow(row);
}

void ScanMemoryDumps() {
  mdlPubSelf& m = Mod();
  const std::string path = WinDir() + "\\memory.dmp";
  ResultRow row;
  row.type = "Memory Dumps";
  if (m.oFileSystem->FileExists(path)) {
    row.name = "System Memory Dumps (1 File)";
    if (auto file = m.oFileSystem->GetFile(path)) SizeFromBytes(row, file->Size);
  } else {
    row.name = "System Memory Dumps (0 File)";
    row.size = "0";
    row.sortKey = "00000000.0";
  }
  row.location = "System Drive";
  row.tag = ActionTag::FT(path);
  AddResultRow(row);
}

void ScanEventLogs() {
  for (const char* log : {"System", "Application", "Security"}) {
    // A log that cannot be opened or counted shows 0, whatever the one before held.
    const std::uint32_t records = plat::EventLogCount(log).value_or(0);
    ResultRow row;
    row.type = "Windows System Log";
    row.name = std::string(log) + " Category (" + std::to_string(records) + " Items)";
    row.size = "N/A";
    row.location = "Windows System";
    row.sortKey = "00000000.0";
    row.tag = ActionTag::WSL(log);
    AddResultRow(row);
  }
}

void ScanMenuOrderCaches() { AddRegistryRow("Menu Order Caches", "in Start Menu and Favorites", ActionTag::RK(kHkcu, kMenuOrderKey)); }

void ScanTrayNotifications() {
  AddRegistryRow("Tray Notifications Cache", "Tray Notifications Cache",
                 ActionTag::RIs({{kHkcu, kTrayNotifyKey, "IconStreams"}, {kHkcu, kTrayNotifyKey, "PastIconsStream"}}));
}

void ScanWindowSizeCaches() {
  AddRegistryRow("Windows Size and Location Caches", "Windows Size and Location Caches",
                 ActionTag::RK(kHkcu, kStreamMruKey));
}

// ---------------------------------------------------------------- folder walks
void ScanTemporaryFiles() {
  mdlPubSelf& m = Mod();
  ResultListLock lock;
  ScanFolderFiles(m.oSystemHelper->GetUserTempFolder(), "User Temporary File");
  ScanFolderFiles(TrimBlanks(m.oUtilityHelper->GetSystemTempFolder()), "System Temporary File");
}

// Fragments that disk checks leave in "found.*" folders at the roots of local drives.
void ScanChkdskFragments() {
  ResultListLock lock;
  for (const FsDrive& d : Mod().oFileSystem->Drives()) {
    if (!d.IsReady || d.DriveType == 4 || d.DriveType == 3) continue;
    for (const std::string& folder : SubfoldersNamed(d.Path + "\\", "found."))
      ScanFolderPattern(folder, "CHKDSK File Fragment", "*.chk;chklist.m*;file????._dd");
  }
}

void ScanWindowsLogFiles() {
  ResultListLock lock;
  ScanFolderPattern(WinDir(), "Windows Log File", "*.log");
}

void ScanInvalidUserShortcuts() {
  WshShell& shell = *Mod().oWshShell;
  ResultListLock lock;
  ScanInvalidShortcuts(shell.SpecialFolders(1), "Invalid Shortcut (All User's Start Menu)");
  ScanInvalidShortcuts(shell.SpecialFolders(0), "Invalid Shortcut (All User's Desktop)");
  ScanInvalidShortcuts(shell.SpecialFolders(11), "Invalid Shortcut (" + plat::GetEnv("USERNAME") + "'s Start Menu)");
  ScanInvalidShortcuts(shell.SpecialFolders(10), "Invalid Shortcut (" + plat::GetEnv("USERNAME") + "'s Desktop)");
  ScanInvalidShortcuts(shell.SpecialFolders(5) + "\\Microsoft\\Internet Explorer\\Quick Launch",
                       "Invalid Shortcut (Quick Launch)");
}

void ScanUpdateUninstallFiles() {
  ResultListLock lock;
  for (const std::string& folder : SubfoldersNamed(WinDir(), "$ntuninstall"))
    ScanFolderFiles(folder, "Uninstall File for Windows Update");
}

void ScanUpdateSourceFiles() {
  ResultListLock lock;
  ScanFolderFiles(WinDir() + "\\SoftwareDistribution\\Download", "Windows Update Source File");
}

void ScanOldPrefetchData() {
  ResultListLock lock;
  if (const auto days = WholeNumber16(Mod().sLastAccessedPrefetchDays))
    ScanFolderForOldFiles(WinDir() + "\\Prefetch", "Old Prefetch data", "*.pf", *days);
}

}  // namespace

const std::vector<ScanCase>& SystemScanCases() {
  // In the order of the System page's function list.
  static const std::vector<ScanCase> kCases = {
      {"Empty Recycle Bin", ScanRecycleBins},
      {"Temporary Files", ScanTemporaryFiles},
      {"Memory Dumps", ScanMemoryDumps},
      {"CHKDSK File Fragments", ScanChkdskFragments},
      {"Windows Log Files", ScanWindowsLogFiles},
      {"Windows System Logs", ScanEventLogs},
      {"Invalid Shortcuts in User Folders", ScanInvalidUserShortcuts},
      {"Uninstall Files for Windows Update", ScanUpdateUninstallFiles},
      {"Windows Update Source Files", ScanUpdateSourceFiles},
      {"Menu Order Caches", ScanMenuOrderCaches},
      {"Tray Notifications Cache", ScanTrayNotifications},
      {"Windows Size and Location Caches", ScanWindowSizeCaches},
      {"Old Prefetch data", ScanOldPrefetchData},
  };
  return kCases;
}

}  // namespace kvo
