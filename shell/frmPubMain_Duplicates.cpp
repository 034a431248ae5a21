// The main window's loading of duplicate groups while the comparison runs.
#include "shell/frmPubMain.h"

namespace kvo {
// Placeholder until the duplicate search is built.
void frmPubMain::timLoader_Timer() {}
}  // namespace kvo
