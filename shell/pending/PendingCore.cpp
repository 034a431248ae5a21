// Placeholders for the version check (core/) and the junk-file type store (advanced/).
#include "core/mdlPubSelf.h"
#include "shell/frmPubMain.h"

namespace kvo {
void frmPubMain::RunVersionCheck() {}
void LoadJunkTypes() {}
}  // namespace kvo
