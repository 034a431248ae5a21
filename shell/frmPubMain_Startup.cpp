// The main window's life cycle: one instance, start-up, shut-down.
#include "advanced/AdvancedScan.h"
#include "advanced/JunkTypes.h"
#include "core/CoreSupport.h"
#include "core/mdlPubSelf.h"
#include "engine/ScanFunction.h"
#include "platform/GoOn.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo {

bool frmPubMain::Form_Initialize() {
  // A second start ends here, before any window, message or file.
  bool another = false;
  plat::GoOnRegardless("Form_Initialize: PrevInstance", [&] { another = ui::App::PrevInstance(); });
  return !another;
}

void frmPubMain::Form_Load() {
  mdlPubSelf& m = Mod();
  // The Advanced page's scan lives beside the engine; the program hands it over.
  SetAdvancedScan(AdvancedScanCase);
  plat::GoOnRegardless("Form_Load: CreateSharedObjects", [&] { m.CreateSharedObjects(); });
  plat::GoOnRegardless("Form_Load: CreateDataFolders", [] { CreateDataFolders(); });
  plat::GoOnRegardless("Form_Load: LoadSettings", [] { LoadSettings(); });
  // First run: the defaults are written once and read back like any settings.
  plat::GoOnRegardless("Form_Load: first run's settings", [] {
    if (core::SettingsNeverWritten()) {
      WriteDefaultSettings();
      LoadSettings();
    }
  });
  plat::GoOnRegardless("Form_Load: LoadPrivacyTree", [&] { LoadPrivacyTree(); });
  plat::GoOnRegardless("Form_Load: LoadJunkTypes", [] { LoadJunkTypes(); });
  plat::GoOnRegardless("Form_Load: LoadFormTexts", [&] {
    if (m.oUtilityHelper) m.oUtilityHelper->LoadFormTexts(*this, plat::ProgramFolder() + "\\tips.dll");
  });
  plat::GoOnRegardless("Form_Load: ChooseSkin", [&] { ChooseSkin(); });
  plat::GoOnRegardless("Form_Load: SetSkinPictures", [&] { SetSkinPictures(); });
  plat::GoOnRegardless("Form_Load: LayoutWindow", [&] { LayoutWindow(); });
  plat::GoOnRegardless("Form_Load: Navigate", [&] { webGIF.Navigate(plat::ProgramFolder() + "\\res\\scan.htm"); });
  plat::GoOnRegardless("Form_Load: LayoutProgressArea", [&] { LayoutProgressArea(); });
  plat::GoOnRegardless("Form_Load: ApplyColours", [&] { ApplyColours(); });
  // Last: an accepted upgrade unloads the window from in here.
  plat::GoOnRegardless("Form_Load: RunVersionCheck", [&] { RunVersionCheck(); });
}

void frmPubMain::Form_Unload(int& cancel) {
  // A scan or a clean that lets the message loop run is still on the stack: releasing
  // the shared objects or rebuilding the work area under it would pull them from
  // under its feet. The close waits for the run's end, and a scan is asked to stop.
  if (RunInProgress()) {
    bCloseRequested = true;
    Mod().bCancel = true;
    cancel = 1;
    return;
  }
  mdlPubSelf& m = Mod();
  // Empties the duplicate work area again; nothing else is saved at exit.
  plat::GoOnRegardless("Form_Unload: CreateDataFolders", [] { CreateDataFolders(); });
  plat::GoOnRegardless("Form_Unload: SetListColors", [&] { if (m.oSystemHelper) m.oSystemHelper->SetListColors(lsvResult.hWnd(), 0, 0, 0); });
  // The help viewer opened from the Help menu closes with the program.
  plat::GoOnRegardless("Form_Unload: close the help viewer", [&] {
    if (!m.oSystemHelper) return;
    const HWND_T help = m.oSystemHelper->FindWindowByTitle(kHelpViewerTitle);
    if (help > 1) m.oSystemHelper->PostWindowMessage(help, plat::kMessageClose, 0, 0);
  });
  plat::GoOnRegardless("Form_Unload: OptionsForm", [] { OptionsForm().Unload(); });
  plat::GoOnRegardless("Form_Unload: TypeForm", [] { TypeForm().Unload(); });
  plat::GoOnRegardless("Form_Unload: AboutForm", [] { AboutForm().Unload(); });
  plat::GoOnRegardless("Form_Unload: ReleaseSharedObjects", [&] { m.ReleaseSharedObjects(); });
  mhtmLoaded = false;
}

bool frmPubMain::RunInProgress() const { return sbtCancel.Visible() || bCleaning || bOneClickRunning; }

void frmPubMain::CloseIfRequested() {
  if (!bCloseRequested || RunInProgress()) return;
  bCloseRequested = false;
  UnloadMain();
}

void frmPubMain::UnloadMain() {
  // With the main window and the others unloaded, the message loop has nothing
  // left to run and ends.
  plat::GoOnRegardless("UnloadMain: Unload", [&] { Unload(); });
}

}  // namespace kvo
