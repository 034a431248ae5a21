#include "advanced/LikePattern.h"

#include <vector>

#include "platform/HelperText.h"

namespace kvo {

namespace {

std::u32string CodePoints(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) out.push_back(text::NextCodePoint(s, i));
  return out;
}

// Matches one character against the list that starts after "[" at p[k]; sets end to
// the index after "]". False with end = npos when the list is not closed.
bool InList(const std::u32string& p, std::size_t k, char32_t c, std::size_t& end) {
  bool negate = false;
  if (k < p.size() && p[k] == U'!') {
    negate = true;
    ++k;
  }
  bool hit = false;
  bool first = true;
  while (k < p.size() && (p[k] != U']' || first)) {
    first = false;
    char32_t lo = p[k];
    char32_t hi = lo;
    if (k + 2 < p.size() && p[k + 1] == U'-' && p[k + 2] != U']') {
      hi = p[k + 2];
      k += 3;
    } else {
      ++k;
    }
    if (lo <= c && c <= hi) hit = true;
  }
  if (k >= p.size()) {
    end = std::u32string::npos;
    return false;
  }
  end = k + 1;
  return hit != negate;
}

}  // namespace

bool LikeMatch(const std::string& textIn, const std::string& patternIn) {
  const std::u32string t = CodePoints(textIn);
  const std::u32string p = CodePoints(patternIn);
  // Greedy match with one back-track point: the last "*" seen.
  std::size_t ti = 0, pi = 0;
  std::size_t starP = std::u32string::npos, starT = 0;
  while (ti < t.size()) {
    bool step = false;
    if (pi < p.size()) {
      const char32_t pc = p[pi];
      if (pc == U'*') {
        starP = ++pi;
        starT = ti;
        continue;
      }
      std::size_t next = pi + 1;
      if (pc == U'?') {
        step = true;
      } else if (pc == U'#') {
        step = t[ti] >= U'0' && t[ti] <= U'9';
      } else if (pc == U'[') {
        std::size_t end = 0;
        step = InList(p, pi + 1, t[ti], end);
        if (end == std::u32string::npos) return false;
        next = end;
      } else {
        step = pc == t[ti];
      }
      if (step) {
        ++ti;
        pi = next;
        continue;
      }
    }
    if (starP == std::u32string::npos) return false;
    pi = starP;
    ti = ++starT;
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

}  // namespace kvo
