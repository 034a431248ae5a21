// Shared by the Windows implementation of the platform layer: the Windows headers
// (with the macros that would rename our own functions taken back), UTF-8/UTF-16
// conversion at the boundary and RAII owners for the handles we open.
#pragma once

#include <windows.h>

// <windows.h> maps these names to their A/W forms; Platform.h declares functions of
// the same names in our namespace, and portable callers must link against them.
#undef RegCreateKey
#undef RegDeleteValue
#undef RegDeleteTree

#include <string>
#include <utility>

#include "platform/Platform.h"

namespace kvo::plat::win32 {

std::wstring Widen(const std::string& s);
std::string Narrow(const wchar_t* s, std::size_t n);
inline std::string Narrow(const std::wstring& s) { return Narrow(s.data(), s.size()); }
std::string Narrow(const wchar_t* s);

// True when the text holds a NUL or a wildcard: such a path would make the file
// functions match a pattern instead of one name.
bool HasWildcardOrNul(const std::string& path);

inline FileTime ToFileTime(const FILETIME& ft) {
  return static_cast<FileTime>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}
inline FILETIME ToFILETIME(FileTime t) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(t) & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(t) >> 32);
  return ft;
}

// Owner of a kernel handle (INVALID_HANDLE_VALUE and NULL both mean "none").
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Handle& operator=(Handle&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  ~Handle() { Reset(); }
  explicit operator bool() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  void Reset() {
    if (*this) ::CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

class FindHandle {
 public:
  explicit FindHandle(HANDLE h) : h_(h) {}
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  ~FindHandle() {
    if (*this) ::FindClose(h_);
  }
  explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

class RegKey {
 public:
  RegKey() = default;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  ~RegKey() {
    if (h_) ::RegCloseKey(h_);
  }
  HKEY* put() { return &h_; }
  HKEY get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HKEY h_ = nullptr;
};

// Keeps the "insert a disk" and critical-error boxes away while probing drives.
class QuietErrors {
 public:
  QuietErrors() : old_(::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {
    ::SetErrorMode(old_ | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  }
  ~QuietErrors() { ::SetErrorMode(old_); }

 private:
  UINT old_;
};

}  // namespace kvo::plat::win32
