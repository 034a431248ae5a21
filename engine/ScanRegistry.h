// What the Registry functions share: their rows, and the existence tests by which
// they judge an entry. Each function's run lives in the file of its concern.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ResultRow.h"
#include "engine/ScanFunction.h"

namespace kvo {

// A Registry-page row: Size "N/A", sort key "00000000.0", the Location given.
void AddRegistryFinding(const std::string& type, const std::string& name, const std::string& location,
                        ActionTag tag, bool checked = true);

// Existence as the Registry functions judge it, for one run of one function (the
// answers are kept for the run: many entries name the same few files).
//
// Environment references are expanded before every test. A text that names a
// variable which is not set cannot be judged and is never missing. "%ProgramFiles%"
// and "%CommonProgramFiles%" are also read as their native folders when the
// program runs in the 32-bit view of a 64-bit system, and the text as written is
// tried too (a name may hold "%" itself): a file is missing only when absent in
// every reading. The existence test itself looks through to the native system
// folder (StatForExistence), so no view the program can see is left out.
class RegistryPaths {
 public:
  enum class Kind { File, Folder, FileOrFolder };
  bool IsMissing(const std::string& path, Kind kind = Kind::File);

  // A command line or registry text judged by the program path in it.
  struct Program {
    std::string path;      // the path shown for a finding ("" when there is none)
    bool missing = false;  // a path was found and nothing exists there in any reading
    bool present = false;  // some reading names an existing file
  };
  Program ProgramOf(const std::string& commandLine);

 private:
  bool Exists(const std::string& path, Kind kind);
  const std::string& PathOf(const std::string& commandLine);

  std::unordered_map<std::string, bool> files_, folders_;
  std::unordered_map<std::string, std::string> pathOf_;
};

// The readings of a text: its expansions and the text as written; none when a
// variable it names is not set.
std::vector<std::string> EnvironmentReadings(const std::string& text);

// ---- the cases, in the files of their concern
// ScanRegistryClasses.cpp
void ScanSharedDlls();
void ScanClasses();
void ScanTypeLibraries();
// ScanRegistryPrograms.cpp
void ScanApplicationShells();
void ScanFonts();
void ScanApplicationPaths();
void ScanHelpFiles();
void ScanRunAtStartup();
void ScanMuiCache();
void ScanUninstallers();
void ScanStartMenuOrdering();
// ScanRegistrySoftware.cpp
void ScanObsoleteSoftware();
void ScanRedundantInstallers();
// ScanRegistryLists.cpp
void ScanAppearanceSchemes();
void ScanCursorSchemes();
void ScanCountryCodes();
void ScanTimeZones();

}  // namespace kvo
