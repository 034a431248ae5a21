#include "engine/Clean.h"

#include <cstdint>
#include <string>

#include "core/mdlPubSelf.h"
#include "engine/DuplicateRecheck.h"
#include "engine/EngineView.h"
#include "engine/RegistryRepair.h"
#include "engine/ResultRow.h"
#include "engine/RunClock.h"
#include "engine/ScanFunction.h"
#include "platform/GoOn.h"
#include "platform/HelperLib.h"
#include "platform/HelperText.h"

namespace kvo {

namespace {

// The progress bar grows one step per this many rows.
constexpr int kRowsPerStep = 26;

std::string NameAfterLastSlash(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A row names one object directly in its folder; a name that is blank, holds a
// separator or stands for the folder itself or its parent would turn the clean on
// something the scan never listed.
bool NamesAnObject(const std::string& location, const std::string& name) {
  return !TrimBlanks(location).empty() && text::IsChildName(name);
}

// A full path that ends in a name: not blank, not a bare drive or root, not a folder
// path with a trailing backslash.
bool EndsInName(const std::string& path) {
  const std::string last = NameAfterLastSlash(path);
  const bool bare_drive = path.size() == 2 && path[1] == ':';
  return !last.empty() && last != "." && last != ".." && !bare_drive;
}

bool PathTaken(const std::string& path) { return plat::Stat(path).has_value(); }

// The first free name in the flat backup folder: N, N.1, N.2, ...
std::string BackupName(const std::string& backup, const std::string& name) {
  if (TrimBlanks(backup).empty() || !text::IsChildName(name)) return {};
  const std::string base = text::JoinPath(backup, name);
  if (!PathTaken(base)) return base;
  for (int k = 1; k < 1000000; ++k) {
    std::string candidate = base + "." + std::to_string(k);
    if (!PathTaken(candidate)) return candidate;
  }
  return {};
}

// The cleaning method on one file. Deleting, recycling and moving act on the path
// itself: a link is removed or moved as a link, never through to its target.
void CleanFile(const std::string& path, const std::string& name) {
  mdlPubSelf& m = Mod();
  const std::string& method = m.sCleaningMethod;
  if (method == "R") {
    m.oSystemHelper->RecyclePath(path);
  } else if (method == "D") {
    m.oFileSystem->DeleteFile(path, true);
  } else if (method == "S") {
    const std::string target = BackupName(m.sBackupFolder, name);
    if (!target.empty()) m.oFileSystem->MoveFile(path, target);
  }
}

// A folder found empty is removed only while it is still empty: one that has
// received files since the scan keeps them, whatever the method.
void CleanFolder(const std::string& path, const std::string& name) {
  mdlPubSelf& m = Mod();
  if (!m.oFileSystem->FolderExists(path)) return;
  if (m.oFileSystem->FolderSize(path).value_or(1) != 0) return;
  const std::string& method = m.sCleaningMethod;
  if (method == "R") {
    m.oSystemHelper->RecyclePath(path);
  } else if (method == "D") {
    m.oFileSystem->DeleteFolder(path, true);
  } else if (method == "S") {
    // Moved by re-creating it empty in the backup folder; without that copy the
    // folder stays where it is.
    const std::string target = BackupName(m.sBackupFolder, name);
    if (!target.empty() && m.oFileSystem->CreateFolder(target)) m.oFileSystem->DeleteFolder(path, true);
  }
}

// Carries out one checked row; true when the row counts as handled.
bool HandleRow(EngineView& view, const ui::ListItem& item, RegistryRepair& repair, CleanTotals& totals,
               DuplicateRecheck& recheck) {
  mdlPubSelf& m = Mod();
  const ActionTag tag = ActionTag::From(item);
  const std::string name = item.SubItems.size() > 0 ? item.SubItems[0] : std::string();
  const std::string location = item.SubItems.size() > 2 ? item.SubItems[2] : std::string();
  const std::string& kind = tag.kind;

  if (kind == "F") {
    if (!NamesAnObject(location, name)) return false;
    const std::string path = text::JoinPath(location, name);
    switch (recheck.Check(item.Text, path)) {
      case DuplicateRecheck::Verdict::Leave:
        return false;
      case DuplicateRecheck::Verdict::Clean:
        CleanFile(path, name);
        recheck.Acted(path);
        break;
      case DuplicateRecheck::Verdict::Handled:
        break;
    }
    return !m.oFileSystem->FileExists(path);
  }
  if (kind == "FT") {
    const std::string path = TrimBlanks(tag.data);
    if (!EndsInName(path)) return false;
    CleanFile(path, NameAfterLastSlash(path));
    return !m.oFileSystem->FileExists(path);
  }
  if (kind == "P") {
    if (!NamesAnObject(location, name)) return false;
    const std::string path = text::JoinPath(location, name);
    CleanFolder(path, name);
    return !m.oFileSystem->FolderExists(path);
  }
  if (kind == "DUR") {
    if (!NamesAnObject(location, name)) return false;
    m.oSystemHelper->DeleteFileAtReboot(text::JoinPath(location, name));
    return true;
  }
  if (kind == "RE") {
    m.oSystemHelper->EmptyRecycleBins(view.OwnerWindow(), 0);
    return true;
  }
  if (kind == "Cmd") {
    m.oSystemHelper->RunTarget(TrimBlanks(tag.data), plat::kShowMaximized);
    return true;
  }
  if (kind == "WSL") {
    if (ClearWindowsLog(TrimBlanks(tag.data))) return true;
    ++totals.logsNotCleared;
    return false;
  }
  if (kind == "RK" || kind == "RI" || kind == "RIs") {
    bool machineWide = false;
    const RepairOutcome outcome = repair.Repair(item, tag, machineWide);
    if (outcome == RepairOutcome::Repaired) return true;
    ++totals.notRepaired;
    if (outcome == RepairOutcome::Refused) {
      ++totals.refused;
      totals.refusedMachineWide = totals.refusedMachineWide || machineWide;
    }
    return false;
  }
  return false;  // a tag without an action leaves its row alone
}

}  // namespace

bool ClearWindowsLog(const std::string& name) {
  try {
    return plat::EventLogClear(name);
  } catch (...) {
    plat::GoOnRegardless("ClearWindowsLog");
    return false;
  }
}

CleanTotals CleanCheckedRows() {
  EngineView& view = View();
  ui::ListView& list = view.ResultList();
  CleanTotals totals;
  RegistryRepair repair;
  bool updating = false;
  try {
    const int n = list.Count();
    const int outer = view.ProgressWidth();
    const double divisor = n < kRowsPerStep ? static_cast<double>(outer) : n / static_cast<double>(kRowsPerStep);
    if (divisor > 0) {
      const std::int64_t step = RoundHalfEven(outer / divisor);
      Mod().iProgressStep = static_cast<std::int16_t>(step > INT16_MAX ? INT16_MAX : step);
    }

    DuplicateRecheck recheck;
    list.BeginUpdate();
    updating = true;
    for (int i = n; i >= 1; --i) {
      if ((n - i) % kRowsPerStep == 0) view.AdvanceProgress();
      if (i > list.Count()) continue;
      const ui::ListItem& item = list.Row(i);
      if (!item.Checked) continue;
      bool counted = false;
      try {
        counted = HandleRow(view, item, repair, totals, recheck);
      } catch (...) {
        plat::GoOnRegardless("CleanCheckedRows: a row");
        counted = false;
      }
      if (!counted) continue;
      ++totals.count;
      if (item.SubItems.size() > 1) {
        if (auto v = ParseSizeText(item.SubItems[1])) totals.kilobytes += static_cast<float>(*v);
      }
      list.Remove(i);
    }
  } catch (...) {
    plat::GoOnRegardless("CleanCheckedRows");
    // The rows handled so far stay counted.
  }
  if (updating) list.EndUpdate();
  return totals;
}

std::string CleanSumText(const CleanTotals& totals) {
  return "Sum: " + std::to_string(totals.count) + ItemWord(totals.count) + ", " + SizeText(totals.kilobytes) +
         " KB cleaned.";
}

std::string NotRepairedText(const CleanTotals& totals) {
  std::string out;
  auto entries = [](std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
  };
  if (totals.notRepaired > 0) {
    out = "Finished, " + entries(totals.notRepaired, " entry", " entries") + " could not be repaired";
    if (totals.refused > 0 && totals.refusedMachineWide) {
      out += ": run Klarvo as administrator to repair entries of the whole machine.";
    } else if (totals.refused > 0) {
      out += ": the registry refused the change.";
    } else {
      out += ": they have changed since the scan, please scan again.";
    }
  }
  if (totals.logsNotCleared > 0) {
    out += out.empty() ? "Finished, " : " ";
    out += entries(totals.logsNotCleared, " event log", " event logs") +
           " could not be cleared: run Klarvo as administrator to clear them.";
  }
  return out;
}

}  // namespace kvo
