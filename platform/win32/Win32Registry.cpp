// The registry over the W functions. Value data travels as the raw bytes stored.
#include "platform/win32/Win32.h"

#include <shlwapi.h>

#include <vector>


namespace kvo::plat {
using namespace win32;

namespace {

HKEY Root(Hive hive) { return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(hive)); }

bool KnownHive(Hive hive) {
  switch (hive) {
    case Hive::ClassesRoot:
    case Hive::CurrentUser:
    case Hive::LocalMachine:
    case Hive::Users:
    case Hive::CurrentConfig: return true;
  }
  return false;
}

// Keys are given without a leading "\"; tolerate one, and never let a NUL cut
// the name short (that would address a different key).
std::optional<std::wstring> KeyName(const std::string& key) {
  if (key.find('\0') != std::string::npos) return std::nullopt;
  std::size_t start = 0;
  while (start < key.size() && key[start] == '\\') ++start;
  std::size_t end = key.size();
  while (end > start && key[end - 1] == '\\') --end;
  return Widen(key.substr(start, end - start));
}

bool Open(Hive hive, const std::string& key, REGSAM access, RegKey& out) {
  if (!KnownHive(hive)) return false;
  auto name = KeyName(key);
  if (!name) return false;
  return ::RegOpenKeyExW(Root(hive), name->c_str(), 0, access, out.put()) == ERROR_SUCCESS;
}

}  // namespace

std::optional<std::vector<std::string>> RegEnumKeys(Hive hive, const std::string& key) {
  RegKey k;
  if (!Open(hive, key, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, k)) return std::nullopt;
  DWORD maxLen = 0;
  ::RegQueryInfoKeyW(k.get(), nullptr, nullptr, nullptr, nullptr, &maxLen, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
  std::vector<wchar_t> buf(std::max<DWORD>(maxLen, 255) + 1);
  std::vector<std::string> out;
  for (DWORD i = 0;; ++i) {
    DWORD len = static_cast<DWORD>(buf.size());
    LONG r = ::RegEnumKeyExW(k.get(), i, buf.data(), &len, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_MORE_DATA && buf.size() < 65536) {
      buf.resize(buf.size() * 2);
      --i;
      continue;
    }
    if (r != ERROR_SUCCESS) break;
    out.push_back(Narrow(buf.data(), len));
  }
  return out;
}

std::optional<std::vector<RegValue>> RegEnumValues(Hive hive, const std::string& key) {
  RegKey k;
  if (!Open(hive, key, KEY_QUERY_VALUE, k)) return std::nullopt;
  DWORD maxName = 0, maxData = 0;
  ::RegQueryInfoKeyW(k.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData,
                     nullptr, nullptr);
  std::vector<wchar_t> name(std::max<DWORD>(maxName, 255) + 1);
  std::vector<BYTE> data(std::max<DWORD>(maxData, 256));
  std::vector<RegValue> out;
  int retries = 0;
  for (DWORD i = 0;;) {
    DWORD nameLen = static_cast<DWORD>(name.size()), dataLen = static_cast<DWORD>(data.size()), type = 0;
    LONG r = ::RegEnumValueW(k.get(), i, name.data(), &nameLen, nullptr, &type, data.data(), &dataLen);
    if (r == ERROR_MORE_DATA && retries++ < 8) {
      // A value grew since the key was measured, or the name did not fit.
      if (dataLen > data.size()) data.resize(dataLen);
      else data.resize(data.size() * 2);
      if (name.size() < 16384) name.resize(name.size() * 2);
      continue;
    }
    if (r != ERROR_SUCCESS) break;
    retries = 0;
    RegValue v;
    v.name = Narrow(name.data(), nameLen);
    v.type = type;
    v.data.assign(reinterpret_cast<const char*>(data.data()), dataLen);
    out.push_back(std::move(v));
    ++i;
  }
  return out;
}

std::optional<RegValue> RegReadValue(Hive hive, const std::string& key, const std::string& name) {
  if (name.find('\0') != std::string::npos) return std::nullopt;
  RegKey k;
  if (!Open(hive, key, KEY_QUERY_VALUE, k)) return std::nullopt;
  std::wstring wname = Widen(name);
  std::vector<BYTE> data(256);
  for (int tries = 0; tries < 8; ++tries) {
    DWORD type = 0, len = static_cast<DWORD>(data.size());
    LONG r = ::RegQueryValueExW(k.get(), wname.c_str(), nullptr, &type, data.data(), &len);
    if (r == ERROR_MORE_DATA) {
      data.resize(std::max<std::size_t>(len, data.size() * 2));
      continue;
    }
    if (r != ERROR_SUCCESS) return std::nullopt;
    RegValue v;
    v.name = name;
    v.type = type;
    v.data.assign(reinterpret_cast<const char*>(data.data()), len);
    return v;
  }
  return std::nullopt;
}

bool RegKeyExists(Hive hive, const std::string& key) {
  RegKey k;
  return Open(hive, key, KEY_QUERY_VALUE, k);
}

bool RegCreateKey(Hive hive, const std::string& key) {
  if (!KnownHive(hive)) return false;
  auto wkey = KeyName(key);
  if (!wkey || wkey->empty()) return false;
  RegKey k;
  return ::RegCreateKeyExW(Root(hive), wkey->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                           k.put(), nullptr) == ERROR_SUCCESS;
}

bool RegWriteValue(Hive hive, const std::string& key, const RegValue& value) {
  if (!KnownHive(hive) || value.name.find('\0') != std::string::npos) return false;
  if (value.data.size() > 0x7FFFFFFF) return false;
  auto wkey = KeyName(key);
  if (!wkey) return false;
  RegKey k;
  if (::RegCreateKeyExW(Root(hive), wkey->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        k.put(), nullptr) != ERROR_SUCCESS)
    return false;
  std::wstring wname = Widen(value.name);
  return ::RegSetValueExW(k.get(), wname.c_str(), 0, value.type,
                          reinterpret_cast<const BYTE*>(value.data.data()),
                          static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
}

bool RegDeleteTree(Hive hive, const std::string& key) {
  if (!KnownHive(hive)) return false;
  auto wkey = KeyName(key);
  // An empty key names the hive itself: never wipe a whole hive.
  if (!wkey || wkey->empty()) return false;
  return ::SHDeleteKeyW(Root(hive), wkey->c_str()) == ERROR_SUCCESS;
}

bool RegDeleteValue(Hive hive, const std::string& key, const std::string& name) {
  if (name.find('\0') != std::string::npos) return false;
  RegKey k;
  if (!Open(hive, key, KEY_SET_VALUE, k)) return false;
  std::wstring wname = Widen(name);
  return ::RegDeleteValueW(k.get(), wname.c_str()) == ERROR_SUCCESS;
}

}  // namespace kvo::plat
