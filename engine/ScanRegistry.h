// What the Registry functions share: their rows, and the existence tests by which
// they judge an entry. Each function's run lives in the file of its concern.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ResultRow.h"
#include "engine/ScanFunction.h"
#include "platform/HelperLib.h"

namespace kvo {

// A Registry-page row: Size "N/A", sort key "00000000.0", the Location given.
void AddRegistryFinding(const std::string& type, const std::string& name, const std::string& location,
                        ActionTag tag, bool checked = true);

// Existence as the Registry functions judge it, for one run of one function or one
// repair (the answers are kept for the run: many entries name the same few files).
// Only an entry whose file is known to be absent is a finding (ExistenceProbe).
//
// Only "%NAME%" references to defined variables are expanded ("%1", "%*", "%~1",
// "%L" are arguments, not variables). A text whose path names a variable that is not
// set, or, in a machine-wide entry, a variable of the user who runs the program
// (another user's profile is not this one), cannot be judged. "%ProgramFiles%" and
// "%CommonProgramFiles%" are also read as their native folders when the program runs
// in the 32-bit view of a 64-bit system, and the text as written is tried too (a name
// may hold "%" itself): a file is missing only when absent in every expanded reading.
class RegistryPaths {
 public:
  enum class Kind { File, Folder, FileOrFolder };
  // Entries of HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT are the whole machine's.
  void SetMachineWide(bool machineWide) { machineWide_ = machineWide; }
  Existence Of(const std::string& path, Kind kind = Kind::File);
  bool IsMissing(const std::string& path, Kind kind = Kind::File) { return Of(path, kind) == Existence::Absent; }

  // A command line or registry text judged by the program path in it.
  struct Program {
    std::string path;      // the path shown for a finding ("" when there is none)
    bool missing = false;  // a path was found and it is known to be absent in every reading
    bool present = false;  // some reading names an existing file
  };
  Program ProgramOf(const std::string& commandLine);

 private:
  Existence Test(const std::string& path, Kind kind);
  const std::string& PathOf(const std::string& commandLine);

  ExistenceProbe probe_;
  bool machineWide_ = false;
  std::unordered_map<std::string, Existence> files_, folders_;
  std::unordered_map<std::string, std::string> pathOf_;
};

// The readings of a text: its expansions, then the text as written when it holds a
// reference; none when a variable it names cannot be used (unset, or per-user in a
// machine-wide entry).
std::vector<std::string> EnvironmentReadings(const std::string& text, bool machineWide = false);
// Whether the text holds a "%NAME%" reference.
bool HasEnvironmentReference(const std::string& text);

// Whether a Registry-page row still names a finding, judged again as its function
// judges an entry, with the same Name as the row shows; nullopt for rows no test
// made (the list-all functions, rows of other pages). One judge serves one repair,
// sharing its existence answers.
struct RowToCheck {
  std::string type;
  std::string name;
  std::string kind;  // "RK" or "RI"
  std::string hive;
  std::string key;
  std::string value;
};
class RepairJudge {
 public:
  std::optional<bool> StillAFinding(const RowToCheck& row);

 private:
  RegistryPaths paths_;
  std::optional<std::vector<std::string>> libraries_;
};

// The judgement of one entry, shared by the scan and the repair's re-check: the
// Name of its row when it is a finding, nullopt when it is not.
std::optional<std::string> JudgeSharedDll(RegistryPaths& paths, const std::string& valueName);
std::optional<std::string> JudgeClass(RegistryPaths& paths, plat::Hive hive, const std::string& classKey);
std::optional<std::string> JudgeInterface(const std::vector<std::string>& libraries, const std::string& iface);
std::optional<std::string> JudgeShellVerb(RegistryPaths& paths, const std::string& verbKey);
std::optional<std::string> JudgeFont(RegistryPaths& paths, const std::string& name, const std::string& data);
std::optional<std::string> JudgeApplicationPath(RegistryPaths& paths, const std::string& key);
std::optional<std::string> JudgeHelpFile(RegistryPaths& paths, const std::string& name, const std::string& data);
std::optional<std::string> JudgeProgramText(RegistryPaths& paths, const std::string& text);
std::optional<std::string> JudgeUninstaller(RegistryPaths& paths, const std::string& subKey);
std::optional<std::string> JudgeStartMenuRecord(RegistryPaths& paths, const std::string& name);
std::optional<std::string> JudgeObsoleteKey(plat::Hive hive, const std::string& key);
std::optional<std::string> JudgeInstallerFolder(RegistryPaths& paths, const std::string& valueName);
std::optional<std::string> JudgeInstallerPackage(RegistryPaths& paths, const std::string& packageKey);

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
