// The repair of registry rows: each entry is judged again right before it is
// deleted, and a row counts as repaired only when its key or value is gone afterwards.
#pragma once

#include <memory>

#include "engine/ResultRow.h"
#include "platform/ui/Controls.h"

namespace kvo {

enum class RepairOutcome {
  Repaired,  // the key or value is gone
  Changed,   // the entry reads otherwise now, or is no longer known to be missing: left
  Refused,   // the delete did not take (no right to change that part of the registry)
};

class RepairJudge;

// One repair's re-checks, sharing their existence answers.
class RegistryRepair {
 public:
  RegistryRepair();
  ~RegistryRepair();
  // For a row of kind RK, RI or RIs. `refusedMachineWide` is set when a refused
  // delete was of the whole machine's part of the registry.
  RepairOutcome Repair(const ui::ListItem& item, const ActionTag& tag, bool& refusedMachineWide);

 private:
  std::unique_ptr<RepairJudge> judge_;
};

}  // namespace kvo
