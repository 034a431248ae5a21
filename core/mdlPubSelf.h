// Module state shared by every window and procedure: the settings variables,
// the helper objects, the progress step and the cancel flag.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/HelperLib.h"

namespace kvo {

// Fixed data area (never taken from the settings).
inline constexpr const char* kDataRoot = "C:\\ORVEDataPath";
inline constexpr const char* kDataFolder = "C:\\ORVEDataPath\\KVO";
inline constexpr const char* kSettingsFile = "C:\\ORVEDataPath\\KVO\\kvo.dll";
inline constexpr const char* kDefaultBackupFolder = "C:\\KVOBak";

struct mdlPubSelf {
  // Settings variables: only LoadSettings writes them.
  std::string sOneClickFunctions;
  std::string sDupCommonTypes;
  std::string sDupSize;
  std::string sDupModified;
  std::string sDupOnlyCommon;
  std::string sDupLeastSize;
  std::string sDupNeedLeast;
  std::string sCleaningMethod;
  std::string sBackupFolder;
  std::string sInterfaceSize;
  std::string sLastAccessedFileDays;
  std::string sLastAccessedPrefetchDays;
  std::string sExceptFolders;

  // Shared helper objects, created at start-up and released at shut-down.
  std::unique_ptr<FileSystem> oFileSystem;
  std::unique_ptr<WshShell> oWshShell;
  std::unique_ptr<SystemHelper> oSystemHelper;
  std::unique_ptr<UtilityHelper> oUtilityHelper;
  std::unique_ptr<RegistryHelper> oRegistryHelper;
  std::unique_ptr<TextFileHelper> oTextFileHelper;

  std::int16_t iProgressStep = 0;
  bool bCancel = false;

  // Junk-file types (rows and their packed pattern lists).
  std::vector<std::string> sJunkTypes;
  std::vector<std::string> sJunkPatterns;

  void CreateSharedObjects();
  void ReleaseSharedObjects();
};

// The one module instance.
mdlPubSelf& Mod();

void LoadSettings();
void WriteDefaultSettings();
std::string GetText(const std::string& key);
void CreateDataFolders();

}  // namespace kvo
