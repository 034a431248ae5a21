// The main window's version check at start-up.
#include "core/VersionCheck.h"
#include "shell/frmPubMain.h"

namespace kvo {

void frmPubMain::RunVersionCheck() {
  if (CheckForNewerVersion(lblVer.Caption(), VersionCheckStart::StartUp)) UnloadMain();
}

}  // namespace kvo
