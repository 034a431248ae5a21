// Reading a setting's text as a signed 16-bit whole number.
#include "engine/WholeNumber.h"

#include <cstddef>
#include <string>

namespace kvo {

namespace {

constexpr long kLowest = -32768;
constexpr long kHighest = 32767;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

std::optional<std::int16_t> InRange(long v) {
  if (v < kLowest || v > kHighest) return std::nullopt;
  return static_cast<std::int16_t>(v);
}

// "&H1E", "&O17": digits of the base after the prefix, nothing else.
std::optional<std::int16_t> Radix(std::string_view s) {
  const char kind = s[1];
  const int base = kind == 'H' || kind == 'h' ? 16 : kind == 'O' || kind == 'o' ? 8 : 0;
  if (base == 0 || s.size() == 2) return std::nullopt;
  long v = 0;
  for (std::size_t i = 2; i < s.size(); ++i) {
    const int d = DigitValue(s[i]);
    if (d >= base) return std::nullopt;
    v = v * base + d;
    if (v > kHighest) return std::nullopt;  // stops the growth as well
  }
  return InRange(v);
}

}  // namespace

std::optional<std::int16_t> WholeNumber16(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  const std::string_view s = text.substr(b, e - b);
  if (s.size() >= 2 && s[0] == '&') return Radix(s);

  std::size_t i = 0;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // The significant digits (no leading zeros) and the power of ten they are scaled by.
  std::string digits;
  long scale = 0;
  bool anyDigit = false;
  while (i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && anyDigit && i + 1 < s.size() && IsDigit(s[i + 1])))) {
    if (s[i] != ',') {
      anyDigit = true;
      if (!digits.empty() || s[i] != '0') digits += s[i];
    }
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      anyDigit = true;
      if (!digits.empty() || s[i] != '0') digits += s[i];
      --scale;
      ++i;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    const bool down = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    if (i == s.size() || !IsDigit(s[i])) return std::nullopt;
    long exponent = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i)
      if (exponent < 1000000) exponent = exponent * 10 + (s[i] - '0');  // far past any use
    scale += down ? -exponent : exponent;
  }
  if (i != s.size()) return std::nullopt;
  if (digits.empty()) return std::int16_t{0};

  // The whole part has digits.size() + scale digits; more than six is out of range
  // whatever they are.
  const long wholeDigits = static_cast<long>(digits.size()) + scale;
  if (wholeDigits > 6) return std::nullopt;
  long whole = 0;
  for (long k = 0; k < wholeDigits; ++k)
    whole = whole * 10 + (k < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(k)] - '0' : 0);
  // Half to even, from the first dropped digit and whether any later one is not zero.
  if (wholeDigits >= 0 && wholeDigits < static_cast<long>(digits.size())) {
    const char first = digits[static_cast<std::size_t>(wholeDigits)];
    const bool moreAfter = digits.find_first_not_of('0', static_cast<std::size_t>(wholeDigits) + 1) != std::string::npos;
    if (first > '5' || (first == '5' && (moreAfter || whole % 2 == 1))) ++whole;
  }
  return InRange(negative ? -whole : whole);
}

}  // namespace kvo
