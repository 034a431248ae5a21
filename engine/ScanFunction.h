// The scan engine: one case per clean/repair function, selected by its exact
// identifier, and the conventions every case shares.
#pragma once

#include <string>
#include <vector>

#include "engine/ResultRow.h"
#include "platform/Platform.h"

namespace kvo {

// Appends the findings of one function to the result list. Returns at once when
// the cancel flag is set; an identifier without a case does nothing.
void ScanFunction(std::string functionId);

// One case of the engine. Adding a function is one entry in the table (ScanFunction.cpp)
// and its run function, in the file of its area.
using ScanRun = void (*)();
struct ScanCase {
  const char* id;
  ScanRun run;
};
// The cases in their fixed order of comparison: Privacy, System, "Advanced", Registry.
const std::vector<ScanCase>& ScanCases();
// Each area's cases in its list order, one file each.
const std::vector<ScanCase>& PrivacyScanCases();   // ScanPrivacy.cpp
const std::vector<ScanCase>& SystemScanCases();    // ScanSystem.cpp
const std::vector<ScanCase>& RegistryScanCases();  // ScanRegistry.cpp
// The "Advanced" case runs the Advanced page's scan, which lives a layer beside the
// engine; the program hands it over at start-up (nothing runs until then).
void SetAdvancedScan(ScanRun run);
void RunAdvancedScan();

// ---- conventions shared by the cases
// "Scanning in '<place>', please wait..." into the status line; repaint shows it at once.
void ScanStatus(const std::string& place, bool repaint);

// Locks the result list's redrawing while a case hands folders to the scanners.
class ResultListLock {
 public:
  ResultListLock();
  ~ResultListLock();
  ResultListLock(const ResultListLock&) = delete;
  ResultListLock& operator=(const ResultListLock&) = delete;
};

// A key's values as (name, data text), in registry order; empty when the key is missing.
// Taken from the registry as structured values, so names or data holding the list
// separators of the text form stay whole.
struct ValueEntry {
  std::string name;
  std::string data;
};
std::vector<ValueEntry> ValueEntries(plat::Hive hive, const std::string& key);
std::vector<std::string> SubKeyNames(plat::Hive hive, const std::string& key);

// A finding without a size: Size "N/A", Location "Registry", sort key "00000000.0".
void AddRegistryRow(const std::string& type, const std::string& name, ActionTag tag, bool checked = true);

// Blanks removed at both ends (blanks only, as the program's texts use them; tabs
// stay, unlike text::TrimBlanksAndTabs of the settings-file readers).
std::string TrimBlanks(const std::string& s);

}  // namespace kvo
