#include "advanced/JunkTypes.h"

#include "advanced/TextLines.h"
#include "core/mdlPubSelf.h"
#include "platform/GoOn.h"
#include "platform/HelperLib.h"
#include "platform/Platform.h"

namespace kvo {

const std::vector<JunkType>& BuiltInJunkTypes() {
  static const std::vector<JunkType> kTypes = [] {
    struct Row {
      const char* description;
      const char* pattern;
      const char* recommended;
      const char* checked;
    };
    static const Row kRows[] = {
        {"Backup Files", "*.old", "Y", "Y"},
        {"Backup Files", "*.bak", "N", "N"},
        {"Backup Files", "*.prv", "Y", "Y"},
        {"Backup Files", "*.syd", "N", "N"},
        {"Backup Files", "*.sik", "N", "N"},
        {"CorelDraw Backup Files", "*.cdr_", "N", "N"},
        {"Description for Zip Files", "*.diz", "N", "N"},
        {"Error Log Files", "*.err", "Y", "Y"},
        {"Error Log Files", "*errorlog.txt", "Y", "Y"},
        {"Excel Backup Files", "*.xlk", "N", "N"},
        {"File Fragments", "file0*.chk", "Y", "Y"},
        {"File Fragments", "chklist.m*", "Y", "Y"},
        {"File Fragments", "file????._dd", "Y", "N"},
        {"Full Text Group Files", "*.ftg", "Y", "Y"},
        {"Full Text Search Files", "*.fts", "Y", "Y"},
        {"Installer Temporary Files", "*.%%%", "Y", "N"},
        {"Installer Temporary Files", "*.@@@", "Y", "Y"},
        {"Installer Temporary Files", "*.$$$", "Y", "Y"},
        {"Installer Temporary Files", "mscreate.dir", "Y", "Y"},
        {"Installer Temporary Files", "imagedb.aid", "Y", "Y"},
        {"Intermediate Files", "*.ilk", "N", "N"},
        {"Intermediate Files", "*.aps", "N", "N"},
        {"Intermediate Files", "*.ncb", "N", "N"},
        {"Log Files", "*.log", "Y", "Y"},
        {"Log Files", "*log.txt", "N", "N"},
        {"Log Files", "log*.txt", "N", "N"},
        {"Log Files", "*.log?", "N", "Y"},
        {"Mac Photoshop to Windows Temporary Files", "*.#res", "Y", "N"},
        {"MacroMedia Xtra Cache Files", "*.mch", "Y", "Y"},
        {"Memory Dump Files", "*.dmp", "Y", "Y"},
        {"Newsgroup Temporary Files", "0???????.nch", "Y", "Y"},
        {"Pictures Preview Index Files", "thumbs.db", "Y", "Y"},
        {"Precompiled Header Files", "*.pch", "N", "N"},
        {"Prefetch Files", "*exe-*.pf", "N", "N"},
        {"Search Temporary Files", "*.fnd", "Y", "Y"},
        {"Temporary Files", "*.~*", "Y", "Y"},
        {"Temporary Files", "~*.*", "Y", "Y"},
        {"Temporary Files", "*.---", "Y", "Y"},
        {"Temporary Files", "*.^*", "N", "Y"},
        {"Temporary Files", "*.??~", "N", "Y"},
        {"Temporary Files", "*.??$", "Y", "Y"},
        {"Temporary Files", "*.tmp", "Y", "Y"},
        {"Temporary Files", "*._mp", "Y", "Y"},
        {"Temporary Files", "*.$*", "Y", "Y"},
        {"Temporary Files", "*.temp", "N", "Y"},
        {"Temporary Files", "*.___", "N", "Y"},
        {"Temporary Files", "*.~mp", "N", "Y"},
        {"Temporary Files", "*.$db", "N", "Y"},
        {"Temporary Files", "*.?$?", "N", "Y"},
        {"Temporary Files", "*.?~?", "N", "Y"},
        {"Temporary Files", "*.db$", "N", "Y"},
        {"Temporary Files", "*.^", "N", "Y"},
        {"Temporary Files", "*.detmp", "N", "Y"},
        {"Windows Help Index Files", "*.gid", "Y", "Y"},
        {"Word Backup Files", "*.wbk", "N", "N"},
        {"WordPerfect Temporary Files", "*.spc", "N", "N"},
    };
    std::vector<JunkType> out;
    for (const Row& r : kRows) out.push_back({r.description, r.pattern, r.recommended, r.checked, "D"});
    return out;
  }();
  return kTypes;
}

JunkType JunkTypeOfEntry(const std::string& entry) {
  std::string fields[5];
  std::size_t pos = 0;
  for (std::string& f : fields) {
    const std::size_t bar = entry.find('|', pos);
    f = entry.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
    if (bar == std::string::npos) break;
    pos = bar + 1;
  }
  return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

namespace {

std::string Field(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return s;
}

TextFileHelper& Lines() {
  static TextFileHelper helper;  // holds no state of its own
  return helper;
}

// Blanks off both ends (blanks only, as the program's texts trim).
std::string TrimmedBlanks(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Adds the lines of one type file to the two lists.
void ReadTypeFile(const std::string& file, const char* mark, std::vector<std::string>& types,
                  std::vector<std::string>& patterns) {
  for (const std::string& line : ReadTextLines(file)) {
    std::string entry = line;
    for (char& c : entry)
      if (c == '\t') c = '|';
    types.push_back(entry + "|" + mark);
    const std::string trimmed = TrimmedBlanks(line);
    const std::size_t tab = trimmed.find('\t');
    if (tab != std::string::npos) patterns.push_back(trimmed.substr(tab + 1, trimmed.find('\t', tab + 1) - tab - 1));
  }
}

}  // namespace

std::string JunkTypeLine(const std::string& description, const std::string& pattern,
                         const std::string& recommended, const std::string& checked) {
  return Field(description) + "\t" + Field(pattern) + "\t" + Field(recommended) + "\t" + Field(checked);
}

std::string EditorJunkTypeLine(const std::string& description, const std::string& pattern) {
  return JunkTypeLine(description, pattern, "Y", "Y") + "\tU";
}

std::vector<std::string> PackJunkPatterns(const std::vector<std::string>& patterns) {
  std::vector<std::string> packs(1);
  for (const std::string& p : patterns) {
    if (packs.back().size() > kJunkPatternPack) packs.emplace_back();
    packs.back() += p + ";";
  }
  for (std::string& pack : packs)
    if (!pack.empty() && pack.back() == ';') pack.pop_back();
  return packs;
}

void LoadJunkTypes() {
  // Each step stands alone: one that fails leaves the next to run.
  try {
    const auto st = plat::Stat(kDefaultJunkFile);
    if (!st || st->IsDir() || st->size < static_cast<std::uint64_t>(kJunkFileLeastBytes)) {
      const std::vector<JunkType>& table = BuiltInJunkTypes();
      // Three appends of 25, 25 and 6 lines.
      for (std::size_t from = 0; from < table.size(); from += 25) {
        std::string block;
        for (std::size_t i = from; i < table.size() && i < from + 25; ++i) {
          if (i > from) block += "\r\n";
          block += JunkTypeLine(table[i].description, table[i].pattern, table[i].recommended, table[i].checked);
        }
        Lines().AppendLine(kDefaultJunkFile, block);
      }
    }
  } catch (...) {
    plat::GoOnRegardless("LoadJunkTypes");
  }

  std::vector<std::string> types;
  std::vector<std::string> patterns;
  try {
    ReadTypeFile(kDefaultJunkFile, "D", types, patterns);
  } catch (...) {
    plat::GoOnRegardless("LoadJunkTypes");
  }
  try {
    if (!plat::Stat(kUserJunkFile)) plat::IgnoreResult(plat::WriteFileBytes(kUserJunkFile, ""));
    ReadTypeFile(kUserJunkFile, "U", types, patterns);
  } catch (...) {
    plat::GoOnRegardless("LoadJunkTypes");
  }
  if (types.empty()) types.emplace_back();
  mdlPubSelf& m = Mod();
  m.sJunkTypes = std::move(types);
  m.sJunkPatterns = PackJunkPatterns(patterns);
}

void AppendJunkTypeLine(const std::string& file, const std::string& line) {
  try {
    Lines().AppendLine(file, line);
  } catch (...) {
    plat::GoOnRegardless("AppendJunkTypeLine");
  }
}

void DeleteUserJunkTypes(const std::string& pattern) {
  try {
    Lines().DeleteLinesByField(kUserJunkFile, pattern, "\t", 1);
  } catch (...) {
    plat::GoOnRegardless("DeleteUserJunkTypes");
  }
}

namespace {
// Written beside the file and put in its place in one step, so an interrupted save
// leaves the old list or the new one, never half of one.
void WriteWhole(const std::string& file, const std::string& bytes) {
  const std::string temp = file + ".new";
  if (plat::WriteFileBytes(temp, bytes) && plat::MoveFileReplacing(temp, file)) return;
  plat::IgnoreResult(plat::DeleteFileForced(temp));
}
}  // namespace

void RewriteJunkTypeFiles(const std::vector<JunkType>& types) {
  if (types.empty()) return;
  std::string defaults;
  std::string users;
  for (const JunkType& t : types) {
    if (t.IsDefault())
      defaults += JunkTypeLine(t.description, t.pattern, t.recommended, t.checked) + "\r\n";
    else
      users += JunkTypeLine(t.description, t.pattern, "Y", t.checked) + "\r\n";
  }
  try {
    WriteWhole(kDefaultJunkFile, plat::Utf8ToAnsi(defaults));
  } catch (...) {
    plat::GoOnRegardless("RewriteJunkTypeFiles");
  }
  try {
    WriteWhole(kUserJunkFile, plat::Utf8ToAnsi(users));
  } catch (...) {
    plat::GoOnRegardless("RewriteJunkTypeFiles");
  }
}

}  // namespace kvo
