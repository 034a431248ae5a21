// The module state and the settings store behind the thirteen settings variables.
#include <string>

#include "core/CoreSupport.h"
#include "platform/GoOn.h"
#include "core/mdlPubSelf.h"

namespace kvo {

mdlPubSelf& Mod() {
  static mdlPubSelf m;
  return m;
}

void mdlPubSelf::CreateSharedObjects() {
  // One by one: an object that cannot be made leaves the others to be made.
  plat::GoOnRegardless("CreateSharedObjects: FileSystem", [&] { oFileSystem = std::make_unique<FileSystem>(); });
  plat::GoOnRegardless("CreateSharedObjects: WshShell", [&] { oWshShell = std::make_unique<WshShell>(); });
  plat::GoOnRegardless("CreateSharedObjects: SystemHelper", [&] { oSystemHelper = std::make_unique<SystemHelper>(); });
  plat::GoOnRegardless("CreateSharedObjects: UtilityHelper", [&] { oUtilityHelper = std::make_unique<UtilityHelper>(); });
  plat::GoOnRegardless("CreateSharedObjects: RegistryHelper", [&] { oRegistryHelper = std::make_unique<RegistryHelper>(); });
  plat::GoOnRegardless("CreateSharedObjects: TextFileHelper", [&] { oTextFileHelper = std::make_unique<TextFileHelper>(); });
}

void mdlPubSelf::ReleaseSharedObjects() {
  oSystemHelper.reset();
  oFileSystem.reset();
  oUtilityHelper.reset();
  oWshShell.reset();
  oRegistryHelper.reset();
  oTextFileHelper.reset();
}

namespace {

constexpr const char* kOneClick = "One-click Clean/Repair";
constexpr const char* kDuplicates = "Duplicate Files";
constexpr const char* kCleaning = "Cleaning Method";
constexpr const char* kOther = "Other Options";

// One read: a read that cannot be made leaves the variable as it was.
void Read(std::string& variable, const char* section, const char* key) {
  plat::GoOnRegardless("Read", [&] {
    SystemHelper* sh = Mod().oSystemHelper.get();
    if (!sh) return;
    variable = sh->ReadIniValue(kSettingsFile, section, key);
  });
}

void Write(const char* section, const char* key, const std::string& value) {
  plat::GoOnRegardless("Write", [&] {
    if (SystemHelper* sh = Mod().oSystemHelper.get()) sh->WriteIniValue(kSettingsFile, section, key, value);
  });
}

constexpr const char* kDefaultOneClickFunctions =
    "|ietif|iec|ieh|iertu|ieafh|ieaph|ieif|werud|werh|wesh|weurah|weosh|weoem|Temporary Files|Memory Dumps|"
    "CHKDSK File Fragments|Windows System Logs|Invalid Shortcuts in User Folders|"
    "Uninstall Files for Windows Update|Windows Update Source Files|Menu Order Caches|Tray Notifications Cache|"
    "Windows Size and Location Caches|Old Prefetch data|Application Shells Issues|Fonts Issues|"
    "Application Paths Issues|Help Files Issues|Run at Startup Issues|Start Menu Ordering Issues|"
    "MUI Cache Issues|Uninstaller Issues|";

constexpr const char* kDefaultDupCommonTypes =
    "*.txt;*.pdf;*.doc;*.xls;*.ppt;*.avi;*.wmv;*.mp3;*.mpg;*.mpeg;*.mp4;*.rm;*.rmvb;*.mov;*.vob;*.flv;"
    "*.jpg;*.gif;*.bmp;*.zip;*.rar;*.7z;*.exe";

}  // namespace

void LoadSettings() {
  mdlPubSelf& m = Mod();
  Read(m.sOneClickFunctions, kOneClick, "Functions");
  Read(m.sDupCommonTypes, kDuplicates, "Common Types");
  Read(m.sDupSize, kDuplicates, "Size");
  Read(m.sDupModified, kDuplicates, "Modified");
  Read(m.sDupOnlyCommon, kDuplicates, "Only Common");
  Read(m.sDupLeastSize, kDuplicates, "Least Size");
  Read(m.sDupNeedLeast, kDuplicates, "Need Least");
  Read(m.sCleaningMethod, kCleaning, "Method");
  Read(m.sBackupFolder, kCleaning, "Backup Folder");
  Read(m.sInterfaceSize, kOther, "Interface Size");
  Read(m.sLastAccessedFileDays, kOther, "Last Accessed File");
  Read(m.sLastAccessedPrefetchDays, kOther, "Last Accessed Prefetch");
  Read(m.sExceptFolders, kOther, "Except Folders");
}

namespace {
std::string DefaultExceptFolders() {
  mdlPubSelf& m = Mod();
  // The four folders are asked for in this order; one that cannot be had is empty.
  std::string winTemp, userTemp, internetCache, cookies;
  plat::GoOnRegardless("DefaultExceptFolders: GetSystemTempFolder", [&] { if (m.oUtilityHelper) winTemp = m.oUtilityHelper->GetSystemTempFolder(); });
  plat::GoOnRegardless("DefaultExceptFolders: GetUserTempFolder", [&] { if (m.oSystemHelper) userTemp = m.oSystemHelper->GetUserTempFolder(); });
  plat::GoOnRegardless("DefaultExceptFolders: GetSpecialFolderPath", [&] { if (m.oSystemHelper) internetCache = m.oSystemHelper->GetSpecialFolderPath(plat::kFolderInternetCache); });
  plat::GoOnRegardless("DefaultExceptFolders: GetSpecialFolderPath", [&] { if (m.oSystemHelper) cookies = m.oSystemHelper->GetSpecialFolderPath(plat::kFolderCookies); });
  std::string s = "Recycle Bin/All Recycle Bins|";
  s += plat::GetEnv("WinDir");
  s += "/Windows System Folder|";
  s += winTemp;
  s += "/Windows Temporary Folder|";
  s += userTemp;
  s += "/User Temporary Folder|";
  s += internetCache;
  s += "/Internet Temporary Folder|";
  s += cookies;
  s += "/Cookies Folder";
  return s;
}
}  // namespace

void WriteDefaultSettings() {
  Write(kDuplicates, "Size", "Y");
  Write(kDuplicates, "Modified", "Y");
  Write(kDuplicates, "Only Common", "Y");
  Write(kDuplicates, "Least Size", "10");
  Write(kDuplicates, "Need Least", "Y");
  Write(kDuplicates, "Common Types", kDefaultDupCommonTypes);
  Write(kOneClick, "Functions", kDefaultOneClickFunctions);
  Write(kCleaning, "Method", "D");
  Write(kCleaning, "Backup Folder", kDefaultBackupFolder);
  Write(kOther, "Interface Size", "Small");
  Write(kOther, "Last Accessed File", "365");
  Write(kOther, "Last Accessed Prefetch", "30");
  // Built now, from the folders of this machine and user.
  plat::GoOnRegardless("WriteDefaultSettings: Write", [&] { Write(kOther, "Except Folders", DefaultExceptFolders()); });
}

namespace core {
bool SettingsNeverWritten() {
  const std::string& s = Mod().sDupCommonTypes;
  return s.find_first_not_of(' ') == std::string::npos;
}

}  // namespace core

}  // namespace kvo
