#include "engine/ResultRow.h"

#include <cmath>
#include <cstdio>

#include "engine/EngineView.h"

namespace kvo {

namespace {

constexpr const char* kTargetSeparator = " ORVEKVORISSEP ";

// Kilobytes in tenths, rounded with ties to even, computed in integers so that a
// byte count that lands exactly on a half (256 bytes = 0.25 KB) is a true tie.
std::uint64_t TenthsOfBytes(std::uint64_t bytes) {
  const std::uint64_t whole = bytes / 1024, rest = bytes % 1024;
  std::uint64_t tenths = whole * 10 + rest * 10 / 1024;
  const std::uint64_t rem = rest * 10 % 1024;  // over 1024: the fraction of one tenth
  if (rem * 2 > 1024 || (rem * 2 == 1024 && tenths % 2 == 1)) ++tenths;
  return tenths;
}

std::string Grouped(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  const int lead = static_cast<int>(digits.size()) % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (static_cast<int>(i) - lead) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string SizeTextOfTenths(bool negative, std::uint64_t tenths) {
  std::string s = negative && tenths > 0 ? "-" : "";
  s += Grouped(tenths / 10) + ".";
  if (tenths % 10 != 0) s += static_cast<char>('0' + tenths % 10);
  return s;
}

std::string SortKeyOfTenths(bool negative, std::uint64_t tenths) {
  if (!negative || tenths == 0) {
    // At least eight digits, the point, one digit: written by hand, as rows are many.
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    *--p = static_cast<char>('0' + tenths % 10);
    *--p = '.';
    std::uint64_t whole = tenths / 10;
    int digits = 0;
    do {
      *--p = static_cast<char>('0' + whole % 10);
      whole /= 10;
      ++digits;
    } while (whole != 0);
    while (digits++ < 8) *--p = '0';
    return std::string(p, end);
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s%08llu.%llu", negative && tenths > 0 ? "-" : "",
                static_cast<unsigned long long>(tenths / 10), static_cast<unsigned long long>(tenths % 10));
  return buf;
}

// Tenths of a kilobyte value as the formats round it.
std::uint64_t TenthsOf(double kilobytes) {
  const double t = std::fabs(kilobytes) * 10.0;
  if (!(t < 1.8e19)) return 0;  // NaN or out of range: shown as zero
  // Past the signed range the halves no longer exist in a double: a plain cast is exact.
  if (t >= 9.0e18) return static_cast<std::uint64_t>(t);
  return static_cast<std::uint64_t>(RoundHalfEven(t));
}

std::string TargetText(const RegTarget& t, bool withValue) {
  std::string s = t.hive + ", " + t.key;
  if (withValue) s += ", " + t.value;
  return s;
}

}  // namespace

// ------------------------------------------------------------------ tags

std::string ActionTag::Notation() const {
  if (!targets.empty()) {
    std::string s = kind + ": ";
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (i > 0) s += kTargetSeparator;
      s += TargetText(targets[i], kind != "RK");
    }
    return s;
  }
  if (kind == "FT" || kind == "Cmd" || kind == "WSL" || !data.empty()) return kind + ": " + data;
  return kind;
}

// Parts: kind, data, then hive, key and value name of each target.
void ActionTag::StoreIn(ui::ListItem& item) const {
  item.Tag = Notation();
  item.TagParts.clear();
  item.TagParts.reserve(2 + 3 * targets.size());
  item.TagParts.push_back(kind);
  item.TagParts.push_back(data);
  for (const auto& t : targets) {
    item.TagParts.push_back(t.hive);
    item.TagParts.push_back(t.key);
    item.TagParts.push_back(t.value);
  }
}

ActionTag ActionTag::From(const ui::ListItem& item) {
  const auto& p = item.TagParts;
  if (p.size() >= 2 && (p.size() - 2) % 3 == 0) {
    ActionTag tag{p[0], p[1], {}};
    for (std::size_t i = 2; i < p.size(); i += 3) tag.targets.push_back({p[i], p[i + 1], p[i + 2]});
    return tag;
  }
  // A row without parts: only a bare kind can be taken from its text; anything
  // with data would need the text split, so it is left without an action.
  if (item.Tag.find(':') == std::string::npos && item.Tag.find(' ') == std::string::npos) return {item.Tag, {}, {}};
  return {};
}

// ------------------------------------------------------------------ sizes

std::int64_t RoundHalfEven(double v) {
  // Past what the integer holds (and NaN) the cast would be undefined: clamp.
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return INT64_MAX;
  if (v <= -9223372036854775808.0) return INT64_MIN;
  const double f = std::floor(v);
  const double diff = v - f;
  auto n = static_cast<std::int64_t>(f);
  if (diff > 0.5 || (diff == 0.5 && n % 2 != 0)) ++n;
  return n;
}

double KilobytesOf(std::uint64_t bytes) {
  const std::uint64_t t = TenthsOfBytes(bytes);
  return static_cast<double>(t / 10) + static_cast<double>(t % 10) / 10.0;
}

std::string SizeText(double kilobytes) { return SizeTextOfTenths(kilobytes < 0, TenthsOf(kilobytes)); }
std::string SortKeyText(double kilobytes) { return SortKeyOfTenths(kilobytes < 0, TenthsOf(kilobytes)); }
std::string SizeTextOfBytes(std::uint64_t bytes) { return SizeTextOfTenths(false, TenthsOfBytes(bytes)); }
std::string SortKeyOfBytes(std::uint64_t bytes) { return SortKeyOfTenths(false, TenthsOfBytes(bytes)); }

std::optional<double> ParseSizeText(const std::string& text) {
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  while (n > i && text[n - 1] == ' ') --n;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::string digits;
  bool anyDigit = false, point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits += c;
      anyDigit = true;
    } else if (c == ',' && !point && anyDigit && i + 1 < n && text[i + 1] >= '0' && text[i + 1] <= '9') {
      // a group separator sits between digits of the whole part
    } else if (c == '.' && !point) {
      digits += c;
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!anyDigit) return std::nullopt;
  const double v = std::strtod(digits.c_str(), nullptr);
  return negative ? -v : v;
}

std::string PercentText(double ratio) {
  if (ratio > 1) return "100%";
  if (!(ratio >= -1)) return "%";  // NaN, or a ratio no progress bar has
  // A number format rounds halves away from zero.
  const auto pct = static_cast<long long>(std::round(ratio * 100.0));
  return pct == 0 ? "%" : std::to_string(pct) + "%";
}

// ------------------------------------------------------------------ rows

void AddResultRow(const ResultRow& row) {
  ui::ListItem item;
  item.Text = row.type;
  item.Checked = row.checked;
  item.SubItems = {row.name, row.size, row.location, row.sortKey};
  row.tag.StoreIn(item);
  if (row.foreColor) item.ForeColor = *row.foreColor;
  View().ResultList().Add(std::move(item));
}

void AddFileRow(const std::string& type, const std::string& name, std::uint64_t bytes,
                const std::string& location) {
  // The scanners add rows by the hundred thousand: the item is built in place,
  // each text copied once.
  const std::uint64_t tenths = TenthsOfBytes(bytes);
  ui::ListItem item;
  item.Text = type;
  item.Checked = true;
  item.SubItems.reserve(4);
  item.SubItems.push_back(name);
  item.SubItems.push_back(SizeTextOfTenths(false, tenths));
  item.SubItems.push_back(location);
  item.SubItems.push_back(SortKeyOfTenths(false, tenths));
  static const ActionTag kFile = ActionTag::F();
  kFile.StoreIn(item);
  View().ResultList().Add(std::move(item));
}

}  // namespace kvo
