// Placeholder for the version check (core/).
#include "core/mdlPubSelf.h"
#include "shell/frmPubMain.h"

namespace kvo {
void frmPubMain::RunVersionCheck() {}
}  // namespace kvo
