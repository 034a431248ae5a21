#include "platform/HelperText.h"

namespace kvo::text {

char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  }
  if (len == 0 || i + len > s.size()) {
    ++i;
    return kRawByte | b0;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kRawByte | b0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are not UTF-8; keep their bytes as they are.
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kRawByte | b0;
  }
  i += len;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp & kRawByte) {
    out.push_back(static_cast<char>(cp & 0xFF));
  } else if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf16LeToUtf8(std::string_view bytes, bool stopAtNul) {
  std::string out;
  out.reserve(bytes.size() / 2);
  const std::size_t n = bytes.size() / 2;
  auto unit = [&](std::size_t k) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                 (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
  };
  for (std::size_t k = 0; k < n; ++k) {
    char32_t u = unit(k);
    if (u == 0 && stopAtNul) break;
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < n) {
      const char32_t lo = unit(k + 1);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        ++k;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
    AppendUtf8(out, u);
  }
  return out;
}

std::string Utf8ToUtf16Le(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  auto put = [&](char32_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>((u >> 8) & 0xFF));
  };
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = NextCodePoint(s, i);
    if (cp & kRawByte) cp = 0xFFFD;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

std::string_view TrimBlanksAndTabs(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

bool IsSep(char c) { return c == '\\' || c == '/'; }

bool IsAscii(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool IsChildName(std::string_view name) {
  if (name.find_first_of("\\/") != std::string_view::npos) return false;
  return name.find_first_not_of(". ") != std::string_view::npos;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (out.empty()) return std::string(name);
  if (name.empty()) return out;
  if (!IsSep(out.back())) out.push_back('\\');
  out.append(name);
  return out;
}

std::optional<std::string> ChildPath(std::string_view folder, std::string_view name) {
  if (folder.empty() || !IsChildName(name)) return std::nullopt;
  return JoinPath(folder, name);
}

std::string NormalizePath(std::string_view path) {
  std::string out;
  out.reserve(path.size() + 1);
  std::size_t i = 0;
  if (path.size() >= 2 && IsSep(path[0]) && IsSep(path[1])) {
    out = "\\\\";
    i = 2;
    while (i < path.size() && IsSep(path[i])) ++i;
  }
  for (; i < path.size(); ++i) {
    if (IsSep(path[i])) {
      if (out.empty() || out.back() != '\\') out.push_back('\\');
    } else {
      out.push_back(path[i]);
    }
  }
  if (out.size() == 2 && out[1] == ':') out.push_back('\\');
  while (out.size() > 1 && out.back() == '\\' && !IsDriveRoot(out) && out != "\\\\") out.pop_back();
  return out;
}

bool IsDriveRoot(std::string_view p) { return p.size() == 3 && p[1] == ':' && p[2] == '\\'; }

namespace {
// A drive path or "\\server\share\..." with a part below the root and no part
// (server and share included) made only of dots and blanks.
bool PlainBelowRoot(std::string_view p) {
  std::size_t pos = 0;
  const bool drive = p.size() >= 3 && p[1] == ':' && p[2] == '\\' &&
                     ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
  if (drive) {
    pos = 3;
  } else if (p.size() > 2 && p[0] == '\\' && p[1] == '\\') {
    // Server and share are the root of a network path.
    const std::size_t server = p.find('\\', 2);
    if (server == std::string_view::npos || server == 2) return false;
    const std::size_t share = p.find('\\', server + 1);
    if (share == std::string_view::npos || share == server + 1) return false;
    pos = share + 1;
  } else {
    return false;
  }
  if (pos >= p.size()) return false;
  // Server and share are checked too: Windows resolves "\\srv\.\x" to the share "x".
  if (!drive) pos = 2;
  while (pos < p.size()) {
    std::size_t end = p.find('\\', pos);
    if (end == std::string_view::npos) end = p.size();
    const std::string_view part = p.substr(pos, end - pos);
    if (part.find_first_not_of(". ") == std::string_view::npos) return false;
    pos = end + 1;
  }
  return true;
}
}  // namespace

bool IsBelowRoot(std::string_view p) {
  // "\\?\" and "\\.\" hand the rest to the object manager unparsed: judge what
  // follows them (one prefix only), a drive path or "UNC\server\share\..."; anything
  // else ("GLOBALROOT\Device\...", a volume name) is refused.
  static constexpr std::string_view kPrefixes[] = {"\\\\?\\", "\\\\.\\", "\\??\\"};
  for (std::string_view prefix : kPrefixes) {
    if (p.substr(0, prefix.size()) != prefix) continue;
    std::string_view rest = p.substr(prefix.size());
    if (rest.size() >= 4 && (rest[0] == 'U' || rest[0] == 'u') && (rest[1] == 'N' || rest[1] == 'n') &&
        (rest[2] == 'C' || rest[2] == 'c') && rest[3] == '\\') {
      std::string unc = "\\\\";
      unc.append(rest.substr(4));
      return PlainBelowRoot(unc);
    }
    return rest.size() >= 2 && rest[1] == ':' && PlainBelowRoot(rest);
  }
  return PlainBelowRoot(p);
}

}  // namespace kvo::text
