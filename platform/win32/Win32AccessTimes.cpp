// Whether a volume keeps access times: its file system, and for NTFS the system's
// last-access setting.
#include <cwchar>

#include "platform/win32/Win32.h"

namespace kvo::plat {
using namespace win32;

namespace {

constexpr const char* kFileSystemKey = "SYSTEM\\CurrentControlSet\\Control\\FileSystem";

// The setting's lowest bit says "not updated"; since the system manages it itself
// the higher bit only says who set it (0x80000000 to 0x80000003). Without the value
// NTFS updates the times.
bool NtfsUpdatesAccessTimes() {
  const auto v = RegReadValue(Hive::LocalMachine, kFileSystemKey, "NtfsDisableLastAccessUpdate");
  if (!v || v->type != kRegDword || v->data.size() < 4) return true;
  const auto low = static_cast<unsigned char>(v->data[0]);
  return (low & 1) == 0;
}

}  // namespace

AccessTimeKeeping VolumeAccessTimes(const std::string& path) {
  AccessTimeKeeping answer;
  if (path.empty() || HasWildcardOrNul(path)) return answer;
  std::wstring w = Widen(path);
  if (w.size() == 2 && w[1] == L':') w += L'\\';
  wchar_t root[MAX_PATH + 1] = {};
  if (!::GetVolumePathNameW(w.c_str(), root, MAX_PATH)) return answer;
  std::wstring shown = root;
  if (shown.size() > 1 && shown.back() == L'\\') shown.pop_back();
  answer.volume = Narrow(shown);
  wchar_t fileSystem[MAX_PATH + 1] = {};
  if (!::GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH)) return answer;
  // FAT12, FAT16 and FAT32 keep the day of the last access only (exFAT keeps the time).
  if (std::wcsncmp(fileSystem, L"FAT", 3) == 0) return answer;
  if (std::wcscmp(fileSystem, L"NTFS") == 0 && !NtfsUpdatesAccessTimes()) return answer;
  answer.kept = true;
  return answer;
}

}  // namespace kvo::plat
