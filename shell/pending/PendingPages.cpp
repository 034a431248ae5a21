// Placeholder for the Options dialog's opening (options/): shows nothing yet.
#include "shell/frmPubMain.h"

namespace kvo {
void frmPubMain::ShowOptions(int) {}
}  // namespace kvo
