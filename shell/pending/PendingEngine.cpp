// Placeholders for the scan driver, clean, result commands and one-click (engine/).
#include "shell/frmPubMain.h"

namespace kvo {
void frmPubMain::sbtScan_Click() {}
void frmPubMain::sbtCancel_Click() {}
void frmPubMain::sbtClean_Click() {}
void frmPubMain::sbtRepair_Click() {}
void frmPubMain::sbtToolbar_Click(int) {}
void frmPubMain::RunOneClick() {}
void frmPubMain::lsvResult_MouseUp(int, int, int, int) {}
void frmPubMain::AdvanceProgress() {}
}  // namespace kvo
