// The junk-file type store: the built-in types, the two type files beside the
// settings, and the shared lists the Advanced scan and the Options dialog read.
//
// File line: description, pattern, recommended flag, checked flag (and, on lines
// the type editor appends, "U"), separated by TAB. Shared entry (Mod().sJunkTypes):
// the line with every TAB turned into "|", then "|D" (default file) or "|U" (user file).
#pragma once

#include <string>
#include <vector>

namespace kvo {

inline constexpr const char* kDefaultJunkFile = "C:\\ORVEDataPath\\KVO\\defjunk.dll";
inline constexpr const char* kUserJunkFile = "C:\\ORVEDataPath\\KVO\\userjunk.dll";
// A default file shorter than this is taken for missing and gets the built-in table.
inline constexpr int kJunkFileLeastBytes = 20;
// A packed pattern list takes more patterns while it is at most this long.
inline constexpr std::size_t kJunkPatternPack = 240;

struct JunkType {
  std::string description;
  std::string pattern;
  std::string recommended;  // "Y" / "N"
  std::string checked;      // "Y" / "N"
  std::string source;       // entry field 4: "D" a default type, anything else a user type

  bool IsDefault() const { return source == "D"; }
  bool IsChecked() const { return checked == "Y"; }
};

// The 56 built-in types in their order (source "D").
const std::vector<JunkType>& BuiltInJunkTypes();

// A shared entry split at "|" (missing fields empty).
JunkType JunkTypeOfEntry(const std::string& entry);
// A file line of four fields. TAB, CR and LF inside a field become blanks, so a
// field can never add fields or lines.
std::string JunkTypeLine(const std::string& description, const std::string& pattern,
                         const std::string& recommended, const std::string& checked);
// The line the type editor appends to the user file: checked, recommended, "U".
std::string EditorJunkTypeLine(const std::string& description, const std::string& pattern);

// Packs patterns into ";"-joined lists: a list takes the next pattern while it is at
// most kJunkPatternPack characters long counting a ";" after each of its patterns.
// Always at least one (possibly empty) list.
std::vector<std::string> PackJunkPatterns(const std::vector<std::string>& patterns);

// Writes the built-in table when the default file is missing or too short, creates
// the user file when missing, and reloads Mod().sJunkTypes and Mod().sJunkPatterns
// from both files. Call after every change of either file.
void LoadJunkTypes();

// ---- writers for the Options dialog and the type editor (each then calls LoadJunkTypes)
// Appends one line to a type file (created when missing).
void AppendJunkTypeLine(const std::string& file, const std::string& line);
// Removes every user line whose pattern field equals `pattern` exactly.
void DeleteUserJunkTypes(const std::string& pattern);
// Replaces both files: each type's line goes to the default file when IsDefault(),
// else to the user file (recommended "Y"), in the given order.
void RewriteJunkTypeFiles(const std::vector<JunkType>& types);

}  // namespace kvo
