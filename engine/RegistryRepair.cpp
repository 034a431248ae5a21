#include "engine/RegistryRepair.h"

#include "core/mdlPubSelf.h"
#include "engine/ScanRegistry.h"
#include "platform/HelperLib.h"

namespace kvo {

namespace {

bool StartsWithNoCase(const std::string& s, const std::string& head) {
  return s.size() >= head.size() && EqualsNoCase(s.substr(0, head.size()), head);
}

std::string LastPart(const std::string& key) {
  const std::size_t s = key.find_last_of('\\');
  return s == std::string::npos ? key : key.substr(s + 1);
}

bool ValueThere(plat::Hive hive, const std::string& key, const std::string& name) {
  return plat::RegReadValue(hive, key, name).has_value();
}

std::string Data(plat::Hive hive, const std::string& key, const std::string& name) {
  return Mod().oRegistryHelper->ReadValue(hive, key, name, "");
}

bool Gone(plat::Hive hive, const std::string& kind, const RegTarget& t) {
  return kind == "RK" ? !plat::RegKeyExists(hive, t.key) : !ValueThere(hive, t.key, t.value);
}

}  // namespace

std::optional<bool> RepairJudge::StillAFinding(const RowToCheck& row) {
  const auto hive = HiveFromName(row.hive);
  if (!hive) return std::nullopt;
  const bool key = row.kind == "RK";
  // The entry itself must still be there to be judged.
  auto there = [&] { return key ? plat::RegKeyExists(*hive, row.key) : ValueThere(*hive, row.key, row.value); };
  auto same = [&](const std::optional<std::string>& name) { return name && *name == row.name; };
  const std::string& type = row.type;
  RegistryPaths& paths = paths_;

  if (type == "Missing Shared DLL") return there() && same(JudgeSharedDll(paths, row.value));
  if (type == "ActiveX and Class Issue") return there() && same(JudgeClass(paths, *hive, row.key));
  if (type == "Type Library Issue") {
    const std::string head = "Interface\\", tail = "\\TypeLib";
    if (!StartsWithNoCase(row.key, head) || row.key.size() <= head.size() + tail.size()) return false;
    if (!libraries_) libraries_ = SubKeyNames(plat::Hive::ClassesRoot, "TypeLib");
    const std::string iface = row.key.substr(head.size(), row.key.size() - head.size() - tail.size());
    return there() && same(JudgeInterface(*libraries_, iface));
  }
  if (type == "Application Shell Issue") return there() && same(JudgeShellVerb(paths, row.key));
  if (type == "Font Issue") return there() && same(JudgeFont(paths, row.value, Data(*hive, row.key, row.value)));
  if (type == "Application Path Issue") return there() && same(JudgeApplicationPath(paths, row.key));
  if (type == "Help File Issue") return there() && same(JudgeHelpFile(paths, row.value, Data(*hive, row.key, row.value)));
  if (type == "Run at Startup Issue") {
    paths.SetMachineWide(*hive != plat::Hive::CurrentUser);
    return there() && same(JudgeProgramText(paths, Data(*hive, row.key, row.value)));
  }
  if (type == "MUI Cache Issue") {
    paths.SetMachineWide(*hive != plat::Hive::CurrentUser);
    return there() && same(JudgeProgramText(paths, row.value));
  }
  if (type == "Uninstaller Issue") return there() && same(JudgeUninstaller(paths, LastPart(row.key)));
  if (type == "Start Menu Ordering Issue") return there() && same(JudgeStartMenuRecord(paths, LastPart(row.key)));
  if (type == "Obsolete Software") return there() && same(JudgeObsoleteKey(*hive, row.key));
  if (type == "Redundant Installer") {
    if (!key) return there() && same(JudgeInstallerFolder(paths, row.value));
    const bool product = LastPart(row.key.substr(0, row.key.find_last_of('\\'))) == "Products";
    return there() && same(JudgeInstallerPackage(paths, product ? row.key + "\\InstallProperties" : row.key));
  }
  return std::nullopt;
}

RegistryRepair::RegistryRepair() : judge_(std::make_unique<RepairJudge>()) {}
RegistryRepair::~RegistryRepair() = default;

RepairOutcome RegistryRepair::Repair(const ui::ListItem& item, const ActionTag& tag, bool& refusedMachineWide) {
  RegistryHelper& reg = *Mod().oRegistryHelper;
  const std::string& kind = tag.kind;
  if (tag.targets.empty()) return RepairOutcome::Changed;

  if (kind == "RIs") {
    // Several values of one trace (no test made them): each must go.
    bool gone = true, machine = false;
    for (const RegTarget& t : tag.targets) {
      const auto hive = HiveFromName(t.hive);
      if (!hive) continue;
      plat::IgnoreResult(reg.DeleteValue(*hive, t.key, t.value));
      if (!Gone(*hive, "RI", t)) {
        gone = false;
        machine = machine || *hive != plat::Hive::CurrentUser;
      }
    }
    if (gone) return RepairOutcome::Repaired;
    refusedMachineWide = machine;
    return RepairOutcome::Refused;
  }

  const RegTarget& t = tag.targets.front();
  const auto hive = HiveFromName(t.hive);
  if (!hive) return RepairOutcome::Changed;
  // Gone already (another row of the same entry, as the classes view and the machine's
  // classes list one class twice): nothing to delete, and the row's work is done.
  if (Gone(*hive, kind, t)) return RepairOutcome::Repaired;
  RowToCheck row{item.Text, item.SubItems.empty() ? std::string() : item.SubItems[0], kind, t.hive, t.key, t.value};
  const std::optional<bool> still = judge_->StillAFinding(row);
  if (still && !*still) return RepairOutcome::Changed;

  if (kind == "RK") {
    reg.DeleteKey(*hive, t.key);
  } else {
    plat::IgnoreResult(reg.DeleteValue(*hive, t.key, t.value));
  }
  if (Gone(*hive, kind, t)) return RepairOutcome::Repaired;
  // HKEY_CLASSES_ROOT shows the machine's class once the user's own is gone: what it
  // shows now is judged on its own.
  if (still && !judge_->StillAFinding(row).value_or(true)) return RepairOutcome::Changed;
  refusedMachineWide = *hive != plat::Hive::CurrentUser;
  return RepairOutcome::Refused;
}

}  // namespace kvo
