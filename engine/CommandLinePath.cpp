#include "engine/CommandLinePath.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/ScanFunction.h"

namespace kvo {

namespace {

// Positions were 16-bit numbers; longer values name nothing.
constexpr std::size_t kMaxCharacters = 32767;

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

class Extractor {
 public:
  explicit Extractor(const FileExistsTest& exists) : exists_(exists) {}

  std::string Run(const std::string& value) const {
    if (CharacterCount(value) > kMaxCharacters) return "";
    const std::string whole = Cleaned(value);
    if (Exists(whole)) return whole;

    std::string v = value;
    if (IsResourceReference(v)) v.erase(0, 1);

    // A quoted path is what its quotes hold; what follows is arguments.
    if (!v.empty() && v[0] == '"') {
      const std::size_t close = v.find('"', 1);
      if (close != std::string::npos) return Quoted(v, close);
    }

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
    // preferred cut names nothing, every later marker and then the whole value
    // are tried before the value counts as missing.
    const std::string first = Finish(v.substr(0, cut));
    if (!first.empty() && Exists(first)) return first;
    for (std::size_t later : LaterMarkerPositions(v, cut)) {
      const std::string r = Finish(v.substr(0, later));
      if (!r.empty() && Exists(r)) return r;
    }
    const std::string uncut = Finish(v);
    if (!uncut.empty() && Exists(uncut)) return uncut;
    return first;
  }

 private:
  bool Exists(const std::string& path) const { return !path.empty() && exists_(path); }

  std::string Quoted(const std::string& v, std::size_t close) const {
    if (v.find('/', close + 1) == std::string::npos && !PassesDriveAndToolTests(v)) return "";
    const std::string r = TrimBlanks(v.substr(1, close - 1));
    if (r.find('\\') == std::string::npos) return "";
    return Exists(r) ? r : CutAtProgramExtension(r);
  }

  // Trailing words after the last "\" are arguments, dropped one at a time while
  // what is left names no existing file ("C:\App\my tool.exe" keeps its blank).
  std::string Finish(const std::string& text) const {
    std::string r = Cleaned(text);
    for (;;) {
      const std::size_t b = r.rfind('\\');
      if (b == std::string::npos) return "";
      const std::size_t s = r.rfind(' ');
      if (s == std::string::npos || s < b || NamesFile(r)) break;
      r.resize(s);
    }
    // An existing file keeps a ".exe" inside its path ("C:\Tools.exe\x.exe").
    return Exists(r) ? r : CutAtProgramExtension(r);
  }

  bool NamesFile(const std::string& r) const {
    if (Exists(r)) return true;
    const std::string program = CutAtProgramExtension(r);
    return program != r && Exists(program);
  }

  static std::vector<std::size_t> LaterMarkerPositions(const std::string& v, std::size_t after) {
    std::vector<std::size_t> at;
    for (std::string_view m : kMarkers)
      for (std::size_t p = v.find(m, after + 1); p != std::string::npos; p = v.find(m, p + 1)) at.push_back(p);
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
  }

  const FileExistsTest& exists_;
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
