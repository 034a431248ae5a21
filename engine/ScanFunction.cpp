#include "engine/ScanFunction.h"

#include "core/mdlPubSelf.h"
#include "engine/EngineView.h"
#include "platform/GoOn.h"
#include "platform/HelperLib.h"

namespace kvo {

// ---------------------------------------------------------------- the frame
const std::vector<ScanCase>& ScanCases() {
  // One list in the fixed order of comparison: Privacy, System, "Advanced", Registry.
  static const std::vector<ScanCase> kCases = [] {
    std::vector<ScanCase> all = PrivacyScanCases();
    const std::vector<ScanCase>& system = SystemScanCases();
    all.insert(all.end(), system.begin(), system.end());
    all.push_back({"Advanced", RunAdvancedScan});
    const std::vector<ScanCase>& registry = RegistryScanCases();
    all.insert(all.end(), registry.begin(), registry.end());
    return all;
  }();
  return kCases;
}

namespace {
ScanRun gAdvancedScan = nullptr;
}  // namespace

void SetAdvancedScan(ScanRun run) { gAdvancedScan = run; }

void RunAdvancedScan() {
  if (gAdvancedScan) gAdvancedScan();
}

void ScanFunction(std::string functionId) {
  try {
    if (Mod().bCancel) return;
    for (const ScanCase& c : ScanCases()) {
      if (functionId == c.id) {
        c.run();
        return;
      }
    }
  } catch (...) {
    plat::GoOnRegardless("ScanFunction");
    // A case that fails keeps the rows it added; the scan goes on.
  }
}

// ---------------------------------------------------------------- conventions
void ScanStatus(const std::string& place, bool repaint) {
  View().SetStatus("Scanning in '" + place + "', please wait...", repaint);
}

ResultListLock::ResultListLock() {
  ui::ListView& list = View().ResultList();
  plat::IgnoreResult(plat::LockWindowUpdate(list.hWnd()));
  list.BeginUpdate();
}

ResultListLock::~ResultListLock() {
  ui::ListView& list = View().ResultList();
  list.EndUpdate();
  plat::IgnoreResult(plat::LockWindowUpdate(0));
}

std::vector<ValueEntry> ValueEntries(plat::Hive hive, const std::string& key) {
  std::vector<ValueEntry> out;
  if (auto values = plat::RegEnumValues(hive, key)) {
    out.reserve(values->size());
    for (const plat::RegValue& v : *values) out.push_back({v.name, RegistryHelper::DataAsText(v)});
  }
  return out;
}

std::vector<std::string> SubKeyNames(plat::Hive hive, const std::string& key) {
  return plat::RegEnumKeys(hive, key).value_or(std::vector<std::string>{});
}

void AddRegistryRow(const std::string& type, const std::string& name, ActionTag tag, bool checked) {
  ResultRow row;
  row.type = type;
  row.checked = checked;
  row.name = name;
  row.size = "N/A";
  row.location = "Registry";
  row.sortKey = "00000000.0";
  row.tag = std::move(tag);
  AddResultRow(row);
}

std::string TrimBlanks(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace kvo
