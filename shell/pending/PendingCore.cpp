// Placeholders for start-up, shut-down and the version check (core/).
#include "core/mdlPubSelf.h"
#include "shell/frmPubMain.h"

namespace kvo {
mdlPubSelf& Mod() { static mdlPubSelf m; return m; }
void mdlPubSelf::CreateSharedObjects() {}
void mdlPubSelf::ReleaseSharedObjects() {}
void LoadSettings() {}
void WriteDefaultSettings() {}
std::string GetText(const std::string&) { return {}; }
void CreateDataFolders() {}
bool frmPubMain::Form_Initialize() { return true; }
void frmPubMain::Form_Load() {}
void frmPubMain::Form_Unload(int&) {}
void frmPubMain::RunVersionCheck() {}
void frmPubMain::UnloadMain() {}
}  // namespace kvo
