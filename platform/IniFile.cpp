// Section/key/value text files (kvo.dll, tips.dll, menus.dll).
//
// Format: "[Section]" lines open a section; "key=value" lines inside one hold
// values. Section and key names are trimmed of blanks and compared without
// regard to case; the value is everything after the first "=" up to the line
// end, untrimmed. Lines end in CR LF, LF or CR. Lines that are neither (garbage,
// binary bytes, keys before any section) are ignored when reading and kept as
// they are when writing. When a section or key occurs twice the first wins.
//
// Writing replaces the value of the key in place (the key's own spelling and
// every other line stay byte for byte), adds the key at the end of its section,
// or adds the section at the end of the file. A value cannot hold a line break:
// CR and LF are dropped from it, so a value can never forge another line. Names
// that cannot be stored (empty, with a line break, a key with "=" or beginning
// with "[", a section with "]") are refused and the text is left unchanged.
//
// The files are 8-bit text in the system code page: reads convert the whole
// text to UTF-8; writes convert only the lines they compare or write, so the
// bytes of every other line survive even when they are not valid text.
#include <string_view>
#include <unordered_set>

#include "platform/HelperLib.h"
#include "platform/HelperText.h"

namespace kvo {
namespace {

struct LineRef {
  std::size_t begin = 0;  // first byte of the line
  std::size_t end = 0;    // one past its last byte before the line end
  std::size_t next = 0;   // first byte of the following line
};

// Walks the lines of text; f returns false to stop.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t e = pos;
    while (e < text.size() && text[e] != '\r' && text[e] != '\n') ++e;
    std::size_t next = e;
    if (next < text.size()) {
      next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
    }
    if (!f(LineRef{pos, e, next})) return;
    pos = next;
  }
}

// A section header's name, or nullopt when the line is no header.
std::optional<std::string_view> HeaderName(std::string_view line) {
  const std::string_view t = text::TrimBlanksAndTabs(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  const std::size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return text::TrimBlanksAndTabs(t.substr(1, close - 1));
}

std::string Same(std::string_view s) { return std::string(s); }

template <class Decode>
std::string ReadCore(std::string_view textIn, const std::string& sectionIn, const std::string& keyIn,
                     Decode decode) {
  const std::string section(text::TrimBlanksAndTabs(sectionIn));
  const std::string key(text::TrimBlanksAndTabs(keyIn));
  if (section.empty() || key.empty()) return {};
  std::string result;
  bool inSection = false;
  ForEachLine(textIn, [&](const LineRef& l) {
    const std::string_view line = textIn.substr(l.begin, l.end - l.begin);
    if (auto name = HeaderName(line)) {
      inSection = EqualsNoCase(decode(*name), section);
      return true;
    }
    if (!inSection) return true;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return true;
    if (!EqualsNoCase(decode(text::TrimBlanksAndTabs(line.substr(0, eq))), key)) return true;
    result = decode(line.substr(eq + 1));
    return false;
  });
  return result;
}

bool StorableName(const std::string& name, char forbidden) {
  return !name.empty() && name.find_first_of("\r\n") == std::string::npos && name.find(forbidden) == std::string::npos;
}

template <class Decode, class Encode>
std::string WriteCore(const std::string& textIn, const std::string& sectionIn, const std::string& keyIn,
                      const std::string& valueIn, Decode decode, Encode encode) {
  const std::string section(text::TrimBlanksAndTabs(sectionIn));
  const std::string key(text::TrimBlanksAndTabs(keyIn));
  // A key that begins with "[" would read back as a section header.
  if (!StorableName(section, ']') || !StorableName(key, '=') || key.front() == '[') return textIn;
  std::string value;
  value.reserve(valueIn.size());
  for (char c : valueIn)
    if (c != '\r' && c != '\n') value.push_back(c);

  const std::string_view t(textIn);
  bool inSection = false, sectionSeen = false, inFirstSection = false;
  std::size_t insertAt = std::string::npos;  // after the last non-blank line of the first matching section
  std::size_t valueBegin = std::string::npos, valueEnd = 0;
  ForEachLine(t, [&](const LineRef& l) {
    const std::string_view line = t.substr(l.begin, l.end - l.begin);
    if (auto name = HeaderName(line)) {
      inSection = EqualsNoCase(decode(*name), section);
      inFirstSection = inSection && !sectionSeen;
      if (inFirstSection) insertAt = l.next;
      sectionSeen = sectionSeen || inSection;
      return true;
    }
    if (!inSection) return true;
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos && EqualsNoCase(decode(text::TrimBlanksAndTabs(line.substr(0, eq))), key)) {
      valueBegin = l.begin + eq + 1;
      valueEnd = l.end;
      return false;
    }
    if (inFirstSection && !text::TrimBlanksAndTabs(line).empty()) insertAt = l.next;
    return true;
  });

  std::string out;
  if (valueBegin != std::string::npos) {
    const std::string encoded = encode(value);
    if (t.substr(valueBegin, valueEnd - valueBegin) == encoded) return textIn;
    out.reserve(textIn.size() + encoded.size());
    out.append(t.substr(0, valueBegin)).append(encoded).append(t.substr(valueEnd));
    return out;
  }
  const bool endsOpen = !textIn.empty() && textIn.back() != '\n' && textIn.back() != '\r';
  if (insertAt != std::string::npos) {
    out.reserve(textIn.size() + key.size() + value.size() + 4);
    out.append(t.substr(0, insertAt));
    if (insertAt == textIn.size() && endsOpen) out.append("\r\n");
    out.append(encode(key + "=" + value)).append("\r\n").append(t.substr(insertAt));
    return out;
  }
  out = textIn;
  if (endsOpen) out.append("\r\n");
  out.append(encode("[" + section + "]")).append("\r\n").append(encode(key + "=" + value)).append("\r\n");
  return out;
}

std::string FromAnsi(std::string_view s) { return plat::AnsiToUtf8(std::string(s)); }
std::string ToAnsi(const std::string& s) { return plat::Utf8ToAnsi(s); }

}  // namespace

std::string IniRead(const std::string& text, const std::string& section, const std::string& key) {
  return ReadCore(text, section, key, Same);
}

std::string IniWrite(const std::string& text, const std::string& section, const std::string& key,
                     const std::string& value) {
  return WriteCore(text, section, key, value, Same, [](const std::string& s) { return s; });
}

std::vector<std::pair<std::string, std::string>> IniSectionEntries(const std::string& text,
                                                                   const std::string& sectionIn) {
  std::vector<std::pair<std::string, std::string>> out;
  const std::string section(text::TrimBlanksAndTabs(sectionIn));
  if (section.empty()) return out;
  const std::string_view t(text);
  bool inSection = false;
  std::unordered_set<std::string> seen;  // folded keys taken so far
  ForEachLine(t, [&](const LineRef& l) {
    const std::string_view line = t.substr(l.begin, l.end - l.begin);
    if (auto name = HeaderName(line)) {
      inSection = EqualsNoCase(std::string(*name), section);
      return true;
    }
    const std::size_t eq = inSection ? line.find('=') : std::string_view::npos;
    if (eq == std::string_view::npos) return true;
    std::string key(text::TrimBlanksAndTabs(line.substr(0, eq)));
    if (key.empty() || !seen.insert(FoldCase(key)).second) return true;
    out.emplace_back(std::move(key), std::string(line.substr(eq + 1)));
    return true;
  });
  return out;
}

std::string SystemHelper::ReadIniValue(const std::string& file, const std::string& section, const std::string& key) {
  const auto bytes = plat::ReadFileBytes(file);
  if (!bytes) return {};
  return ReadCore(*bytes, section, key, FromAnsi);
}

void SystemHelper::WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                                 const std::string& value) {
  std::string bytes;
  if (auto read = plat::ReadFileBytes(file)) {
    bytes = std::move(*read);
  } else if (plat::Stat(file)) {
    return;  // there but unreadable (too big, locked): rewriting it would lose its contents
  }
  const std::string updated = WriteCore(bytes, section, key, value, FromAnsi, ToAnsi);
  if (updated != bytes) plat::IgnoreResult(plat::WriteFileBytes(file, updated));
}

}  // namespace kvo
