#include "engine/ResultCommands.h"

#include <string>

#include "core/mdlPubSelf.h"
#include "engine/EngineView.h"
#include "engine/ResultRow.h"
#include "platform/HelperLib.h"

namespace kvo {

namespace {

constexpr int kMostRowsPerCommand = 10;

bool IsFileRow(const std::string& kind) { return kind == "F" || kind == "DUR" || kind == "P"; }
bool IsRegistryRow(const std::string& kind) { return kind == "RK" || kind == "RI" || kind == "RIs"; }

std::string SubItem(const ui::ListItem& item, std::size_t i) {
  return item.SubItems.size() > i ? item.SubItems[i] : std::string();
}
std::string RowPath(const ui::ListItem& item) { return SubItem(item, 2) + "\\" + SubItem(item, 0); }

// Opens the Registry Editor at the key of the row's (first) target. A running editor
// is closed first so the new one reads the key afresh.
void JumpToRegistryEditor(const ActionTag& tag) {
  if (tag.targets.empty()) return;
  mdlPubSelf& m = Mod();
  plat::IgnoreResult(plat::StartHidden("ntsd -c q -pn regedit.exe cmd.exe"));
  const std::string keyText = tag.targets.front().hive + "\\" + tag.targets.front().key;
  m.oRegistryHelper->WriteValue(1, plat::Hive::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit",
                                "LastKey", keyText);
  m.oSystemHelper->RunTarget("regedit.exe", plat::kShowMaximized);
}

}  // namespace

void RunResultCommand(int index) {
  mdlPubSelf& m = Mod();
  EngineView& view = View();
  ui::ListView& list = view.ResultList();
  int acted = 0;
  for (int i = 1; i <= list.Count(); ++i) {
    if (index == 3) list.SetChecked(i, !list.Row(i).Checked);
    const ui::ListItem& item = list.Row(i);
    if (!item.Selected) continue;
    const ActionTag tag = ActionTag::From(item);
    switch (index) {
      case 0:
        if (acted == kMostRowsPerCommand) return;
        if (IsFileRow(tag.kind)) {
          m.oSystemHelper->OpenPath(RowPath(item), plat::kShowMaximized);
          ++acted;
        }
        break;
      case 1:
        if (IsRegistryRow(tag.kind)) {
          JumpToRegistryEditor(tag);
          return;
        }
        if (IsFileRow(tag.kind)) {
          if (acted == kMostRowsPerCommand) return;
          m.oSystemHelper->OpenPath(SubItem(item, 2), plat::kShowMaximized);
          ++acted;
        }
        break;
      case 2:
        if (acted == kMostRowsPerCommand) return;
        if (IsFileRow(tag.kind)) {
          m.oSystemHelper->ShowPropertiesDialog(view.OwnerWindow(), RowPath(item));
          ++acted;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace kvo
