// Scratch folders and registry keys for the Windows-layer tests: each test gets
// its own, and they are removed again however the test ends.
#pragma once

#include <windows.h>
#include <winioctl.h>
#include <objbase.h>
#include <shlobj.h>
#undef RegCreateKey
#undef RegDeleteValue
#undef RegDeleteTree

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kvo::winetest {

inline std::string UniqueSuffix() {
  static int counter = 0;
  char buf[64];
  snprintf(buf, sizeof buf, "%lu-%lu-%d", static_cast<unsigned long>(::GetCurrentProcessId()),
           static_cast<unsigned long>(::GetTickCount()), ++counter);
  return buf;
}

// Removes a tree with the platform's own calls; links are removed, not followed.
inline void RemoveTree(const std::string& path) {
  auto st = plat::Stat(path);
  if (!st) return;
  if (st->IsDir() && !st->IsReparse()) {
    if (auto entries = plat::ListDir(path))
      for (const auto& e : *entries) RemoveTree(path + "\\" + e.name);
    plat::IgnoreResult(plat::SetAttributes(path, plat::kAttrNormal));
    plat::IgnoreResult(plat::RemoveEmptyDir(path));
  } else if (st->IsDir()) {
    plat::IgnoreResult(plat::RemoveEmptyDir(path));
  } else {
    plat::IgnoreResult(plat::DeleteFileForced(path));
  }
}

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& leaf = "") {
    root_ = plat::UserTempFolder() + "\\kvo-" + UniqueSuffix();
    EXPECT_TRUE(plat::CreateDir(root_)) << root_;
    path_ = root_;
    if (!leaf.empty()) {
      path_ += "\\" + leaf;
      EXPECT_TRUE(plat::CreateDir(path_)) << path_;
    }
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // A program the test started may still hold a file open for a moment.
  ~ScratchDir() {
    for (int i = 0; i < 50 && plat::Stat(root_); ++i) {
      if (i) ::Sleep(100);
      RemoveTree(root_);
    }
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_, root_;
};

inline const char* HiveLabel(plat::Hive h) {
  return h == plat::Hive::CurrentUser ? "HKCU" : h == plat::Hive::LocalMachine ? "HKLM" : "other";
}

class ScratchKey {
 public:
  explicit ScratchKey(plat::Hive hive) : hive_(hive), key_("Software\\KlarvoTest\\" + UniqueSuffix()) {}
  ScratchKey(const ScratchKey&) = delete;
  ScratchKey& operator=(const ScratchKey&) = delete;
  ~ScratchKey() {
    plat::IgnoreResult(plat::RegDeleteTree(hive_, key_));
    auto rest = plat::RegEnumKeys(hive_, "Software\\KlarvoTest");
    auto values = plat::RegEnumValues(hive_, "Software\\KlarvoTest");
    if (rest && rest->empty() && values && values->empty()) plat::IgnoreResult(plat::RegDeleteTree(hive_, "Software\\KlarvoTest"));
  }
  plat::Hive hive() const { return hive_; }
  const std::string& key() const { return key_; }
  std::string operator/(const std::string& sub) const { return key_ + "\\" + sub; }

 private:
  plat::Hive hive_;
  std::string key_;
};

// UTF-16LE bytes of a text, as the registry stores strings (with the final NUL).
inline std::string Utf16Bytes(const std::wstring& w, bool withNul = true) {
  std::string out(reinterpret_cast<const char*>(w.data()), w.size() * 2);
  if (withNul) out.append(2, '\0');
  return out;
}

inline std::wstring W(const std::string& s) {
  int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(n, L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// Names outside ASCII, with the blanks and marks that real paths carry.
inline const char* kOddName = "Pr\xC3\xBC" "fung \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC";  // "Prüfung ü 日本"

// A junction made the way the system's own tools make one: an empty folder that
// gets mount-point reparse data naming the target.
inline bool MakeJunction(const std::string& at, const std::string& target) {
  if (!::CreateDirectoryW(W(at).c_str(), nullptr)) return false;
  HANDLE h = ::CreateFileW(W(at).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const std::wstring sub = L"\\??\\" + W(target), print = W(target);
  const std::size_t names = (sub.size() + 1 + print.size() + 1) * sizeof(wchar_t);
  std::vector<BYTE> buf(8 + 8 + names);
  auto put16 = [&](std::size_t off, std::size_t v) { buf[off] = BYTE(v); buf[off + 1] = BYTE(v >> 8); };
  *reinterpret_cast<DWORD*>(buf.data()) = IO_REPARSE_TAG_MOUNT_POINT;
  put16(4, 8 + names);                          // data length
  put16(8, 0);                                  // substitute name offset
  put16(10, sub.size() * 2);                    // and length
  put16(12, (sub.size() + 1) * 2);              // print name offset
  put16(14, print.size() * 2);                  // and length
  memcpy(buf.data() + 16, sub.c_str(), (sub.size() + 1) * 2);
  memcpy(buf.data() + 16 + (sub.size() + 1) * 2, print.c_str(), (print.size() + 1) * 2);
  DWORD got = 0;
  BOOL ok = ::DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buf.data(), DWORD(buf.size()), nullptr, 0, &got, nullptr);
  ::CloseHandle(h);
  return ok;
}

// Writes a real shell link through the shell's own objects (COM initialised by the caller).
inline bool MakeShortcut(const std::string& lnk, const std::string& target) {
  IShellLinkW* link = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
    return false;
  bool ok = SUCCEEDED(link->SetPath(W(target).c_str()));
  IPersistFile* file = nullptr;
  if (ok && SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    ok = SUCCEEDED(file->Save(W(lnk).c_str(), TRUE));
    file->Release();
  } else {
    ok = false;
  }
  link->Release();
  return ok;
}

}  // namespace kvo::winetest
