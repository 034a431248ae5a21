// In-memory registry of the portable platform, loaded from and saved to .reg text.
// HKEY_CLASSES_ROOT is the merged view Windows gives: a key of the user's own classes
// (HKEY_CURRENT_USER\Software\Classes) hides the machine's key of the same name
// (HKEY_LOCAL_MACHINE\SOFTWARE\Classes), and a key's subkeys are those of both.
#include <cstdio>

#include "platform/posix/PosixEnv.h"
#include "platform/posix/PosixInternal.h"

namespace kvo::plat::posix::detail {

RegKeyNode* RegKeyNode::Child(const std::string& n) const {
  const auto it = index.find(FoldName(n));
  return it == index.end() ? nullptr : it->second;
}

RegKeyNode* RegKeyNode::AddChild(const std::string& n) {
  if (RegKeyNode* c = Child(n)) return c;
  children.push_back(std::make_unique<RegKeyNode>());
  RegKeyNode* c = children.back().get();
  c->name = n;
  index[FoldName(n)] = c;
  return c;
}

bool RegKeyNode::RemoveChild(const std::string& n) {
  const auto it = index.find(FoldName(n));
  if (it == index.end()) return false;
  RegKeyNode* c = it->second;
  index.erase(it);
  for (auto ci = children.begin(); ci != children.end(); ++ci) {
    if (ci->get() == c) {
      children.erase(ci);
      break;
    }
  }
  return true;
}

const RegValue* RegKeyNode::Value(const std::string& n) const {
  const auto it = valueIndex.find(FoldName(n));
  return it == valueIndex.end() ? nullptr : &values[it->second];
}

void RegKeyNode::SetValue(const RegValue& v) {
  const std::string f = FoldName(v.name);
  const auto it = valueIndex.find(f);
  if (it != valueIndex.end()) {
    // Windows keeps the name as first written.
    values[it->second].type = v.type;
    values[it->second].data = v.data;
    return;
  }
  valueIndex[f] = values.size();
  values.push_back(v);
}

bool RegKeyNode::RemoveValue(const std::string& n) {
  const auto it = valueIndex.find(FoldName(n));
  if (it == valueIndex.end()) return false;
  values.erase(values.begin() + static_cast<std::ptrdiff_t>(it->second));
  valueIndex.clear();
  for (std::size_t i = 0; i < values.size(); ++i) valueIndex[FoldName(values[i].name)] = i;
  return true;
}

namespace {

bool KnownHive(Hive h) {
  switch (h) {
    case Hive::ClassesRoot:
    case Hive::CurrentUser:
    case Hive::LocalMachine:
    case Hive::Users:
    case Hive::CurrentConfig:
      return true;
  }
  return false;
}

std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : key) {
    if (c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

RegKeyNode* Walk(Hive hive, const std::vector<std::string>& parts, bool create) {
  RegKeyNode* node = &S().hives[hive];
  for (const auto& p : parts) {
    RegKeyNode* next = create ? node->AddChild(p) : node->Child(p);
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

// The real hive and parts of a key; an HKCR key is the user's when the user has it.
std::pair<Hive, std::vector<std::string>> RealKey(Hive hive, std::vector<std::string> parts) {
  if (hive != Hive::ClassesRoot) return {hive, std::move(parts)};
  std::vector<std::string> user = parts;
  user.insert(user.begin(), {"Software", "Classes"});
  if (!parts.empty() && Walk(Hive::CurrentUser, user, false)) return {Hive::CurrentUser, std::move(user)};
  parts.insert(parts.begin(), {"SOFTWARE", "Classes"});
  return {Hive::LocalMachine, std::move(parts)};
}

// Root node of the key, with HKCR resolved.
RegKeyNode* Locate(Hive hive, const std::string& key, bool create, bool* hiveRoot = nullptr) {
  if (!KnownHive(hive)) return nullptr;
  std::vector<std::string> parts = SplitKey(key);
  if (hiveRoot) *hiveRoot = parts.empty();
  const auto real = RealKey(hive, std::move(parts));
  return Walk(real.first, real.second, create);
}

// Whether a change to the key (or below it) is refused.
bool Locked(Hive hive, const std::string& key) {
  const auto real = RealKey(hive, SplitKey(key));
  for (const auto& [h, parts] : S().lockedKeys) {
    if (h != real.first || parts.size() > real.second.size()) continue;
    bool below = true;
    for (std::size_t i = 0; i < parts.size() && below; ++i) below = FoldName(real.second[i]) == parts[i];
    if (below) return true;
  }
  return false;
}

// ---------------------------------------------------------------- .reg text
struct HiveName {
  const char* longName;
  const char* shortName;
  Hive hive;
};
const HiveName kHiveNames[] = {
    {"HKEY_CLASSES_ROOT", "HKCR", Hive::ClassesRoot},
    {"HKEY_CURRENT_USER", "HKCU", Hive::CurrentUser},
    {"HKEY_LOCAL_MACHINE", "HKLM", Hive::LocalMachine},
    {"HKEY_USERS", "HKU", Hive::Users},
    {"HKEY_CURRENT_CONFIG", "HKCC", Hive::CurrentConfig},
};

bool SplitHive(const std::string& path, Hive& hive, std::string& rest) {
  const std::size_t slash = path.find('\\');
  const std::string head = path.substr(0, slash);
  rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  for (const auto& h : kHiveNames) {
    if (SameName(head, h.longName) || SameName(head, h.shortName)) {
      hive = h.hive;
      return true;
    }
  }
  return false;
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  const std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Reads a quoted string at s[i] == '"'; leaves i after the closing quote.
bool ReadQuoted(const std::string& s, std::size_t& i, std::string& out) {
  if (i >= s.size() || s[i] != '"') return false;
  ++i;
  out.clear();
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
      out += s[i + 1];
      i += 2;
    } else if (c == '"') {
      ++i;
      return true;
    } else {
      out += c;
      ++i;
    }
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexBytes(const std::string& s, std::string& out) {
  out.clear();
  std::string token;
  auto flush = [&]() -> bool {
    const std::string t = Trim(token);
    token.clear();
    if (t.empty()) return true;
    if (t.size() > 2) return false;
    int v = 0;
    for (char c : t) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out += static_cast<char>(v);
    return true;
  };
  for (char c : s) {
    if (c == ',') {
      if (!flush()) return false;
    } else {
      token += c;
    }
  }
  return flush();
}

std::string Utf16Bytes(const std::u16string& w) {
  std::string out;
  for (char16_t c : w) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

// Parses one value line into `key`; false when it is malformed.
bool ApplyValueLine(const std::string& line, RegKeyNode* key, bool ansi) {
  std::size_t i = 0;
  std::string name;
  if (line[0] == '@') {
    i = 1;
  } else if (!ReadQuoted(line, i, name)) {
    return false;
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i >= line.size() || line[i] != '=') return false;
  const std::string data = Trim(line.substr(i + 1));
  if (!key) return true;  // under a key that could not be opened: skipped
  if (data == "-") {
    key->RemoveValue(name);
    return true;
  }
  RegValue v;
  v.name = name;
  if (!data.empty() && data[0] == '"') {
    std::size_t j = 0;
    std::string text;
    if (!ReadQuoted(data, j, text) || !Trim(data.substr(j)).empty()) return false;
    v.type = kRegSz;
    v.data = ToRegString(text);
  } else if (data.rfind("dword:", 0) == 0) {
    const std::string hex = Trim(data.substr(6));
    if (hex.empty() || hex.size() > 8) return false;
    std::uint32_t d = 0;
    for (char c : hex) {
      const int h = HexDigit(c);
      if (h < 0) return false;
      d = d * 16 + static_cast<std::uint32_t>(h);
    }
    v.type = kRegDword;
    for (int k = 0; k < 4; ++k) v.data += static_cast<char>((d >> (8 * k)) & 0xFF);
  } else if (data.rfind("hex", 0) == 0) {
    std::size_t j = 3;
    v.type = kRegBinary;
    if (j < data.size() && data[j] == '(') {
      const std::size_t close = data.find(')', j);
      if (close == std::string::npos || close == j + 1 || close - j - 1 > 8) return false;
      std::uint32_t t = 0;
      for (std::size_t k = j + 1; k < close; ++k) {
        const int h = HexDigit(data[k]);
        if (h < 0) return false;
        t = t * 16 + static_cast<std::uint32_t>(h);
      }
      v.type = t;
      j = close + 1;
    }
    if (j >= data.size() || data[j] != ':') return false;
    if (!ParseHexBytes(data.substr(j + 1), v.data)) return false;
    // REGEDIT4 spells string types in 8-bit characters; the registry holds UTF-16.
    if (ansi && (v.type == kRegSz || v.type == kRegExpandSz || v.type == kRegMultiSz)) {
      v.data = Utf16Bytes(Utf8ToUtf16(Cp1252ToUtf8(v.data)));
    }
  } else {
    return false;
  }
  key->SetValue(v);
  return true;
}

// ---------------------------------------------------------------- saving
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// The text of a REG_SZ that can be written as "..." (terminated, no NULs inside, no control chars).
std::optional<std::string> PlainString(const std::string& data) {
  if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
  std::u16string w;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    w += static_cast<char16_t>(static_cast<unsigned char>(data[i]) | (static_cast<unsigned char>(data[i + 1]) << 8));
  }
  if (w.back() != 0) return std::nullopt;
  w.pop_back();
  for (char16_t c : w) {
    if (c < 0x20) return std::nullopt;
  }
  return Utf16ToUtf8(w);
}

void WriteValue(const RegValue& v, std::string& out) {
  std::string line = v.name.empty() ? "@=" : "\"" + Escape(v.name) + "\"=";
  if (v.type == kRegSz) {
    if (const auto text = PlainString(v.data)) {
      out += line + "\"" + Escape(*text) + "\"\r\n";
      return;
    }
  }
  if (v.type == kRegDword && v.data.size() == 4) {
    std::uint32_t d = 0;
    for (int k = 3; k >= 0; --k) d = (d << 8) | static_cast<unsigned char>(v.data[k]);
    char buf[24];
    std::snprintf(buf, sizeof buf, "dword:%08x", d);
    out += line + buf + "\r\n";
    return;
  }
  char prefix[24];
  if (v.type == kRegBinary) {
    std::snprintf(prefix, sizeof prefix, "hex:");
  } else {
    std::snprintf(prefix, sizeof prefix, "hex(%x):", v.type);
  }
  line += prefix;
  for (std::size_t i = 0; i < v.data.size(); ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(v.data[i]));
    line += b;
    if (i + 1 < v.data.size()) {
      line += ',';
      if (line.size() >= 76) {
        out += line + "\\\r\n";
        line = "  ";
      }
    }
  }
  out += line + "\r\n";
}

void WriteKey(const std::string& path, const RegKeyNode& node, bool isRoot, std::string& out) {
  if (!isRoot || !node.values.empty()) {
    out += "[" + path + "]\r\n";
    for (const auto& v : node.values) WriteValue(v, out);
    out += "\r\n";
  }
  for (const auto& c : node.children) WriteKey(path + "\\" + c->name, *c, false, out);
}

}  // namespace
}  // namespace kvo::plat::posix::detail

namespace kvo::plat {
using namespace posix::detail;

std::optional<std::vector<std::string>> RegEnumKeys(Hive hive, const std::string& key) {
  Lock lock(Mu());
  bool root = false;
  const RegKeyNode* node = Locate(hive, key, false, &root);
  if (!node) {
    if (root && KnownHive(hive)) return std::vector<std::string>{};
    return std::nullopt;
  }
  std::vector<std::string> out;
  out.reserve(node->children.size());
  for (const auto& c : node->children) out.push_back(c->name);
  if (hive == Hive::ClassesRoot) {
    // The machine's subkeys that the user's own classes do not hide.
    std::vector<std::string> machine = SplitKey(key);
    machine.insert(machine.begin(), {"SOFTWARE", "Classes"});
    const RegKeyNode* m = Walk(Hive::LocalMachine, machine, false);
    if (m && m != node)
      for (const auto& c : m->children)
        if (!node->Child(c->name)) out.push_back(c->name);
  }
  return out;
}

std::optional<std::vector<RegValue>> RegEnumValues(Hive hive, const std::string& key) {
  Lock lock(Mu());
  bool root = false;
  const RegKeyNode* node = Locate(hive, key, false, &root);
  if (!node) {
    if (root && KnownHive(hive)) return std::vector<RegValue>{};
    return std::nullopt;
  }
  return node->values;
}

std::optional<RegValue> RegReadValue(Hive hive, const std::string& key, const std::string& name) {
  Lock lock(Mu());
  const RegKeyNode* node = Locate(hive, key, false);
  if (!node) return std::nullopt;
  const RegValue* v = node->Value(name);
  if (!v) return std::nullopt;
  return *v;
}

bool RegKeyExists(Hive hive, const std::string& key) {
  Lock lock(Mu());
  bool root = false;
  return Locate(hive, key, false, &root) != nullptr || (root && KnownHive(hive));
}

bool RegCreateKey(Hive hive, const std::string& key) {
  Lock lock(Mu());
  return Locate(hive, key, true) != nullptr;
}

bool RegWriteValue(Hive hive, const std::string& key, const RegValue& value) {
  Lock lock(Mu());
  if (Locked(hive, key)) return false;
  RegKeyNode* node = Locate(hive, key, true);
  if (!node) return false;
  node->SetValue(value);
  return true;
}

bool RegDeleteTree(Hive hive, const std::string& key) {
  Lock lock(Mu());
  if (!KnownHive(hive)) return false;
  std::vector<std::string> parts = SplitKey(key);
  if (parts.empty()) return false;  // never a whole hive
  if (Locked(hive, key)) return false;
  auto real = RealKey(hive, std::move(parts));
  const std::string last = real.second.back();
  real.second.pop_back();
  RegKeyNode* parent = Walk(real.first, real.second, false);
  return parent && parent->RemoveChild(last);
}

bool RegDeleteValue(Hive hive, const std::string& key, const std::string& name) {
  Lock lock(Mu());
  if (Locked(hive, key)) return false;
  RegKeyNode* node = Locate(hive, key, false);
  return node && node->RemoveValue(name);
}

}  // namespace kvo::plat

namespace kvo::plat::posix {
using namespace detail;

bool LoadRegText(const std::string& regText) {
  std::string text = regText;
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
    std::u16string w;
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
      w += static_cast<char16_t>(static_cast<unsigned char>(text[i]) | (static_cast<unsigned char>(text[i + 1]) << 8));
    }
    text = Utf16ToUtf8(w);
  } else if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    text = text.substr(3);
  }

  // Physical lines, then logical lines (a trailing "\" continues the value).
  std::vector<std::string> lines;
  {
    std::string cur;
    bool continuing = false;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string raw = text.substr(start, end - start);
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      std::string piece = continuing ? Trim(raw) : raw;
      const std::string right = Trim(piece);
      const bool more = !right.empty() && right.back() == '\\' && right[0] != '[';
      if (more) piece = right.substr(0, right.size() - 1);
      cur += piece;
      continuing = more;
      if (!more) {
        lines.push_back(cur);
        cur.clear();
      }
      start = end + 1;
    }
    if (!cur.empty()) lines.push_back(cur);
  }

  std::size_t n = 0;
  while (n < lines.size() && Trim(lines[n]).empty()) ++n;
  if (n == lines.size()) return false;
  const std::string header = Trim(lines[n]);
  bool ansi;
  if (header == "REGEDIT4") {
    ansi = true;
  } else if (header == "Windows Registry Editor Version 5.00") {
    ansi = false;
  } else {
    return false;
  }
  if (ansi && !IsValidUtf8(text)) {
    for (auto& l : lines) l = Cp1252ToUtf8(l);
  }

  Lock lock(Mu());
  bool ok = true;
  RegKeyNode* key = nullptr;
  for (++n; n < lines.size(); ++n) {
    const std::string line = Trim(lines[n]);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      key = nullptr;
      const std::size_t close = line.rfind(']');
      if (close == std::string::npos) {
        ok = false;
        continue;
      }
      std::string path = line.substr(1, close - 1);
      const bool remove = !path.empty() && path[0] == '-';
      if (remove) path = path.substr(1);
      Hive hive;
      std::string rest;
      if (!SplitHive(path, hive, rest)) {
        ok = false;
        continue;
      }
      if (remove) {
        plat::IgnoreResult(RegDeleteTree(hive, rest));
      } else {
        key = Locate(hive, rest, true);
      }
      continue;
    }
    if (line[0] != '@' && line[0] != '"') {
      ok = false;
      continue;
    }
    if (!ApplyValueLine(line, key, ansi)) ok = false;
  }
  return ok;
}

std::string SaveRegText() {
  Lock lock(Mu());
  std::string out = "Windows Registry Editor Version 5.00\r\n\r\n";
  for (const auto& h : kHiveNames) {
    if (h.hive == Hive::ClassesRoot) continue;  // saved under HKLM\SOFTWARE\Classes
    const auto it = S().hives.find(h.hive);
    if (it != S().hives.end()) WriteKey(h.longName, it->second, true, out);
  }
  return out;
}

void ClearRegistry() {
  Lock lock(Mu());
  S().hives.clear();
  S().lockedKeys.clear();
}

void LockRegistryKey(Hive hive, const std::string& key) {
  Lock lock(Mu());
  std::vector<std::string> parts = RealKey(hive, SplitKey(key)).second;
  for (auto& p : parts) p = FoldName(p);
  S().lockedKeys.emplace_back(RealKey(hive, SplitKey(key)).first, std::move(parts));
}

}  // namespace kvo::plat::posix
