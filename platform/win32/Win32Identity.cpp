// File identity: the volume serial number and the file index of an open handle.
#include "platform/win32/Win32.h"

namespace kvo::plat {
using namespace win32;

std::optional<FileId> FileIdentity(const std::string& path) {
  if (path.empty() || HasWildcardOrNul(path)) return std::nullopt;
  // No access rights are asked for: reading the identity needs none, and a file
  // another program holds open is identified too. A link is opened itself.
  Handle h(::CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!h) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h.get(), &info)) return std::nullopt;
  FileId id;
  id.volume = info.dwVolumeSerialNumber;
  id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return id;
}

}  // namespace kvo::plat
