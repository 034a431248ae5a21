// Control surface of the portable platform, used by native tests and benchmarks.
// The portable platform is a real implementation: drive letters map onto folders
// of the host, names are matched without regard to case, the registry lives in
// memory and loads/saves .reg text.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kvo::plat::posix {

// Resets everything below: drives, registry, environment, special folders,
// the call log, the fake windows and event logs, the recycle bin.
// Creates a fresh temporary root with drive C: mapped to <root>/C and the
// usual Windows folders (C:\WINDOWS, C:\WINDOWS\system32, C:\WINDOWS\Temp,
// the user's profile folders, the program folder C:\Program Files\Klarvo).
// The user is "tester" with the profile C:\Documents and Settings\tester (its Local
// Settings\Temp is %TEMP%), beside ...\All Users; every special folder it sets exists.
// Returns the host path of the root. Tests call it in SetUp.
std::string ResetEnvironment();

// Host path of a Windows path ("C:\\a\\b" -> "<root>/C/a/b"); "" when no drive maps it.
std::string HostPath(const std::string& windowsPath);

// Maps a drive letter onto a host folder (created when missing).
void MapDrive(char letter, const std::string& hostFolder, DriveType type = DriveType::Fixed,
              bool ready = true, const std::string& volumeName = "");

void SetEnv(const std::string& name, const std::string& value);
void SetSpecialFolder(int csidl, const std::string& windowsPath);
void SetProgramFolder(const std::string& windowsPath);

// Registry: .reg text ("REGEDIT4" or "Windows Registry Editor Version 5.00").
bool LoadRegText(const std::string& regText);
std::string SaveRegText();  // "Windows Registry Editor Version 5.00" form, whole registry
void ClearRegistry();
// From now on the key and everything below it cannot be changed or deleted, as for a
// user without the right to (ClearRegistry lifts it).
void LockRegistryKey(Hive hive, const std::string& key);

// Every shell/window call the program makes is recorded here, one line each,
// e.g. "ShellOpen|C:\\x\\a.txt|3", "ShellRun|regedit.exe|3", "StartHidden|ntsd ...",
// "ShowProperties|C:\\x", "PostWindowMessage|<hwnd>|16|0|0", "DeleteAtReboot|C:\\x",
// "EmptyRecycleBins", "Recycle|C:\\x", "EventLogClear|System", "LockWindowUpdate|<hwnd>".
// Also: "SendWindowMessage|<hwnd>|msg|wParam|lParam", "ReleaseCapture",
// "BrowseForFolder|<prompt>", "HttpGet|<url>|<time-out seconds>". Handles and numbers are decimal;
// paths are logged as the caller gave them.
const std::vector<std::string>& CallLog();
void ClearCallLog();

// Fake top-level windows for FindTopWindow / PostWindowMessage (handle > 1).
std::uintptr_t AddWindow(const std::string& title);
bool WindowExists(std::uintptr_t window);  // a posted close (16) removes it

void SetEventLog(const std::string& name, std::uint32_t records);
void SetBrowseForFolderAnswer(const std::string& path);
void SetHttpResponse(const std::string& url, int status, const std::string& body);  // status 0: time-out
void SetAnotherInstanceRunning(bool running);
// Whether the program is a 32-bit one on 64-bit Windows (SystemFolderRedirected), which
// sees the real system folder only as "Sysnative"; so it is after a reset.
void SetSystemFolderRedirected(bool redirected);
// Refuses the listing of an existing folder, as Windows does for a folder the user
// may not read: ListDir of it fails, and so does Stat of anything inside it.
void DenyListing(const std::string& windowsFolder);
// Whether the drive's volume keeps last-access times (VolumeAccessTimes); every drive
// does after a reset.
void SetAccessTimesKept(char letter, bool kept);
// Fixed clock for tests (0 = real clock).
void SetNow(FileTime now);
// Items recycled so far (Windows paths as given) and their bytes.
std::vector<std::string> RecycledItems();
// From now on QueryRecycleBins answers `answer` whatever the bins hold (nullopt:
// the bins cannot be asked), for sizes and failures no test can recycle.
void FixRecycleBinsAnswer(std::optional<RecycleInfo> answer);
// Paths handed to DeleteAtReboot so far (nothing is deleted).
std::vector<std::string> PendingRebootDeletes();

// Notes on the portable file system:
//  - Hidden, system and archive bits (and read-only on folders) live in a table in
//    memory keyed by host path; read-only on files is the host's write permission.
//    A file without attributes set reports archive, as a newly written file does.
//  - Host symbolic links are reparse points (folder links also carry the folder bit).
//  - ListDir returns names in upper-cased name order, as NTFS does. Host names that
//    Windows cannot hold (holding "\", or only dots and blanks) are left out.
//  - Created times set by SetTimes are kept in memory; otherwise the host's birth time.
//  - The recycle area is <root>/.recycle, outside every drive.
// Registry: HKEY_CLASSES_ROOT is the merged view of HKEY_CURRENT_USER\Software\Classes
// over HKEY_LOCAL_MACHINE\SOFTWARE\Classes: reads take the user's key when there is
// one, subkey lists join both, writes and deletes go to the user's key when it exists
// and to the machine's otherwise (SaveRegText writes both hives, not the view). LoadRegText returns false when the header is missing or any line
// is malformed; well-formed lines are applied regardless.

}  // namespace kvo::plat::posix
