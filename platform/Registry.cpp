// Registry services: values as text and the "*SK*" / "*IS*" / "*NDS*" lists.
#include <cstdio>

#include "platform/HelperLib.h"
#include "platform/HelperText.h"

namespace kvo {
namespace {

// Keys travel without a leading "\"; accept one (or a trailing one) anyway.
std::string KeyPath(const std::string& key) {
  std::size_t b = 0, e = key.size();
  while (b < e && key[b] == '\\') ++b;
  while (e > b && key[e - 1] == '\\') --e;
  return key.substr(b, e - b);
}

std::uint64_t LittleEndian(const std::string& d, std::size_t bytes) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < bytes && i < d.size(); ++i) v |= std::uint64_t(static_cast<unsigned char>(d[i])) << (8 * i);
  return v;
}

}  // namespace

// Strings up to their first NUL; multi-strings joined by blanks (up to the empty
// string that ends them); DWORD and QWORD in unsigned decimal (a short DWORD is
// read as far as it goes); everything else as lower-case hex pairs, blank-separated.
std::string RegistryHelper::DataAsText(const plat::RegValue& v) {
  switch (v.type) {
    case plat::kRegSz:
    case plat::kRegExpandSz:
      return text::Utf16LeToUtf8(v.data, true);
    case plat::kRegMultiSz: {
      const std::string all = text::Utf16LeToUtf8(v.data, false);
      std::string out;
      std::size_t pos = 0;
      while (pos < all.size()) {
        const std::size_t nul = all.find('\0', pos);
        const std::string piece = all.substr(pos, nul == std::string::npos ? std::string::npos : nul - pos);
        if (piece.empty()) break;
        if (!out.empty()) out.push_back(' ');
        out += piece;
        if (nul == std::string::npos) break;
        pos = nul + 1;
      }
      return out;
    }
    case plat::kRegDword:
      return std::to_string(static_cast<std::uint32_t>(LittleEndian(v.data, 4)));
    case plat::kRegQword:
      return std::to_string(LittleEndian(v.data, 8));
    default: {
      std::string out;
      out.reserve(v.data.size() * 3);
      char hex[4];
      for (unsigned char c : v.data) {
        if (!out.empty()) out.push_back(' ');
        std::snprintf(hex, sizeof hex, "%02x", c);
        out += hex;
      }
      return out;
    }
  }
}

std::string RegistryHelper::ReadValue(Hive hive, const std::string& key, const std::string& name, const std::string&) {
  const auto v = plat::RegReadValue(hive, KeyPath(key), name);
  return v ? DataAsText(*v) : std::string();
}

// Type 1 (the one the program uses) and 2 write text values; other types are refused.
bool RegistryHelper::WriteValue(int type, Hive hive, const std::string& key, const std::string& name,
                                const std::string& data) {
  if (type != plat::kRegSz && type != plat::kRegExpandSz) return false;
  const std::string path = KeyPath(key);
  if (path.empty()) return false;
  plat::RegValue v;
  v.name = name;
  v.type = static_cast<std::uint32_t>(type);
  v.data = text::Utf8ToUtf16Le(data);
  v.data.append(2, '\0');
  return plat::RegWriteValue(hive, path, v);
}

std::string RegistryHelper::EnumSubKeys(Hive hive, const std::string& key) {
  const auto keys = plat::RegEnumKeys(hive, KeyPath(key));
  std::string out;
  if (!keys) return out;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    if (i) out += "*SK*";
    out += (*keys)[i];
  }
  return out;
}

namespace {
// The key's values joined by "*IS*": each its name, with "*NDS*" and its data when asked.
std::string JoinValues(Hive hive, const std::string& key, bool withData) {
  const auto values = plat::RegEnumValues(hive, KeyPath(key));
  std::string out;
  if (!values) return out;
  for (std::size_t i = 0; i < values->size(); ++i) {
    if (i) out += "*IS*";
    out += (*values)[i].name;
    if (withData) out += "*NDS*" + RegistryHelper::DataAsText((*values)[i]);
  }
  return out;
}
}  // namespace

std::string RegistryHelper::EnumValues(Hive hive, const std::string& key) { return JoinValues(hive, key, true); }

std::string RegistryHelper::EnumValueNames(Hive hive, const std::string& key) { return JoinValues(hive, key, false); }

// An empty key would name the whole hive: never delete that.
void RegistryHelper::DeleteKey(Hive hive, const std::string& key) {
  const std::string path = KeyPath(key);
  if (!path.empty()) plat::IgnoreResult(plat::RegDeleteTree(hive, path));
}

bool RegistryHelper::DeleteValue(Hive hive, const std::string& key, const std::string& name) {
  return plat::RegDeleteValue(hive, KeyPath(key), name);
}

std::int16_t RegistryHelper::CountValues(Hive hive, const std::string& key) {
  const auto values = plat::RegEnumValues(hive, KeyPath(key));
  if (!values) return 0;
  return values->size() > 32767 ? std::int16_t(32767) : static_cast<std::int16_t>(values->size());
}

}  // namespace kvo
