// The narrow operating-system primitives. This is the only surface that differs
// between the Windows build (platform/win32) and the portable build used by the
// native tests and benchmarks (platform/posix). Everything above it is written once.
//
// Conventions:
//  - Paths are Windows paths in UTF-8 ("C:\\dir\\file.txt"), drive letter first.
//  - Nothing here throws. Failure is reported in the result: false, std::nullopt,
//    or an empty value where the caller treats "nothing" and "failed" alike. The
//    results of fallible calls are [[nodiscard]]: a caller that goes on whatever
//    the outcome says so with IgnoreResult (below).
//  - Names are compared without regard to case (as Windows does) by the file
//    system and the registry of both implementations.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvo::plat {

// For the few places that go on whatever a call reports (a walk's best-effort
// delete, judged afterwards by looking), so dropping a result is always visible.
template <class T>
inline void IgnoreResult(T&&) {}

// ---------------------------------------------------------------- time
// File times and clock readings: 100-ns intervals since 1601-01-01 UTC (FILETIME).
using FileTime = std::int64_t;
FileTime Now();
// Local-time calendar day number of a FileTime (days since 1601-01-01 in local
// time), for "day boundaries crossed" arithmetic.
std::int64_t LocalDayNumber(FileTime t);
// Monotonic milliseconds, for elapsed-time figures.
std::int64_t TickMs();

// ---------------------------------------------------------------- files
enum Attr : std::uint32_t {
  kAttrReadOnly = 0x1,
  kAttrHidden = 0x2,
  kAttrSystem = 0x4,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
  kAttrReparsePoint = 0x400,
};

// Which file a path names: two paths name the same file (a drive letter substituted
// onto a folder, a volume mounted twice, a hard link) exactly when both parts are
// equal. A link is identified itself, never its target. nullopt when unreadable.
struct FileId {
  std::uint64_t volume = 0;  // volume serial number
  std::uint64_t index = 0;   // file index on that volume
  bool operator==(const FileId&) const = default;
};

struct DirEntry {
  std::string name;        // long name, no folder
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;  // 0 for folders
  FileTime created = 0;
  FileTime modified = 0;
  FileTime accessed = 0;
  std::optional<FileId> id;  // given by ListDirIdentified only
  bool IsDir() const { return (attributes & kAttrDirectory) != 0; }
  bool IsReparse() const { return (attributes & kAttrReparsePoint) != 0; }
};

// Entries of one folder (files and folders, hidden and system included,
// "." and ".." left out), in the order the file system gives them.
// nullopt when the folder cannot be listed.
[[nodiscard]] std::optional<std::vector<DirEntry>> ListDir(const std::string& folder);
// The same listing with every entry's identity, as FileIdentity would give it, read
// with the listing instead of by opening each entry. An entry whose identity the
// listing cannot give has none.
[[nodiscard]] std::optional<std::vector<DirEntry>> ListDirIdentified(const std::string& folder);
// The entry for one path (its name is the long name as stored). nullopt when absent.
[[nodiscard]] std::optional<DirEntry> Stat(const std::string& path);
// The same entry without its name, read without looking the name up in its folder:
// cheaper where only existence, size, times or attributes are wanted.
[[nodiscard]] std::optional<DirEntry> StatUnnamed(const std::string& path);
// StatUnnamed that also says why nothing was found: `notFound` is set only when the
// system answered that the file, or a folder on its path, does not exist. Access
// denied, a sharing violation, a device that is not ready or a name it refuses
// leave it false: the path may well name something.
[[nodiscard]] std::optional<DirEntry> StatProbe(const std::string& path, bool& notFound);
// Whether the folder's entries may be listed, without reading them.
[[nodiscard]] bool CanListDir(const std::string& folder);
// Exact-case path as the file system stores it (for a folder object's Path).
[[nodiscard]] std::optional<std::string> CanonicalPath(const std::string& path);

[[nodiscard]] std::optional<FileId> FileIdentity(const std::string& path);

// Whether the volume that holds a path keeps each file's last-access time of the day.
// Not where the system is set not to update access times (NTFS's last-access setting),
// where the file system keeps a date only (FAT), or where the volume cannot be asked.
struct AccessTimeKeeping {
  bool kept = false;
  std::string volume;  // as the user knows it: "C:", or the folder a volume is mounted on
};
[[nodiscard]] AccessTimeKeeping VolumeAccessTimes(const std::string& path);

[[nodiscard]] bool CreateDir(const std::string& path);          // one level
[[nodiscard]] bool RemoveEmptyDir(const std::string& path);     // fails when not empty
[[nodiscard]] bool DeleteFileForced(const std::string& path);   // clears read-only first
[[nodiscard]] bool MovePath(const std::string& from, const std::string& to);  // no overwrite
// Puts the file `from` in the place of the file `to` in one step (no moment without
// either), `to`'s attributes kept when it existed. Refuses folders, links and a
// read-only `to`.
[[nodiscard]] bool MoveFileReplacing(const std::string& from, const std::string& to);
[[nodiscard]] bool SetAttributes(const std::string& path, std::uint32_t attributes);
// Times: 0 leaves a time unchanged.
[[nodiscard]] bool SetTimes(const std::string& path, FileTime created, FileTime accessed, FileTime modified);
// Whole-file reads and writes (bytes). A read leaves the last-access time as it was.
// nullopt when the file is larger than maxBytes.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes = 64u << 20);
// The whole file in order, a piece at a time (a file of any size, never held whole);
// `take` returns false to stop early. false when the file cannot be opened or a read
// fails. Leaves the last-access time as it was, as ReadFileBytes does.
using ChunkSink = std::function<bool(std::string_view piece)>;
[[nodiscard]] bool ReadFileChunks(const std::string& path, const ChunkSink& take);
[[nodiscard]] bool WriteFileBytes(const std::string& path, const std::string& bytes);  // create or truncate
[[nodiscard]] bool AppendFileBytes(const std::string& path, const std::string& bytes); // create when missing

[[nodiscard]] bool RecyclePath(const std::string& path);
[[nodiscard]] bool DeleteAtReboot(const std::string& path);

struct RecycleInfo {
  std::int64_t items = 0;
  std::int64_t bytes = 0;
};
[[nodiscard]] std::optional<RecycleInfo> QueryRecycleBins();
[[nodiscard]] bool EmptyRecycleBins(std::uintptr_t ownerWindow);

enum class DriveType { Unknown = 0, Removable = 1, Fixed = 2, Network = 3, CdRom = 4, RamDisk = 5 };
struct DriveInfo {
  std::string path;        // "C:"
  DriveType type = DriveType::Unknown;
  bool ready = false;
  std::string volumeName;  // "System"
};
std::vector<DriveInfo> Drives();
// One drive ('C'), without asking the others; nullopt when there is no such drive.
// Only fixed and RAM disks are asked whether they are ready (the others say not ready).
[[nodiscard]] std::optional<DriveInfo> DriveOf(char letter);

// ---------------------------------------------------------------- registry
enum class Hive : std::uint32_t {
  ClassesRoot = 0x80000000u,
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
  Users = 0x80000003u,
  CurrentConfig = 0x80000005u,
};

enum RegType : std::uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegDwordBigEndian = 5,
  kRegLink = 6,
  kRegMultiSz = 7,
  kRegQword = 11,
};

struct RegValue {
  std::string name;         // UTF-8; "" is the default value
  std::uint32_t type = 0;
  std::string data;         // raw bytes as stored (strings as UTF-16LE, as Windows stores them)
};

// nullopt when the key cannot be opened.
[[nodiscard]] std::optional<std::vector<std::string>> RegEnumKeys(Hive hive, const std::string& key);
[[nodiscard]] std::optional<std::vector<RegValue>> RegEnumValues(Hive hive, const std::string& key);
[[nodiscard]] std::optional<RegValue> RegReadValue(Hive hive, const std::string& key, const std::string& name);
[[nodiscard]] bool RegKeyExists(Hive hive, const std::string& key);
[[nodiscard]] bool RegCreateKey(Hive hive, const std::string& key);  // with missing parents
[[nodiscard]] bool RegWriteValue(Hive hive, const std::string& key, const RegValue& value);  // creates the key
[[nodiscard]] bool RegDeleteTree(Hive hive, const std::string& key);  // the key and all below it
[[nodiscard]] bool RegDeleteValue(Hive hive, const std::string& key, const std::string& name);

// ---------------------------------------------------------------- shell
std::string GetEnv(const std::string& name);  // "" when unset
// The system's special-folder numbers (CSIDL) the program asks for.
inline constexpr int kFolderInternetCache = 32;
inline constexpr int kFolderCookies = 33;
inline constexpr int kFolderHistory = 34;
std::string SpecialFolder(int csidl);
std::string UserTempFolder();     // the user's %TEMP%, no trailing "\"
std::string SystemTempFolder();   // %WinDir%\Temp, no trailing "\"
std::string WindowsFolder();
std::string SystemFolder();
// True for a 32-bit program on 64-bit Windows: it is shown the 32-bit system folder under
// SystemFolder()'s name, and the real one only as "Sysnative" beside it.
bool SystemFolderRedirected();
std::string ProgramFolder();      // the folder of the running program, no trailing "\"

// How the shell shows the window of what it opens or runs.
inline constexpr int kShowMaximized = 3;
// Opens or runs through the shell, does not wait. false when the shell refused.
[[nodiscard]] bool ShellOpen(const std::string& target, int showMode);
[[nodiscard]] bool ShellRun(const std::string& commandLine, int showMode);  // program + arguments, or a document/URL
[[nodiscard]] bool StartHidden(const std::string& commandLine);             // hidden window, no wait
[[nodiscard]] bool ShowProperties(std::uintptr_t owner, const std::string& path);
std::string BrowseForFolder(std::uintptr_t owner, const std::string& prompt);  // "" on cancel

// Reads a shell link (.lnk) file's bytes without touching its last-access time.
// (The link format itself is parsed in portable code.)
[[nodiscard]] std::optional<std::string> ReadShortcutBytes(const std::string& path);

// ---------------------------------------------------------------- windows
// Window message numbers the program posts.
inline constexpr std::uint32_t kMessageClose = 16;
[[nodiscard]] std::uintptr_t FindTopWindow(const std::string& title);  // 0 when none
void SendWindowMessage(std::uintptr_t window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
void PostWindowMessage(std::uintptr_t window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
[[nodiscard]] bool LockWindowUpdate(std::uintptr_t window);
void ReleaseCapture();

// ---------------------------------------------------------------- event logs
[[nodiscard]] std::optional<std::uint32_t> EventLogCount(const std::string& logName);
[[nodiscard]] bool EventLogClear(const std::string& logName);

// ---------------------------------------------------------------- network
// HTTP GET; the body on status 200, nullopt on any failure, other status or time-out.
[[nodiscard]] std::optional<std::string> HttpGet(const std::string& url, int timeoutSeconds);

// ---------------------------------------------------------------- text
// 8-bit text in the system code page <-> UTF-8 (files the program treats as 8-bit text).
std::string AnsiToUtf8(const std::string& s);
std::string Utf8ToAnsi(const std::string& s);

// ---------------------------------------------------------------- single instance
// True when another instance already holds the program's instance token.
[[nodiscard]] bool AnotherInstanceRunning();

}  // namespace kvo::plat
