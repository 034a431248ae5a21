// Text conversions of the portable platform: UTF-8/UTF-16, Windows-1252, name folding.
#include "platform/HelperText.h"
#include "platform/posix/PosixInternal.h"

namespace kvo::plat::posix::detail {
namespace {

// Decodes one code point; malformed input yields U+FFFD and consumes one byte.
char32_t Decode(const std::string& s, std::size_t& i, bool* bad = nullptr) {
  const char32_t cp = text::NextCodePoint(s, i);
  if (!(cp & text::kRawByte)) return cp;
  if (bad) *bad = true;
  return 0xFFFD;
}

void Encode(char32_t cp, std::string& out) { text::AppendUtf8(out, cp); }

char32_t Upper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs: even upper, odd lower, except a run that is odd upper.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

// Windows-1252 0x80..0x9F; 0 marks the five undefined bytes.
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = Decode(s, i);
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(const std::u16string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    Encode(c, out);
  }
  return out;
}

std::string FoldName(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  bool ascii = true;
  for (char ch : s) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
  if (ascii) {
    for (char ch : s) out += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 0x20) : ch;
    return out;
  }
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    bool bad = false;
    const char32_t cp = Decode(s, i, &bad);
    if (bad) {
      out.append(s, start, i - start);  // keep undecodable bytes as they are
    } else {
      Encode(Upper(cp), out);
    }
  }
  return out;
}

bool SameName(const std::string& a, const std::string& b) { return a == b || FoldName(a) == FoldName(b); }

bool IsValidUtf8(const std::string& s) {
  bool bad = false;
  for (std::size_t i = 0; i < s.size() && !bad;) Decode(s, i, &bad);
  return !bad;
}

std::string ToRegString(const std::string& utf8) {
  const std::u16string w = Utf8ToUtf16(utf8);
  std::string out;
  out.reserve(w.size() * 2 + 2);
  for (char16_t c : w) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  out += std::string(2, '\0');
  return out;
}

std::string Cp1252ToUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else if (b < 0xA0) {
      const char16_t c = kCp1252High[b - 0x80];
      Encode(c ? c : 0xFFFD, out);
    } else {
      Encode(b, out);
    }
  }
  return out;
}

std::string Utf8ToCp1252(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = Decode(s, i);
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    char mapped = '?';
    for (int k = 0; k < 32; ++k) {
      if (kCp1252High[k] != 0 && kCp1252High[k] == cp) mapped = static_cast<char>(0x80 + k);
    }
    out += mapped;
  }
  return out;
}

}  // namespace kvo::plat::posix::detail

namespace kvo::plat {

std::string AnsiToUtf8(const std::string& s) { return posix::detail::Cp1252ToUtf8(s); }
std::string Utf8ToAnsi(const std::string& s) { return posix::detail::Utf8ToCp1252(s); }

}  // namespace kvo::plat
