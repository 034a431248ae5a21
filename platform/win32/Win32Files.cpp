// Files, folders, the Recycle Bin and drives over the Win32 W functions.
#include "platform/win32/Win32.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>


namespace kvo::plat {
using namespace win32;

namespace {

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }

// "C:\" and "C:" are drive roots; a bare root keeps its separator.
bool IsDriveRoot(const std::wstring& p) {
  return (p.size() == 2 || (p.size() == 3 && IsSep(p[2]))) && p[1] == L':';
}

// Trailing separators would make FindFirstFile fail; a drive root keeps "C:\".
std::wstring TrimPath(const std::string& path) {
  std::wstring w = Widen(path);
  while (w.size() > 1 && IsSep(w.back()) && !IsDriveRoot(w)) w.pop_back();
  if (w.size() == 2 && w[1] == L':') w += L'\\';
  return w;
}

// What a find record and an attribute record share (their fields are named alike).
template <class Record>
DirEntry FromRecord(const Record& d) {
  DirEntry e;
  e.attributes = d.dwFileAttributes;
  e.size = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
               ? 0
               : (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
  e.created = ToFileTime(d.ftCreationTime);
  e.modified = ToFileTime(d.ftLastWriteTime);
  e.accessed = ToFileTime(d.ftLastAccessTime);
  return e;
}

DirEntry FromFindData(const WIN32_FIND_DATAW& d) {
  DirEntry e = FromRecord(d);
  e.name = Narrow(d.cFileName);
  return e;
}

HANDLE FindFirst(const std::wstring& pattern, WIN32_FIND_DATAW* data) {
  return ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, data, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
}

// Opens a file for reading with last-access updates switched off on the handle,
// so that a scan reading shortcuts does not make them look recently used, and hands
// it to `take` in order, a piece at a time. Files over maxBytes are refused unread.
bool ReadUntouchedChunks(const std::string& path, std::uint64_t maxBytes, const ChunkSink& take) {
  if (HasWildcardOrNul(path)) return false;
  std::wstring w = Widen(path);
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  Handle h(::CreateFileW(w.c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  bool canKeepAccess = static_cast<bool>(h);
  if (!h) {
    // No right to write attributes (a protected file): read it anyway.
    h = Handle(::CreateFileW(w.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h) return false;
  }
  FILETIME before{};
  bool haveBefore = ::GetFileTime(h.get(), nullptr, &before, nullptr) != 0;
  if (canKeepAccess) {
    FILETIME keep{0xFFFFFFFFu, 0xFFFFFFFFu};
    ::SetFileTime(h.get(), nullptr, &keep, nullptr);
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(h.get(), &size) || size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > maxBytes)
    return false;
  std::string buf(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(size.QuadPart), 1u << 20)),
                  '\0');
  bool ok = true;
  while (!buf.empty()) {
    DWORD read = 0;
    if (!::ReadFile(h.get(), buf.data(), static_cast<DWORD>(buf.size()), &read, nullptr)) {
      ok = false;
      break;
    }
    if (read == 0) break;  // the end (or the file shrank while we read it)
    if (!take(std::string_view(buf.data(), read))) break;
  }
  if (canKeepAccess && haveBefore) {
    // Wine (and some file systems) ignore the "no update" request: put the old time back.
    FILETIME after{};
    if (::GetFileTime(h.get(), nullptr, &after, nullptr) && CompareFileTime(&after, &before) != 0)
      ::SetFileTime(h.get(), nullptr, &before, nullptr);
  }
  return ok;
}

std::optional<std::string> ReadUntouched(const std::string& path, std::size_t maxBytes) {
  std::string out;
  const bool ok = ReadUntouchedChunks(path, maxBytes, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  if (!ok) return std::nullopt;
  return out;
}

bool WriteAll(HANDLE h, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(h, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

std::optional<std::vector<DirEntry>> ListDir(const std::string& folder) {
  if (folder.empty() || HasWildcardOrNul(folder)) return std::nullopt;
  std::wstring w = TrimPath(folder);
  if (!IsSep(w.back())) w += L'\\';
  WIN32_FIND_DATAW d;
  FindHandle f(FindFirst(w + L"*", &d));
  if (!f) {
    // An empty drive root has no "." entry: empty, not a failure.
    DWORD err = ::GetLastError();
    DWORD attr = ::GetFileAttributesW(w.c_str());
    if (err == ERROR_FILE_NOT_FOUND && attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY))
      return std::vector<DirEntry>{};
    return std::nullopt;
  }
  std::vector<DirEntry> out;
  do {
    if (d.cFileName[0] == L'.' && (d.cFileName[1] == 0 || (d.cFileName[1] == L'.' && d.cFileName[2] == 0)))
      continue;
    out.push_back(FromFindData(d));
  } while (::FindNextFileW(f.get(), &d));
  return out;
}

std::optional<std::vector<DirEntry>> ListDirIdentified(const std::string& folder) {
  if (folder.empty() || HasWildcardOrNul(folder)) return std::nullopt;
  std::wstring w = TrimPath(folder);
  if (!IsSep(w.back())) w += L'\\';
  // The folder is opened once and read whole; each entry's file index comes with
  // its name, so no entry needs opening on its own. Where that read is refused (a
  // share or file system that does not give indexes this way) the plain listing
  // stands, its entries without identities.
  Handle h(::CreateFileW(w.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION folderInfo;
  if (!h || !::GetFileInformationByHandle(h.get(), &folderInfo)) return ListDir(folder);
  std::vector<DirEntry> out;
  // 8-byte aligned, as the records in it are.
  std::vector<std::uint64_t> buffer(8192);
  const DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(buffer[0]));
  while (::GetFileInformationByHandleEx(h.get(), FileIdBothDirectoryInfo, buffer.data(), bytes)) {
    const auto* base = reinterpret_cast<const unsigned char*>(buffer.data());
    for (std::size_t at = 0;;) {
      const auto* d = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(base + at);
      const std::wstring name(d->FileName, d->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") {
        DirEntry e;
        e.name = Narrow(name);
        e.attributes = d->FileAttributes;
        e.size = (d->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : static_cast<std::uint64_t>(d->EndOfFile.QuadPart);
        e.created = d->CreationTime.QuadPart;
        e.modified = d->LastWriteTime.QuadPart;
        e.accessed = d->LastAccessTime.QuadPart;
        // 0 is what a file system without stable indexes gives.
        if (d->FileId.QuadPart != 0)
          e.id = FileId{folderInfo.dwVolumeSerialNumber, static_cast<std::uint64_t>(d->FileId.QuadPart)};
        out.push_back(std::move(e));
      }
      if (d->NextEntryOffset == 0) break;
      at += d->NextEntryOffset;
    }
  }
  // A folder with nothing in it (an empty drive root) may answer "no such file".
  const DWORD end = ::GetLastError();
  if (end != ERROR_NO_MORE_FILES && end != ERROR_FILE_NOT_FOUND) return ListDir(folder);
  return out;
}

std::optional<DirEntry> Stat(const std::string& path) {
  if (path.empty() || HasWildcardOrNul(path)) return std::nullopt;
  std::wstring w = TrimPath(path);
  if (IsDriveRoot(w)) {
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!::GetFileAttributesExW(w.c_str(), GetFileExInfoStandard, &a)) return std::nullopt;
    return FromRecord(a);
  }
  WIN32_FIND_DATAW d;
  FindHandle f(FindFirst(w, &d));
  if (!f) return std::nullopt;
  return FromFindData(d);
}

std::optional<DirEntry> StatUnnamed(const std::string& path) {
  if (path.empty() || HasWildcardOrNul(path)) return std::nullopt;
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!::GetFileAttributesExW(TrimPath(path).c_str(), GetFileExInfoStandard, &a)) return std::nullopt;
  return FromRecord(a);
}

std::optional<DirEntry> StatProbe(const std::string& path, bool& notFound) {
  notFound = false;
  if (path.empty() || HasWildcardOrNul(path)) return std::nullopt;
  QuietErrors quiet;  // a drive that is not ready must not ask the user to insert a disk
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (::GetFileAttributesExW(TrimPath(path).c_str(), GetFileExInfoStandard, &a)) return FromRecord(a);
  const DWORD error = ::GetLastError();
  notFound = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  return std::nullopt;
}

bool CanListDir(const std::string& folder) {
  if (folder.empty() || HasWildcardOrNul(folder)) return false;
  QuietErrors quiet;
  std::wstring w = TrimPath(folder);
  if (!IsSep(w.back())) w += L'\\';
  w += L'*';
  WIN32_FIND_DATAW d;
  const HANDLE h = ::FindFirstFileExW(w.c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr, 0);
  if (h != INVALID_HANDLE_VALUE) {
    ::FindClose(h);
    return true;
  }
  // An empty drive root may answer "no such file" and still be listable.
  return ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::optional<std::string> CanonicalPath(const std::string& path) {
  if (path.empty() || HasWildcardOrNul(path)) return std::nullopt;
  std::wstring w = Widen(path);
  DWORD n = ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
  if (n == 0) return std::nullopt;
  std::wstring full(n, L'\0');
  n = ::GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
  if (n == 0 || n >= full.size()) return std::nullopt;
  full.resize(n);
  if (full.size() < 3 || full[1] != L':' || !IsSep(full[2])) return std::nullopt;  // drive paths only
  while (full.size() > 3 && IsSep(full.back())) full.pop_back();
  // Rebuild the path one component at a time from the names the file system
  // stores: that gives long names for 8.3 aliases and the stored case.
  std::wstring out;
  out += static_cast<wchar_t>(::towupper(full[0]));
  out += L":\\";
  std::size_t pos = 3;
  while (pos < full.size()) {
    std::size_t end = pos;
    while (end < full.size() && !IsSep(full[end])) ++end;
    std::wstring part = full.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    if (out.back() != L'\\') out += L'\\';
    WIN32_FIND_DATAW d;
    FindHandle f(FindFirst(out + part, &d));
    if (!f) return std::nullopt;
    out += d.cFileName;
  }
  if (::GetFileAttributesW(out.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return Narrow(out);
}

bool CreateDir(const std::string& path) {
  if (path.empty() || HasWildcardOrNul(path)) return false;
  return ::CreateDirectoryW(TrimPath(path).c_str(), nullptr) != 0;
}

bool RemoveEmptyDir(const std::string& path) {
  if (path.empty() || HasWildcardOrNul(path)) return false;
  std::wstring w = TrimPath(path);
  DWORD attr = ::GetFileAttributesW(w.c_str());
  if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_READONLY))
    ::SetFileAttributesW(w.c_str(), attr & ~FILE_ATTRIBUTE_READONLY);
  if (::RemoveDirectoryW(w.c_str())) return true;
  if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_READONLY)) ::SetFileAttributesW(w.c_str(), attr);
  return false;
}

bool DeleteFileForced(const std::string& path) {
  if (path.empty() || HasWildcardOrNul(path)) return false;
  std::wstring w = TrimPath(path);
  DWORD attr = ::GetFileAttributesW(w.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY)) return false;
  if (attr & FILE_ATTRIBUTE_READONLY) ::SetFileAttributesW(w.c_str(), attr & ~FILE_ATTRIBUTE_READONLY);
  if (::DeleteFileW(w.c_str())) return true;
  // Still there (in use, no rights): leave it as we found it.
  if (attr & FILE_ATTRIBUTE_READONLY) ::SetFileAttributesW(w.c_str(), attr);
  return false;
}

bool MovePath(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty() || HasWildcardOrNul(from) || HasWildcardOrNul(to)) return false;
  // Files may go to another drive (the backup folder); folders cannot.
  return ::MoveFileExW(TrimPath(from).c_str(), TrimPath(to).c_str(), MOVEFILE_COPY_ALLOWED) != 0;
}

bool MoveFileReplacing(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty() || HasWildcardOrNul(from) || HasWildcardOrNul(to)) return false;
  const std::wstring f = TrimPath(from), t = TrimPath(to);
  const DWORD src = ::GetFileAttributesW(f.c_str());
  if (src == INVALID_FILE_ATTRIBUTES || (src & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) return false;
  const DWORD old = ::GetFileAttributesW(t.c_str());
  if (old == INVALID_FILE_ATTRIBUTES) return ::MoveFileExW(f.c_str(), t.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
  if (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY)) return false;
  if (!::MoveFileExW(f.c_str(), t.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return false;
  ::SetFileAttributesW(t.c_str(), old);  // as the replaced file had them (hidden, system)
  return true;
}

bool SetAttributes(const std::string& path, std::uint32_t attributes) {
  if (path.empty() || HasWildcardOrNul(path)) return false;
  // The folder and reparse bits describe the object; they are not settable.
  DWORD a = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
  if (a == 0) a = FILE_ATTRIBUTE_NORMAL;
  return ::SetFileAttributesW(TrimPath(path).c_str(), a) != 0;
}

bool SetTimes(const std::string& path, FileTime created, FileTime accessed, FileTime modified) {
  if (path.empty() || HasWildcardOrNul(path)) return false;
  Handle h(::CreateFileW(TrimPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h) return false;
  FILETIME c = ToFILETIME(created), a = ToFILETIME(accessed), m = ToFILETIME(modified);
  return ::SetFileTime(h.get(), created ? &c : nullptr, accessed ? &a : nullptr, modified ? &m : nullptr) != 0;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes) {
  if (path.empty()) return std::nullopt;
  return ReadUntouched(path, maxBytes);
}

bool ReadFileChunks(const std::string& path, const ChunkSink& take) {
  if (path.empty()) return false;
  return ReadUntouchedChunks(path, UINT64_MAX, take);
}

std::optional<std::string> ReadShortcutBytes(const std::string& path) {
  if (path.empty()) return std::nullopt;
  return ReadUntouched(path, 4u << 20);  // links are a few KB; anything huge is not one
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  if (path.empty() || HasWildcardOrNul(path)) return false;
  // OPEN_ALWAYS + truncate rather than CREATE_ALWAYS: the latter refuses an existing
  // hidden or system file, and the program's own data files are both.
  Handle h(::CreateFileW(TrimPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return false;
  if (!::SetEndOfFile(h.get())) return false;
  return WriteAll(h.get(), bytes);
}

bool AppendFileBytes(const std::string& path, const std::string& bytes) {
  if (path.empty() || HasWildcardOrNul(path)) return false;
  Handle h(::CreateFileW(TrimPath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return false;
  return WriteAll(h.get(), bytes);
}

bool RecyclePath(const std::string& path) {
  // The shell expands wildcards and takes a relative path against the current
  // folder: only an existing, absolute, literal path goes to it.
  if (path.size() < 3 || HasWildcardOrNul(path)) return false;
  std::wstring w = TrimPath(path);
  if (IsDriveRoot(w) || w[1] != L':' || !IsSep(w[2])) return false;
  if (::GetFileAttributesW(w.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  w.push_back(L'\0');  // the list ends with a double NUL
  w.push_back(L'\0');
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = w.c_str();
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  return ::SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

bool DeleteAtReboot(const std::string& path) {
  if (path.empty() || HasWildcardOrNul(path)) return false;
  return ::MoveFileExW(TrimPath(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

std::optional<RecycleInfo> QueryRecycleBins() {
  SHQUERYRBINFO info{};
  info.cbSize = sizeof(info);
  if (FAILED(::SHQueryRecycleBinW(nullptr, &info))) return std::nullopt;
  return RecycleInfo{info.i64NumItems, info.i64Size};
}

bool EmptyRecycleBins(std::uintptr_t ownerWindow) {
  HRESULT hr = ::SHEmptyRecycleBinW(reinterpret_cast<HWND>(ownerWindow), nullptr,
                                    SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
  if (SUCCEEDED(hr)) return true;
  // Windows answers E_UNEXPECTED when there was nothing to empty.
  auto left = QueryRecycleBins();
  return left && left->items == 0;
}

std::optional<DriveInfo> DriveOf(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  QuietErrors quiet;
  if (!(::GetLogicalDrives() & (1u << (letter - 'A')))) return std::nullopt;
  wchar_t root[4] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
  DriveInfo d;
  d.path = std::string(1, letter) + ":";
  switch (::GetDriveTypeW(root)) {
    case DRIVE_REMOVABLE: d.type = DriveType::Removable; break;
    case DRIVE_FIXED: d.type = DriveType::Fixed; break;
    case DRIVE_REMOTE: d.type = DriveType::Network; break;
    case DRIVE_CDROM: d.type = DriveType::CdRom; break;
    case DRIVE_RAMDISK: d.type = DriveType::RamDisk; break;
    case DRIVE_NO_ROOT_DIR: return std::nullopt;
    default: d.type = DriveType::Unknown; break;
  }
  // Only the disks whose answers are judged are asked whether they are ready: an
  // optical or network drive can take long to answer.
  wchar_t volume[MAX_PATH + 1] = {};
  if ((d.type == DriveType::Fixed || d.type == DriveType::RamDisk) &&
      ::GetVolumeInformationW(root, volume, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) {
    d.ready = true;
    d.volumeName = Narrow(volume);
  }
  return d;
}

std::vector<DriveInfo> Drives() {
  QuietErrors quiet;
  std::vector<DriveInfo> out;
  DWORD mask = ::GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(mask & (1u << i))) continue;
    wchar_t root[4] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', 0};
    DriveInfo d;
    d.path = std::string(1, static_cast<char>('A' + i)) + ":";
    switch (::GetDriveTypeW(root)) {
      case DRIVE_REMOVABLE: d.type = DriveType::Removable; break;
      case DRIVE_FIXED: d.type = DriveType::Fixed; break;
      case DRIVE_REMOTE: d.type = DriveType::Network; break;
      case DRIVE_CDROM: d.type = DriveType::CdRom; break;
      case DRIVE_RAMDISK: d.type = DriveType::RamDisk; break;
      default: d.type = DriveType::Unknown; break;
    }
    wchar_t volume[MAX_PATH + 1] = {};
    if (::GetVolumeInformationW(root, volume, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) {
      d.ready = true;
      d.volumeName = Narrow(volume);
    }
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace kvo::plat
