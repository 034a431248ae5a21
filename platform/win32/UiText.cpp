// UTF-8/UTF-16 conversion for the toolkit's peers.
#include "platform/win32/UiWin32.h"

namespace kvo::ui::win32 {

std::wstring Wide(const std::string& s) {
  if (s.empty()) return {};
  int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string Utf8(const wchar_t* s, int n) {
  if (!s) return {};
  if (n < 0) n = static_cast<int>(wcslen(s));
  if (n == 0) return {};
  int len = ::WideCharToMultiByte(CP_UTF8, 0, s, n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(len), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, s, n, out.data(), len, nullptr, nullptr);
  return out;
}

}  // namespace kvo::ui::win32
