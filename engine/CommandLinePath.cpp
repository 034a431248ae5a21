#include "engine/CommandLinePath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/ScanFunction.h"

namespace kvo {

namespace {

// Positions were 16-bit numbers; longer values name nothing.
constexpr std::size_t kMaxCharacters = 32767;
// Existence tests and cuts one reading may make.
constexpr std::size_t kBudget = 64;

// Where the arguments of an unquoted command line may begin, in the order they
// are preferred: a switch, a quoted placeholder, a bare placeholder, a resource number.
constexpr std::array<std::string_view, 4> kMarkers = {" -", " \"%1\"", " %1", ",-"};

std::size_t CharacterCount(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string Unquoted(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
  return s;
}

std::string Cleaned(const std::string& s) { return Unquoted(TrimBlanks(s)); }

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// "@C:\...", "@"C:\..." and "@%...": the "@" of a resource reference goes.
bool IsResourceReference(const std::string& v) {
  if (v.size() >= 2 && v[0] == '@' && v[1] == '%') return true;
  if (v.size() >= 4 && v[0] == '@' && v[2] == ':' && v[3] == '\\') return true;
  return v.size() >= 5 && v[0] == '@' && v[1] == '"' && v[3] == ':' && v[4] == '\\';
}

// A drive colon within the first three characters, and not the Windows
// validation tool, whose command lines are never a program of the user's.
bool PassesDriveAndToolTests(const std::string& v) {
  const std::size_t colon = v.find(':');
  if (colon == std::string::npos || CharacterCount(std::string_view(v).substr(0, colon)) + 1 > 3) return false;
  return LowerAscii(v).find("genuinst.exe") == std::string::npos;
}

// R ends at its first ".exe".
std::string CutAtProgramExtension(std::string r) {
  const std::size_t e = LowerAscii(r).find(".exe");
  if (e != std::string::npos) r.resize(e + 4);
  return r;
}

// The first ".ext" that ends a name in R's last part and is followed by a "," or a
// blank ("C:\App\c d.dll,1" -> "C:\App\c d.dll"), or "" when there is none.
std::string CutAtExtensionEnd(const std::string& r) {
  const std::size_t b = r.rfind('\\');
  for (std::size_t dot = r.find('.', b == std::string::npos ? 0 : b); dot != std::string::npos; dot = r.find('.', dot + 1)) {
    std::size_t e = dot + 1;
    while (e < r.size() && e - dot <= 8 && std::isalnum(static_cast<unsigned char>(r[e]))) ++e;
    if (e > dot + 1 && e < r.size() && (r[e] == ',' || r[e] == ' ')) return r.substr(0, e);
  }
  return {};
}

// One reading of one value. Every existence test and every candidate cut is paid
// for from a fixed budget, so the reading costs at most a fixed multiple of the
// value's length whatever it holds; a reading that runs out names nothing.
class Extractor {
 public:
  explicit Extractor(const FileExistsTest& exists) : exists_(exists) {}

  std::string Run(const std::string& value) {
    if (CharacterCount(value) > kMaxCharacters) return "";
    std::string r = Read(value);
    return exhausted_ ? std::string() : r;
  }

 private:
  std::string Read(const std::string& value) {
    const std::string whole = Cleaned(value);
    if (Exists(whole)) return whole;

    std::string v = value;
    if (IsResourceReference(v)) v.erase(0, 1);

    if (!v.empty() && v[0] == '"') {
      const std::size_t close = v.find('"', 1);
      if (close != std::string::npos) {
        // "C:\Program Files\App"\app.exe: the quotes hold only part of the path.
        const bool partly = close + 1 < v.size() && v[close + 1] != ' ' && v[close + 1] != ',';
        if (!partly) return Quoted(v, close);
        v = Unquoted(v);
      }
    }
    return ReadUnquoted(v);
  }

  // The rules for a command line whose program is not quoted.
  std::string ReadUnquoted(const std::string& v) {
    const std::size_t slash = v.find('/');
    if (slash != std::string::npos) return Finish(v.substr(0, slash));
    if (!PassesDriveAndToolTests(v)) return "";

    std::size_t cut = std::string::npos;
    for (std::string_view m : kMarkers) {
      cut = v.find(m);
      if (cut != std::string::npos) break;
    }
    if (cut == std::string::npos) return Finish(v);

    // A folder or file name may hold a marker itself ("Acme - Tools"): when the
    // preferred cut names nothing, later markers and then the whole value are tried
    // (as far as the budget goes) before the value counts as missing.
    const std::string first = Finish(v.substr(0, cut));
    if (Exists(first)) return first;
    for (std::size_t later : LaterMarkerPositions(v, cut)) {
      if (exhausted_) return "";
      const std::string r = Finish(v.substr(0, later));
      if (Exists(r)) return r;
    }
    const std::string uncut = Finish(v);
    if (Exists(uncut)) return uncut;
    return first;
  }

  bool Spend() {
    if (budget_ == 0) exhausted_ = true;
    if (exhausted_) return false;
    --budget_;
    return true;
  }

  bool Exists(const std::string& path) {
    if (path.empty()) return false;
    // No file system holds a name of more than 255 UTF-16 units (765 bytes of UTF-8):
    // such a cut is paid for but never looked up.
    const std::size_t b = path.rfind('\\');
    if (path.size() - (b == std::string::npos ? 0 : b + 1) > 765) return Spend() && false;
    if (const auto it = tested_.find(path); it != tested_.end()) return it->second;
    if (!Spend()) return false;
    const bool answer = exists_(path);
    tested_.emplace(path, answer);
    return answer;
  }

  // The quotes hold the program; what follows is arguments. When what they hold
  // names no file it is read again by the rules for an unquoted command line, as the
  // quotes may hold a whole command ("C:\App\tool.cmd /q"). That reading stands when
  // it names an existing file, or when the quotes hold a switch after a blank; a
  // quoted path with a marker in a folder's name ("C:\Acme - Tools\gone.exe") stays whole.
  std::string Quoted(const std::string& v, std::size_t close) {
    if (v.find('/', close + 1) == std::string::npos && !PassesDriveAndToolTests(v)) return "";
    const std::string r = TrimBlanks(v.substr(1, close - 1));
    if (r.find('\\') == std::string::npos) return "";
    if (Exists(r)) return r;
    const bool switched = r.find(" /") != std::string::npos;
    bool command = switched;
    for (std::string_view m : kMarkers) command = command || r.find(m) != std::string::npos;
    if (command) {
      const std::string inner = ReadUnquoted(r);
      if (Exists(inner) || (switched && !inner.empty())) return inner;
    }
    if (const std::string named = NamedFile(r); !named.empty()) return named;
    return CutAtProgramExtension(r);
  }

  // Trailing words after the last "\" are arguments, dropped one at a time while
  // what is left names no existing file ("C:\App\my tool.exe" keeps its blank).
  std::string Finish(const std::string& text) {
    if (!Spend()) return "";
    std::string r = Cleaned(text);
    for (;;) {
      const std::size_t b = r.rfind('\\');
      if (b == std::string::npos) return "";
      const std::size_t s = r.rfind(' ');
      if (s == std::string::npos || s < b) break;
      if (std::string named = NamedFile(r); !named.empty()) return named;
      if (exhausted_) return "";
      r.resize(s);
    }
    // An existing file keeps a ".exe" inside its path ("C:\Tools.exe\x.exe").
    if (std::string named = NamedFile(r); !named.empty()) return named;
    return CutAtProgramExtension(r);
  }

  // R, or R cut after its program or file extension, when that names an existing file.
  std::string NamedFile(const std::string& r) {
    if (Exists(r)) return r;
    const std::string program = CutAtProgramExtension(r);
    if (program != r && Exists(program)) return program;
    const std::string file = CutAtExtensionEnd(r);
    if (!file.empty() && file != program && Exists(file)) return file;
    return {};
  }

  // Marker positions after the first cut, in order, no more than could be paid for.
  std::vector<std::size_t> LaterMarkerPositions(const std::string& v, std::size_t after) const {
    std::vector<std::size_t> at;
    for (std::string_view m : kMarkers)
      for (std::size_t p = v.find(m, after + 1); p != std::string::npos; p = v.find(m, p + 1)) at.push_back(p);
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    if (at.size() > kBudget) at.resize(kBudget);
    return at;
  }

  const FileExistsTest& exists_;
  std::size_t budget_ = kBudget;
  bool exhausted_ = false;
  std::unordered_map<std::string, bool> tested_;
};

}  // namespace

std::string GetPathFromCommandLine(const std::string& value, const FileExistsTest& fileExists) {
  return Extractor(fileExists).Run(value);
}

std::string GetPathFromCommandLine(std::string value) {
  FileSystem* fs = Mod().oFileSystem.get();
  return GetPathFromCommandLine(value, [fs](const std::string& path) { return fs && fs->FileExists(path); });
}

}  // namespace kvo
