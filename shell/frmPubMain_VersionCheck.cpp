// The main window's version check at start-up.
#include "shell/frmPubMain.h"

namespace kvo {
// Placeholder until the version check is built: no check, no upgrade.
void frmPubMain::RunVersionCheck() {}
}  // namespace kvo
