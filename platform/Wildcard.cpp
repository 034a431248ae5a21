// Case folding and our own wildcard matcher.
//
// Matching rules (on the long name only, never an 8.3 alias):
//  - "*" matches any run of characters (also none), "?" exactly one character
//    (never none, so "file????._dd" does not take "file001._dd").
//  - Case is ignored the way the file system ignores it: ASCII, Latin-1,
//    Latin Extended-A, Greek and Cyrillic letters fold to lower case.
//  - Two quirks of Windows patterns are kept because users type them:
//    a pattern ending in ".*" also takes a name equal to its stem without the dot
//    ("*.*" takes every name, "readme.*" takes "readme"); a pattern ending in a
//    plain "." takes only names without any dot that match the stem ("*." is
//    "names without an extension").
#include <string_view>
#include <vector>

#include "platform/HelperLib.h"
#include "platform/HelperText.h"

namespace kvo {
namespace {

char32_t FoldCodePoint(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
  if (c & text::kRawByte) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c < 0x100) return c;
  if (c <= 0x17F) {
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    return c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  // Paired Cyrillic letters: upper case even, lower case odd (odd/even in 04C1..04CE).
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF)) return c | 1;
  if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c + 1 : c;
  return c;
}

std::u32string FoldedCodePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) out.push_back(FoldCodePoint(text::NextCodePoint(s, i)));
  return out;
}

// Iterative "*"/"?" match with single-star backtracking: linear in practice,
// never exponential on patterns such as "*a*a*a*b". Both sides already folded.
template <class View>
bool MatchPlain(View p, View n) {
  constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t pi = 0, ni = 0, starP = npos, starN = 0;
  while (ni < n.size()) {
    // The star first: a name may hold a literal "*", which must not use it up.
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (starP != npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

// The whole rule, quirks included, over folded text of either width.
template <class View>
bool MatchFolded(View p, View n) {
  if (MatchPlain(p, n)) return true;
  if (p.size() >= 2 && p[p.size() - 2] == '.' && p[p.size() - 1] == '*') return MatchPlain(p.substr(0, p.size() - 2), n);
  if (p.back() == '.' && n.find('.') == View::npos) return MatchPlain(p.substr(0, p.size() - 1), n);
  return false;
}

std::string FoldAscii(const std::string& s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  return out;
}

}  // namespace

std::string FoldCase(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) text::AppendUtf8(out, FoldCodePoint(text::NextCodePoint(s, i)));
  return out;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (FoldCodePoint(text::NextCodePoint(a, i)) != FoldCodePoint(text::NextCodePoint(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  if (pattern.empty() || name.empty()) return false;
  // Most names and patterns are plain ASCII: match their bytes without decoding.
  if (text::IsAscii(pattern) && text::IsAscii(name)) {
    const std::string p = FoldAscii(pattern), n = FoldAscii(name);
    return MatchFolded(std::string_view(p), std::string_view(n));
  }
  const std::u32string p = FoldedCodePoints(pattern), n = FoldedCodePoints(name);
  return MatchFolded(std::u32string_view(p), std::u32string_view(n));
}

bool WildcardMatchAny(const std::string& patternList, const std::string& name) {
  std::string_view rest(patternList);
  while (true) {
    const std::size_t semi = rest.find(';');
    const std::string_view piece = text::TrimBlanksAndTabs(rest.substr(0, semi));
    if (!piece.empty() && WildcardMatch(std::string(piece), name)) return true;
    if (semi == std::string_view::npos) return false;
    rest.remove_prefix(semi + 1);
  }
}

WildcardList::WildcardList(const std::string& patternList) {
  std::string_view rest(patternList);
  while (true) {
    const std::size_t semi = rest.find(';');
    const std::string_view piece = text::TrimBlanksAndTabs(rest.substr(0, semi));
    if (!piece.empty()) {
      const std::string p(piece);
      allAscii_ = allAscii_ && text::IsAscii(p);
      ascii_.push_back(FoldAscii(p));
      wide_.push_back(FoldedCodePoints(p));
    }
    if (semi == std::string_view::npos) break;
    rest.remove_prefix(semi + 1);
  }
}

bool WildcardList::Matches(const std::string& name) const {
  if (name.empty() || wide_.empty()) return false;
  if (allAscii_ && text::IsAscii(name)) {
    const std::string n = FoldAscii(name);
    for (const std::string& p : ascii_)
      if (MatchFolded(std::string_view(p), std::string_view(n))) return true;
    return false;
  }
  const std::u32string n = FoldedCodePoints(name);
  for (const std::u32string& p : wide_)
    if (MatchFolded(std::u32string_view(p), std::u32string_view(n))) return true;
  return false;
}

}  // namespace kvo
