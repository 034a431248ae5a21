// The wildcard matcher against a plain reference matcher written from the rules
// (folding left to FoldCase, which both share), and the list forms against each other.
#include <vector>

#include "platform/HelperLib.h"
#include "platform/HelperText.h"
#include "tests/fuzz/FuzzInput.h"

namespace {
std::u32string CodePoints(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) out.push_back(kvo::text::NextCodePoint(s, i));
  return out;
}

// "*" any run, "?" one code point, by plain dynamic programming.
bool Plain(const std::u32string& p, const std::u32string& n) {
  std::vector<std::vector<char>> m(p.size() + 1, std::vector<char>(n.size() + 1, 0));
  m[0][0] = 1;
  for (std::size_t i = 1; i <= p.size(); ++i) {
    for (std::size_t j = 0; j <= n.size(); ++j) {
      if (p[i - 1] == U'*') {
        m[i][j] = m[i - 1][j] || (j > 0 && m[i][j - 1]);
      } else if (j > 0) {
        m[i][j] = m[i - 1][j - 1] && (p[i - 1] == U'?' || p[i - 1] == n[j - 1]);
      }
    }
  }
  return m[p.size()][n.size()];
}

bool Reference(const std::string& pattern, const std::string& name) {
  if (pattern.empty() || name.empty()) return false;
  const std::u32string p = CodePoints(kvo::FoldCase(pattern)), n = CodePoints(kvo::FoldCase(name));
  if (Plain(p, n)) return true;
  if (p.size() >= 2 && p[p.size() - 2] == U'.' && p.back() == U'*') return Plain(p.substr(0, p.size() - 2), n);
  if (p.back() == U'.' && n.find(U'.') == std::u32string::npos) return Plain(p.substr(0, p.size() - 1), n);
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 512) return 0;  // the reference is quadratic
  kvo::fuzz::Fields in(data, size);
  const std::string pattern = in.Next(), name = in.Rest();
  const bool match = kvo::WildcardMatch(pattern, name);
  KVO_FUZZ_CHECK(match == Reference(pattern, name));
  // As one piece of a list (pieces are trimmed and split at ";", so only plain ones).
  if (pattern.find(';') == std::string::npos && kvo::text::TrimBlanksAndTabs(pattern) == pattern) {
    KVO_FUZZ_CHECK(kvo::WildcardMatchAny(pattern, name) == match);
    KVO_FUZZ_CHECK(kvo::WildcardList(pattern).Matches(name) == match);
  }
  KVO_FUZZ_CHECK(kvo::WildcardList(pattern).Matches(name) == kvo::WildcardMatchAny(pattern, name));
  return 0;
}
