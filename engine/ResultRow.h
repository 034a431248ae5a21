// Result rows and action tags: the one store of findings between a scan and a clean.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/ui/Controls.h"

namespace kvo {

// One registry value or key named by a tag.
struct RegTarget {
  std::string hive;   // "HKEY_CURRENT_USER", ...
  std::string key;    // below the hive, no leading "\"
  std::string value;  // value name for RI/RIs, untrimmed; unused for RK
};

// What the clean and the result commands do with a row. The tag keeps the parts its
// writer gave; readers never split the notation text.
struct ActionTag {
  std::string kind;                // "F", "P", "DUR", "FT", "RE", "Cmd", "WSL", "RK", "RI", "RIs"
  std::string data;                // FT: path, Cmd: command line, WSL: log name
  std::vector<RegTarget> targets;  // RK: one (key), RI: one (value), RIs: two or more

  static ActionTag F() { return {"F", {}, {}}; }
  static ActionTag P() { return {"P", {}, {}}; }
  static ActionTag DUR() { return {"DUR", {}, {}}; }
  static ActionTag RE() { return {"RE", {}, {}}; }
  static ActionTag FT(const std::string& path) { return {"FT", path, {}}; }
  static ActionTag Cmd(const std::string& commandLine) { return {"Cmd", commandLine, {}}; }
  static ActionTag WSL(const std::string& logName) { return {"WSL", logName, {}}; }
  static ActionTag RK(const std::string& hive, const std::string& key) { return {"RK", {}, {{hive, key, {}}}}; }
  static ActionTag RI(const std::string& hive, const std::string& key, const std::string& value) {
    return {"RI", {}, {{hive, key, value}}};
  }
  static ActionTag RIs(std::vector<RegTarget> targets) { return {"RIs", {}, std::move(targets)}; }

  // The written notation ("RI: HKEY_CURRENT_USER, Software\\X, url1"); for display only.
  std::string Notation() const;
  bool IsFileKind() const { return kind == "F" || kind == "P" || kind == "FT"; }

  // Storage in a list row: the notation as the row's tag text, the parts beside it.
  void StoreIn(ui::ListItem& item) const;
  static ActionTag From(const ui::ListItem& item);
};

struct ResultRow {
  std::string type;
  bool checked = true;
  std::string name;
  std::string size;     // "#,0.#" kilobytes, "N/A", or a writer's fixed text
  std::string location;
  std::string sortKey;  // "00000000.0" form
  ActionTag tag;
  std::optional<std::uint32_t> foreColor;
};

// Size conventions: bytes / 1024 rounded to one decimal, ties to even.
double KilobytesOf(std::uint64_t bytes);
std::string SizeText(double kilobytes);     // "#,0.#": 2 -> "2.", 1234.5 -> "1,234.5"
std::string SortKeyText(double kilobytes);  // "00000000.0": 2 -> "00000002.0"
std::string SizeTextOfBytes(std::uint64_t bytes);
std::string SortKeyOfBytes(std::uint64_t bytes);
// A Size text read as a number (group separators allowed); nullopt when it is not a number.
std::optional<double> ParseSizeText(const std::string& text);
// Percentage caption "#%": rounds, no digit for zero ("%"), "100%" above 1.
std::string PercentText(double ratio);
// Rounds to a whole number with ties to the even number.
std::int64_t RoundHalfEven(double v);

// Appends a row to the main window's result list, fields in the writer's order.
void AddResultRow(const ResultRow& row);
// Shorthand for a file row of the folder scanners (tag "F").
void AddFileRow(const std::string& type, const std::string& name, std::uint64_t bytes,
                const std::string& location);

}  // namespace kvo
