// The result list's toolbar commands on the selected rows.
#pragma once

namespace kvo {

// 0 Execute: opens each selected file row's object; 1 Open: opens a file row's
// folder, or the Registry Editor at a registry row's key (that one row only);
// 2 Properties: the system's properties of each file row's object; 3 Invert Check:
// flips every row's mark. At most ten rows are acted on per command.
void RunResultCommand(int index);

}  // namespace kvo
