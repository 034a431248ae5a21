// Text conversion, time, the 8-bit code page and the single-instance token.
#include "platform/win32/Win32.h"

#include <algorithm>

namespace kvo::plat {
namespace win32 {

std::wstring Widen(const std::string& s) {
  if (s.empty()) return {};
  if (s.size() > 0x7FFFFFFF) return {};
  int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string Narrow(const wchar_t* s, std::size_t len) {
  if (!s || len == 0 || len > 0x7FFFFFFF) return {};
  int n = ::WideCharToMultiByte(CP_UTF8, 0, s, static_cast<int>(len), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, s, static_cast<int>(len), out.data(), n, nullptr, nullptr);
  return out;
}

std::string Narrow(const wchar_t* s) { return s ? Narrow(s, ::wcslen(s)) : std::string(); }

bool HasWildcardOrNul(const std::string& path) {
  return path.find_first_of(std::string("*?\0", 3)) != std::string::npos;
}

}  // namespace win32

using namespace win32;

FileTime Now() {
  FILETIME ft;
  ::GetSystemTimeAsFileTime(&ft);
  return ToFileTime(ft);
}

std::int64_t LocalDayNumber(FileTime t) {
  constexpr std::int64_t kDay = 864000000000LL;
  FILETIME utc = ToFILETIME(t), local;
  FileTime l = t;
  if (t >= 0 && ::FileTimeToLocalFileTime(&utc, &local)) l = ToFileTime(local);
  return l >= 0 ? l / kDay : -((-l + kDay - 1) / kDay);
}

std::int64_t TickMs() { return static_cast<std::int64_t>(::GetTickCount64()); }

namespace {
std::string Convert(const std::string& s, UINT from, UINT to) {
  if (s.empty() || s.size() > 0x7FFFFFFF) return {};
  // Every ANSI code page Windows uses, and UTF-8, agree on the 7-bit characters: most
  // paths and lines need no round trip through the system's converters.
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return s;
  int n = ::MultiByteToWideChar(from, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(from, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  int m = ::WideCharToMultiByte(to, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
  if (m <= 0) return {};
  std::string out(static_cast<std::size_t>(m), '\0');
  ::WideCharToMultiByte(to, 0, w.data(), n, out.data(), m, nullptr, nullptr);
  return out;
}
}  // namespace

std::string AnsiToUtf8(const std::string& s) { return Convert(s, CP_ACP, CP_UTF8); }
std::string Utf8ToAnsi(const std::string& s) { return Convert(s, CP_UTF8, CP_ACP); }

bool AnotherInstanceRunning() {
  // Created on the first call and held for the life of the process, so the
  // token stays taken while this instance runs.
  static const bool another = [] {
    HANDLE m = ::CreateMutexW(nullptr, FALSE, L"Local\\KlarvoSingleInstance");
    return m != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS;
  }();
  return another;
}

}  // namespace kvo::plat
