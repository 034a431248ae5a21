// Shell, window, utility and text-line services over the platform primitives.
#include "platform/HelperLib.h"

#include <cstring>
#include <map>

#include "platform/HelperText.h"

namespace kvo {

// ------------------------------------------------------------------ hives
namespace {
struct HiveNames {
  Hive hive;
  const char* name;
  const char* shortName;
};
constexpr HiveNames kHives[] = {
    {Hive::ClassesRoot, "HKEY_CLASSES_ROOT", "HKCR"},   {Hive::CurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {Hive::LocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"}, {Hive::Users, "HKEY_USERS", "HKU"},
    {Hive::CurrentConfig, "HKEY_CURRENT_CONFIG", "HKCC"},
};
}  // namespace

std::optional<Hive> HiveFromName(const std::string& name) {
  const std::string n(text::TrimBlanksAndTabs(name));
  for (const auto& h : kHives)
    if (EqualsNoCase(n, h.name) || EqualsNoCase(n, h.shortName)) return h.hive;
  return std::nullopt;
}

std::string HiveName(Hive hive) {
  for (const auto& h : kHives)
    if (h.hive == hive) return h.name;
  return {};
}

// ------------------------------------------------------------------ SystemHelper
void SystemHelper::SendWindowMessage(HWND_T window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  if (window != 0) plat::SendWindowMessage(window, msg, wParam, lParam);
}

void SystemHelper::PostWindowMessage(HWND_T window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  if (window != 0) plat::PostWindowMessage(window, msg, wParam, lParam);
}

void SystemHelper::OpenPath(const std::string& path, int showMode) {
  if (!path.empty()) plat::IgnoreResult(plat::ShellOpen(path, showMode));
}

void SystemHelper::RunTarget(const std::string& target, int showMode) {
  if (!target.empty()) plat::IgnoreResult(plat::ShellRun(target, showMode));
}

// An empty title would find some untitled window, and the caller may post it a close.
HWND_T SystemHelper::FindWindowByTitle(const std::string& title) {
  return title.empty() ? 0 : plat::FindTopWindow(title);
}

std::string SystemHelper::BrowseForFolder(HWND_T owner, const std::string& prompt) {
  return plat::BrowseForFolder(owner, prompt);
}

// 9966 is our own number for the folder that the redundant-DLL test compares with.
std::string SystemHelper::GetSpecialFolderPath(std::int16_t folder) {
  if (folder == 9966) return plat::SystemFolder();
  if (folder < 0) return {};
  return plat::SpecialFolder(folder);
}

std::string SystemHelper::QueryRecycleBins(int) {
  const auto info = plat::QueryRecycleBins();
  if (!info) return {};
  return std::to_string(info->items) + "|" + std::to_string(info->bytes);
}

std::string SystemHelper::GetUserTempFolder() { return plat::UserTempFolder(); }

bool SystemHelper::DeleteFileAtReboot(const std::string& path) {
  return !path.empty() && plat::DeleteAtReboot(path);
}

void SystemHelper::EmptyRecycleBins(HWND_T owner, int) { plat::IgnoreResult(plat::EmptyRecycleBins(owner)); }

// Like a delete: never a root, a relative path or one that climbs back up.
bool SystemHelper::RecyclePath(const std::string& path) {
  const std::string p = text::NormalizePath(path);
  return text::IsBelowRoot(p) && plat::RecyclePath(p);
}

void SystemHelper::ShowPropertiesDialog(HWND_T owner, const std::string& path) {
  if (!path.empty()) plat::IgnoreResult(plat::ShowProperties(owner, path));
}

// ------------------------------------------------------------------ colours
namespace {
struct ColourStore {
  std::map<HWND_T, std::uint32_t> trees;
  std::map<HWND_T, ListColours> lists;
  std::function<void(HWND_T)> hook;
};
ColourStore& Colours() {
  static ColourStore store;
  return store;
}
void NotifyColours(HWND_T window) {
  if (Colours().hook) Colours().hook(window);
}
}  // namespace

void SystemHelper::SetTreeBackColor(HWND_T tree, std::uint32_t colour) {
  if (tree == 0) return;
  Colours().trees[tree] = colour;
  NotifyColours(tree);
}

// Any non-zero switch turns the row colouring on; 0 turns it off and forgets the window.
void SystemHelper::SetListColors(HWND_T list, int onOff, std::uint32_t first, std::uint32_t second) {
  if (list == 0) return;
  if (onOff != 0) {
    Colours().lists[list] = ListColours{true, first, second};
  } else {
    Colours().lists.erase(list);
  }
  NotifyColours(list);
}

std::optional<std::uint32_t> TreeBackColourOf(HWND_T tree) {
  const auto it = Colours().trees.find(tree);
  if (it == Colours().trees.end()) return std::nullopt;
  return it->second;
}

std::optional<ListColours> ListColoursOf(HWND_T list) {
  const auto it = Colours().lists.find(list);
  if (it == Colours().lists.end()) return std::nullopt;
  return it->second;
}

void SetColourChangedHook(std::function<void(HWND_T)> hook) { Colours().hook = std::move(hook); }

// ------------------------------------------------------------------ UtilityHelper
bool UtilityHelper::IsInArray(const std::string& value, const std::vector<std::string>& array) {
  for (const auto& e : array)
    if (e == value) return true;
  return false;
}

// Files directly in the folder, hidden and system ones included; 0 when it cannot be listed.
std::int32_t UtilityHelper::CountFiles(const std::string& folder) {
  const std::string path = text::NormalizePath(folder);
  if (path.empty()) return 0;
  const auto entries = plat::ListDir(path);
  if (!entries) return 0;
  std::int32_t n = 0;
  for (const auto& e : *entries)
    if (!e.IsDir()) ++n;
  return n;
}

std::string UtilityHelper::GetSystemTempFolder() { return plat::SystemTempFolder(); }

// A shortcut is invalid only when its target is known and known to be absent:
// unreadable links, links without a file target, network targets, targets in folders
// that cannot be listed and targets on removable, optical, network or missing drives
// all count as valid.
bool UtilityHelper::ShortcutTargetExists(const std::string& shortcutPath) {
  const auto bytes = plat::ReadShortcutBytes(shortcutPath);
  if (!bytes) return true;
  const auto target = ShortcutTarget(*bytes);
  if (!target || target->empty()) return true;
  return ExistenceProbe().Of(*target, EntryKind::Either) != Existence::Absent;
}

// ------------------------------------------------------------------ TextFileHelper
namespace {
// Cuts a stream of bytes into lines as it arrives: CR LF, LF or CR ends a line (a
// CR LF split between two pieces is still one end). Each line goes to `line(text,
// end)` with its own line end; the piece after the last line end comes last, with
// an empty end, and may itself be empty.
class LineCutter {
  // The first CR or LF at or after pos (a plain loop: it runs over every byte).
  static std::size_t LineEnd(std::string_view s, std::size_t pos) {
    const char* const d = s.data();
    for (std::size_t i = pos, n = s.size(); i < n; ++i)
      if (d[i] == '\r' || d[i] == '\n') return i;
    return std::string_view::npos;
  }

 public:
  template <class Line>
  void Feed(std::string_view piece, Line&& line) {
    std::size_t pos = 0;
    if (pendingCr_ && !piece.empty()) {
      pendingCr_ = false;
      const bool crlf = piece[0] == '\n';
      line(std::string_view(carry_), crlf ? std::string_view("\r\n") : std::string_view("\r"));
      carry_.clear();
      if (crlf) pos = 1;
    }
    while (pos < piece.size()) {
      const std::size_t e = LineEnd(piece, pos);
      if (e == std::string_view::npos) {
        carry_.append(piece.substr(pos));
        return;
      }
      if (piece[e] == '\r' && e + 1 == piece.size()) {  // its LF may come with the next piece
        carry_.append(piece.substr(pos, e - pos));
        pendingCr_ = true;
        return;
      }
      const std::size_t endLen = (piece[e] == '\r' && piece[e + 1] == '\n') ? 2 : 1;
      if (carry_.empty()) {
        line(piece.substr(pos, e - pos), piece.substr(e, endLen));
      } else {
        carry_.append(piece.substr(pos, e - pos));
        line(std::string_view(carry_), piece.substr(e, endLen));
        carry_.clear();
      }
      pos = e + endLen;
    }
  }
  template <class Line>
  void Finish(Line&& line) {
    if (pendingCr_) {
      pendingCr_ = false;
      line(std::string_view(carry_), std::string_view("\r"));
      carry_.clear();
    }
    line(std::string_view(carry_), std::string_view());
    carry_.clear();
  }

 private:
  std::string carry_;
  bool pendingCr_ = false;
};
}  // namespace

void TextFileHelper::AppendLine(const std::string& file, const std::string& line) {
  if (file.empty()) return;
  plat::IgnoreResult(plat::AppendFileBytes(file, plat::Utf8ToAnsi(line) + "\r\n"));
}

// Missing and empty files have no lines; otherwise every line end starts one
// more line, so "a\r\nb\r\n" counts 3. Read as a stream: a file of any size counts.
std::int32_t TextFileHelper::CountLines(const std::string& file) {
  if (file.empty() || !plat::Stat(file)) return 0;
  std::int64_t ends = 0, bytes = 0;
  bool prevCr = false;  // the last byte of the previous piece
  const bool ok = plat::ReadFileChunks(file, [&](std::string_view piece) {
    if (piece.empty()) return true;
    bytes += static_cast<std::int64_t>(piece.size());
    // Every CR ends a line, and every LF that no CR stands before.
    const char* const begin = piece.data();
    const char* const end = begin + piece.size();
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', end - p))) != nullptr; ++p) ++ends;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr; ++p) {
      if (!(p == begin ? prevCr : p[-1] == '\r')) ++ends;
    }
    prevCr = piece.back() == '\r';
    return true;
  });
  if (!ok) return -1;
  if (bytes == 0) return 0;
  const std::int64_t n = ends + 1;
  return n > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(n);
}

// Lines are kept as bytes; only the compared field is converted, so lines that
// stay are written back unchanged with their own line ends. The file is read as a
// stream and written back only when a line went.
bool TextFileHelper::DeleteLinesByField(const std::string& file, const std::string& value,
                                        const std::string& separator, int fieldIndex) {
  if (fieldIndex < 0 || file.empty()) return false;
  std::string out;
  bool removed = false;
  // The field of a line, or nullopt when the line has too few.
  auto fieldOf = [&](std::string_view line) -> std::optional<std::string_view> {
    if (separator.empty()) return fieldIndex == 0 ? std::optional<std::string_view>(line) : std::nullopt;
    for (int k = 0; k < fieldIndex; ++k) {
      const std::size_t p = line.find(separator);
      if (p == std::string_view::npos) return std::nullopt;
      line.remove_prefix(p + separator.size());
    }
    return line.substr(0, line.find(separator));
  };
  // An ASCII separator has the same bytes in the code page: the field is found in the
  // line's own bytes and only it is converted (files of a million lines are common).
  const bool asciiSeparator = text::IsAscii(separator);
  auto take = [&](std::string_view line, std::string_view end) {
    if (line.empty() && end.empty()) return;  // the empty piece after a final line end (or an empty file)
    bool match = false;
    if (asciiSeparator) {
      const auto field = fieldOf(line);
      match = field && (text::IsAscii(*field) ? *field == value : plat::AnsiToUtf8(std::string(*field)) == value);
    } else {
      const std::string converted = plat::AnsiToUtf8(std::string(line));
      const auto field = fieldOf(converted);
      match = field && *field == value;
    }
    if (match) {
      removed = true;
      return;
    }
    out.append(line);
    out.append(end);
  };
  LineCutter cutter;
  if (!plat::ReadFileChunks(file, [&](std::string_view piece) {
        cutter.Feed(piece, take);
        return true;
      }))
    return false;
  cutter.Finish(take);
  return !removed || plat::WriteFileBytes(file, out);
}

}  // namespace kvo
