// The Privacy functions: the browser's caches, cookies, history and form data, and
// the file shell's lists of recent use.
#include <cstring>

#include "core/mdlPubSelf.h"
#include "engine/FolderScanners.h"
#include "engine/ScanFunction.h"
#include "platform/HelperLib.h"

namespace kvo {

namespace {

constexpr const char* kHkcu = "HKEY_CURRENT_USER";

// ---------------------------------------------------------------- browser folders
void FolderSummary(std::int16_t csidl, const char* type, const char* prefix, const char* command) {
  mdlPubSelf& m = Mod();
  const std::string path = TrimBlanks(m.oSystemHelper->GetSpecialFolderPath(csidl));
  ScanStatus(path, true);
  ResultRow row;
  row.type = type;
  row.name = prefix + std::to_string(m.oUtilityHelper->CountFiles(path)) + " Files)";
  // A folder that cannot be opened leaves Size, Location and sort key empty.
  if (auto folder = m.oFileSystem->GetFolder(path)) {
    if (auto bytes = m.oFileSystem->FolderSize(folder->Path)) {
      row.size = SizeTextOfBytes(*bytes);
      row.sortKey = SortKeyOfBytes(*bytes);
    }
    row.location = folder->Path;
  }
  row.tag = ActionTag::Cmd(command);
  AddResultRow(row);
}

void ScanIeTemporaryFiles() {
  FolderSummary(plat::kFolderInternetCache, "Temporary Internet Files", "IE Cache (", "RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 8");
}
void ScanIeCookies() { FolderSummary(plat::kFolderCookies, "Cookies", "Cookies (", "RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 2"); }
void ScanIeHistory() { FolderSummary(plat::kFolderHistory, "History", "History (", "RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 1"); }

// ---------------------------------------------------------------- command rows
void CommandRow(const char* type, const char* command) {
  AddRegistryRow(type, type, ActionTag::Cmd(command));
}
void ScanIeFormHistory() { CommandRow("Auto-fill Form History", "RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 16"); }
void ScanIePasswordHistory() {
  CommandRow("Auto-fill Password History", "RunDll32.exe InetCpl.cpl,ClearMyTracksByProcess 32");
}

// ---------------------------------------------------------------- value rows
// One row per value with data; the row deletes that value.
void ValueRows(const std::string& key, const char* type) {
  for (const ValueEntry& v : ValueEntries(plat::Hive::CurrentUser, key)) {
    if (v.data.empty()) continue;
    AddRegistryRow(type, v.data, ActionTag::RI(kHkcu, key, v.name));
  }
}

void ScanTypedUrls() {
  ScanStatus("HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer", true);
  ValueRows("Software\\Microsoft\\Internet Explorer\\TypedUrls", "Recently Typed URL");
}

void ScanRunHistory() {
  ScanStatus("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion", true);
  ValueRows("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU", "Run History (in Start menu)");
}

void ScanSearchHistory() {
  ScanStatus("HKEY_CURRENT_USER\\Software\\Microsoft\\Search Assistant", true);
  const std::string root = "Software\\Microsoft\\Search Assistant\\ACMru";
  for (const std::string& sub : SubKeyNames(plat::Hive::CurrentUser, root)) {
    ValueRows(root + "\\" + sub, "Search History");
  }
}

// ---------------------------------------------------------------- key rows
void KeyRow(const char* type, const char* key) { AddRegistryRow(type, type, ActionTag::RK(kHkcu, key)); }

void ScanOpenSaveHistory() {
  KeyRow("Open/Save History", "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU");
}
void ScanOtherExplorerMrus() {
  KeyRow("Other Explorer MRUs", "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\LastVisitedMRU");
}
void ScanUserAssist() {
  KeyRow("User Ran Applications History", "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\UserAssist");
}

void ScanRecentDocuments() {
  KeyRow("Recently Used Documents", "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs");
  const std::string recent = Mod().oWshShell->SpecialFolders("Recent");
  ResultListLock lock;
  ScanFolderFiles(recent, "Recently Used Document");
}

// ---------------------------------------------------------------- file rows
void BrowserFiles(std::int16_t csidl, const char* type) {
  ResultListLock lock;
  const std::string path = TrimBlanks(Mod().oSystemHelper->GetSpecialFolderPath(csidl));
  ScanFolderFilesExcept(path, type, "index.dat");
}
void ScanIeTemporaryFileDetail() { BrowserFiles(plat::kFolderInternetCache, "Temporary Internet File"); }
void ScanIeCookieDetail() { BrowserFiles(plat::kFolderCookies, "Cookie"); }

// The three index files; each gets its row whether it exists or not, and the clean
// schedules Location\index.dat for deletion at restart.
void ScanIndexFiles() {
  struct IndexFile {
    std::int16_t csidl;
    const char* tail;
    const char* type;
  };
  static const IndexFile kFiles[] = {
      {plat::kFolderInternetCache, "\\content.ie5\\index.dat", "index.dat (Cache)"},
      {plat::kFolderCookies, "\\index.dat", "index.dat (Cookies)"},
      {plat::kFolderHistory, "\\History.IE5\\index.dat", "index.dat (History)"},
  };
  mdlPubSelf& m = Mod();
  for (const IndexFile& f : kFiles) {
    const std::string path = m.oSystemHelper->GetSpecialFolderPath(f.csidl) + f.tail;
    ResultRow row;
    row.type = f.type;
    row.name = "index.dat";
    if (auto file = m.oFileSystem->GetFile(path)) {
      row.size = SizeTextOfBytes(file->Size);
      row.sortKey = SortKeyOfBytes(file->Size);
    }
    row.location = path.substr(0, path.size() - std::strlen("\\index.dat"));
    row.tag = ActionTag::DUR();
    AddResultRow(row);
  }
}

}  // namespace

const std::vector<ScanCase>& PrivacyScanCases() {
  // In the order of the privacy tree's table.
  static const std::vector<ScanCase> kCases = {
{"ietif", ScanIeTemporaryFiles},
      {"iec", ScanIeCookies},
      {"ieh", ScanIeHistory},
      {"iertu", ScanTypedUrls},
      {"ieafh", ScanIeFormHistory},
      {"ieaph", ScanIePasswordHistory},
      {"ietifd", ScanIeTemporaryFileDetail},
      {"iecd", ScanIeCookieDetail},
      {"ieif", ScanIndexFiles},
      {"werud", ScanRecentDocuments},
      {"werh", ScanRunHistory},
      {"wesh", ScanSearchHistory},
      {"weosh", ScanOpenSaveHistory},
      {"weoem", ScanOtherExplorerMrus},
      {"weurah", ScanUserAssist},
  };
  return kCases;
}

}  // namespace kvo
