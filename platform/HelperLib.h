// The program's helper services: shell, window, settings-file, text-file and
// registry work, plus the file-system and special-folder objects. Written once,
// in portable code, over the narrow primitives of Platform.h.
//
// Failure rule: nothing throws. An operation that fails returns the empty text,
// 0, false or an empty object, which every caller treats as "not met".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace kvo {

namespace ui {
class Form;
}

using plat::Hive;
using HWND_T = std::uintptr_t;

// Registry hive names as they travel in texts, and their handles.
std::optional<Hive> HiveFromName(const std::string& name);
std::string HiveName(Hive hive);

// Our own wildcard matcher: "*" any run, "?" exactly one character, case-insensitive,
// on the long name only (never an 8.3 alias). Kept Windows habits: a pattern ending
// in ".*" also takes its stem without a dot ("*.*" takes every name), and one ending
// in a plain "." takes only names without a dot ("*." = no extension).
bool WildcardMatch(const std::string& pattern, const std::string& name);
// ";"-joined list; true when any piece matches. Empty pieces match nothing.
bool WildcardMatchAny(const std::string& patternList, const std::string& name);
// A ";"-joined list read once, for matching many names by the same rule as
// WildcardMatchAny (the folder walks match every file they list).
class WildcardList {
 public:
  explicit WildcardList(const std::string& patternList);
  bool Matches(const std::string& name) const;

 private:
  std::vector<std::string> ascii_;     // folded, when every piece is ASCII
  std::vector<std::u32string> wide_;   // folded code points of every piece
  bool allAscii_ = true;
};

// The entry for a path, for existence tests. A 32-bit program on 64-bit Windows is
// shown the 32-bit system folder under the system folder's name, and the real one
// answers only to "Sysnative" beside it: a file that only the real folder holds is
// found there too, so that it never looks absent (a 64-bit program sees the real folder
// and needs no look-through). FileSystem's FileExists and
// FolderExists and ShortcutTargetExists test through it.
// The entry comes without its name.
std::optional<plat::DirEntry> StatForExistence(const std::string& path);

// What the program can tell of a path from here. Only Absent is ever a finding:
// Unknown is every case it cannot judge (a drive that is not there, not ready,
// removable or remote; a network, relative, root-relative or drive-relative path;
// access denied, a sharing violation or any answer but "not found"; a folder on the
// way whose listing is refused).
enum class Existence { Present, Absent, Unknown };
enum class EntryKind { File, Folder, Either };

// "\\?\C:\..." and "\??\C:\..." read as "C:\..."; any other text is returned as it is.
std::string WithoutLongPrefix(const std::string& path);

// Existence tests that keep what they learn of drives and folders, for one walk
// (a scan function's run, one repair). Looks through to the native system folder as
// StatForExistence does.
class ExistenceProbe {
 public:
  Existence Of(const std::string& path, EntryKind kind = EntryKind::File);

 private:
  int DriveState(char letter);
  bool AbsenceIsKnown(const std::string& normalised);

  std::array<std::int8_t, 26> drives_{};  // 0 not asked yet, else DriveState's answer
  // Folded folder path -> whether what is below it can be told absent (nullopt: go up).
  std::unordered_map<std::string, std::optional<bool>> folders_;
};

// Case-insensitive comparison as the file system does it (ASCII + UTF-8 aware fold).
std::string FoldCase(const std::string& s);
bool EqualsNoCase(const std::string& a, const std::string& b);

// ------------------------------------------------------------------------------
class SystemHelper {
 public:
  void SendWindowMessage(HWND_T window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
  void PostWindowMessage(HWND_T window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
  void OpenPath(const std::string& path, int showMode);
  void RunTarget(const std::string& target, int showMode);
  std::string ReadIniValue(const std::string& file, const std::string& section, const std::string& key);
  void WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value);
  HWND_T FindWindowByTitle(const std::string& title);  // 0 for the empty title
  std::string BrowseForFolder(HWND_T owner, const std::string& prompt);
  std::string GetSpecialFolderPath(std::int16_t folder);  // plat::kFolder...; 9966 = system folder
  std::string QueryRecycleBins(int reserved);              // "items|bytes"; "" when unknown
  std::string GetUserTempFolder();
  bool DeleteFileAtReboot(const std::string& path);  // false when it could not be recorded
  // Recorded for the toolkit (TreeBackColourOf / ListColoursOf below).
  void SetTreeBackColor(HWND_T tree, std::uint32_t colour);
  void EmptyRecycleBins(HWND_T owner, int reserved);
  void SetListColors(HWND_T list, int onOff, std::uint32_t first, std::uint32_t second);
  // Never a root, a relative path or one that climbs back up; false when refused or failed.
  bool RecyclePath(const std::string& path);
  void ShowPropertiesDialog(HWND_T owner, const std::string& path);
};

class UtilityHelper {
 public:
  // Control texts: section = the form's name; keys (compared without regard to
  // case): "name" a control, "name(i)" the control of an indexed group with Index i,
  // "name.Column(i)" a list's column header counted from 1, "Caption" the form's
  // caption. The value becomes the control's Caption (a text box's Text). Keys the
  // file lacks leave the default; column changes are signalled as Prop::Caption.
  void LoadFormTexts(ui::Form& form, const std::string& tipsPath);
  // Menu captions: section = the form's name, key = a menu item's name at any depth.
  void LoadMenuTexts(ui::Form& form, const std::string& menusPath);
  bool IsInArray(const std::string& value, const std::vector<std::string>& array);
  std::int32_t CountFiles(const std::string& folder);  // files directly in the folder
  // False only when the stored target is known, on a ready fixed (or RAM) drive,
  // and absent. An unreadable or unparsable link, a network (UNC) target, a target
  // in a folder that cannot be listed, a target on a removable, optical, network or
  // missing drive, an installer link: true.
  bool ShortcutTargetExists(const std::string& shortcutPath);
  std::string GetSystemTempFolder();
};

class TextFileHelper {
 public:
  // Files are 8-bit text in the system code page; lines end in CR LF (LF or CR are read too).
  void AppendLine(const std::string& file, const std::string& line);  // line + CR LF; creates the file
  // The piece after a final line end counts: "a\r\nb\r\n" is 3 lines; a missing or
  // empty file has 0, a file that cannot be read -1. Files of any size are read as a stream.
  std::int32_t CountLines(const std::string& file);
  // Removes the lines whose field (0-based, split at separator) equals value exactly;
  // the other lines keep their order, bytes and line ends. False when the file cannot
  // be read (a missing one included) or written back; true when nothing matched.
  bool DeleteLinesByField(const std::string& file, const std::string& value, const std::string& separator,
                          int fieldIndex);
};

class RegistryHelper {
 public:
  std::string ReadValue(Hive hive, const std::string& key, const std::string& name,
                        const std::string& reserved = "");
  // Type 1 writes a REG_SZ (2 a REG_EXPAND_SZ); other types are refused.
  bool WriteValue(int type, Hive hive, const std::string& key, const std::string& name, const std::string& data);
  std::string EnumSubKeys(Hive hive, const std::string& key);     // "*SK*"-joined
  std::string EnumValues(Hive hive, const std::string& key);      // name "*NDS*" data, "*IS*"-joined
  void DeleteKey(Hive hive, const std::string& key);  // never the whole hive (empty key)
  bool DeleteValue(Hive hive, const std::string& key, const std::string& name);
  std::int16_t CountValues(Hive hive, const std::string& key);
  std::string EnumValueNames(Hive hive, const std::string& key);  // "*IS*"-joined

  // The text form of a value's data: strings up to the first NUL (multi-strings
  // joined by blanks), DWORD/QWORD in unsigned decimal, everything else as
  // lower-case hex pairs separated by blanks ("01 ab ff").
  static std::string DataAsText(const plat::RegValue& v);
};

// ------------------------------------------------------------------------------
// In place of the scripting file-system object. Paths given to it may use "/" or a
// trailing "\" ("C:" is "C:\"). Walks never follow junctions or symbolic links, and
// take a listed name only when it names a child (text::ChildPath). A path handed in
// is resolved as Windows resolves it: a link in its middle leads on to what it names
// (several old profile folders of Windows are junctions, and paths from the registry
// run through them), while the object its last part names is acted on as itself: a
// link there is deleted, moved or recycled as a link, never through to its target.
struct FsFile {
  std::string Name;
  std::string Path;
  std::uint64_t Size = 0;
  plat::FileTime DateLastAccessed = 0;
  plat::FileTime DateLastModified = 0;
  plat::FileTime DateCreated = 0;
  std::uint32_t Attributes = 0;
};

struct FsFolder {
  std::string Name;
  std::string Path;  // as the file system stores it; no trailing "\" except at a drive root
  std::uint32_t Attributes = 0;
  std::vector<FsFile> Files;           // listing order
  std::vector<std::string> SubFolders; // full paths, listing order; reparse points left out
  bool IsReparse = false;
};

struct FsDrive {
  std::string Path;  // "C:"
  std::string DriveLetter;
  int DriveType = 0;  // 0 unknown, 1 removable, 2 fixed, 3 network, 4 CD-ROM, 5 RAM disk
  bool IsReady = false;
  std::string VolumeName;
};

class FileSystem {
 public:
  bool FileExists(const std::string& path);
  bool FolderExists(const std::string& path);
  std::optional<FsFolder> GetFolder(const std::string& path);
  std::optional<FsFile> GetFile(const std::string& path);
  // Total bytes of every file below the folder (reparse points not followed;
  // subfolders that cannot be listed add nothing). nullopt when the folder cannot be listed.
  std::optional<std::uint64_t> FolderSize(const std::string& path);
  std::vector<FsDrive> Drives();
  bool DeleteFile(const std::string& path, bool force = true);
  // Deletes the folder with its contents; never descends into or deletes through
  // a junction or symbolic link (a link inside is removed as a link only). Refuses
  // a root, a relative path and one with a part of only dots and blanks ("..");
  // MoveFolder and SystemHelper::RecyclePath refuse them too. True when the folder
  // is gone afterwards.
  // File work takes no wildcards; moves never overwrite; a destination ending in
  // "\" is the folder to move into. CreateFolder makes one level.
  bool DeleteFolder(const std::string& path, bool force = true);
  bool MoveFile(const std::string& from, const std::string& to);
  bool MoveFolder(const std::string& from, const std::string& to);
  bool CreateFolder(const std::string& path);
  bool CreateTextFile(const std::string& path, bool overwrite = false);  // empty file
  bool SetAttributes(const std::string& path, std::uint32_t attributes);
  std::string GetParentFolderName(const std::string& path);
  std::string GetFileName(const std::string& path);
  std::string BuildPath(const std::string& folder, const std::string& name);
};

// In place of the scripting shell object: only its SpecialFolders collection.
class WshShell {
 public:
  // "Recent", "Fonts", "AllUsersPrograms", "Programs", "Desktop", "StartMenu",
  // "AllUsersDesktop", "AllUsersStartMenu", "AppData".
  std::string SpecialFolders(const std::string& name);
  // 0 all users' Desktop, 1 all users' Start Menu, 5 Application Data,
  // 10 the user's Desktop, 11 the user's Start Menu.
  std::string SpecialFolders(int index);
};

// "%NAME%" references replaced by the environment's values; nullopt when one names
// a variable that is not set ("%%" included), so a caller can tell that the text
// cannot be judged. A lone "%" is kept as it is.
std::optional<std::string> ExpandEnvironment(const std::string& s);

// Parses a shell-link file and gives the target path it stores (local path,
// environment variables expanded); nullopt when the link cannot be read.
std::optional<std::string> ShortcutTarget(const std::string& bytes);

// Section/key/value text: the portable format shared by kvo.dll, tips.dll and menus.dll.
// "[Section]" and "key=value" lines; names trimmed and compared without regard to
// case; the value is everything after the first "=" (untrimmed). Missing file,
// section or key reads "". A write replaces the key in place, else adds it to its
// section, else adds the section; CR and LF are dropped from a value (a value can
// never forge lines); names that cannot be stored (empty, "=" in a key or "[" at
// its start, "]" in a section, line breaks) are refused. Keys before any section are ignored.
// SystemHelper's file versions read and write the system code page.
std::string IniRead(const std::string& text, const std::string& section, const std::string& key);
std::string IniWrite(const std::string& text, const std::string& section, const std::string& key,
                     const std::string& value);
// Every key and value of a section in file order (a key given twice: the first).
std::vector<std::pair<std::string, std::string>> IniSectionEntries(const std::string& text,
                                                                   const std::string& section);

// Colours that SystemHelper::SetTreeBackColor / SetListColors record for a native
// tree or list window. The Windows peers read them when they paint; the hook
// (one, set by the toolkit) is called after a change so the window can repaint.
struct ListColours {
  bool on = false;
  std::uint32_t first = 0;   // odd rows (1st, 3rd, ...)
  std::uint32_t second = 0;  // even rows
};
std::optional<std::uint32_t> TreeBackColourOf(HWND_T tree);
std::optional<ListColours> ListColoursOf(HWND_T list);
void SetColourChangedHook(std::function<void(HWND_T window)> hook);

}  // namespace kvo
