// The main window's way into the Options dialog.
#include "shell/frmPubMain.h"

namespace kvo {
// Placeholder until the Options dialog is built: shows nothing.
void frmPubMain::ShowOptions(int) {}
}  // namespace kvo
