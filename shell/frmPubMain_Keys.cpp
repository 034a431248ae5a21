// The main window's keyboard shortcuts.
#include "shell/frmPubMain.h"

namespace kvo {
// Placeholder until the shortcuts are built: keys do nothing.
void frmPubMain::Form_KeyDown(int, int) {}
}  // namespace kvo
