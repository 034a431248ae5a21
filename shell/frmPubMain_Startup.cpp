// The main window's life cycle: one instance, start-up, shut-down.
#include "advanced/AdvancedScan.h"
#include "advanced/JunkTypes.h"
#include "core/CoreSupport.h"
#include "core/mdlPubSelf.h"
#include "engine/ScanFunction.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo {

bool frmPubMain::Form_Initialize() {
  // A second start ends here, before any window, message or file.
  bool another = false;
  core::Try([&] { another = ui::App::PrevInstance(); });
  return !another;
}

void frmPubMain::Form_Load() {
  using core::Try;
  mdlPubSelf& m = Mod();
  // The Advanced page's scan lives beside the engine; the program hands it over.
  SetAdvancedScan(AdvancedScanCase);
  Try([&] { m.CreateSharedObjects(); });
  Try([] { CreateDataFolders(); });
  Try([] { LoadSettings(); });
  // First run: the defaults are written once and read back like any settings.
  Try([] {
    if (core::SettingsNeverWritten()) {
      WriteDefaultSettings();
      LoadSettings();
    }
  });
  Try([&] { LoadPrivacyTree(); });
  Try([] { LoadJunkTypes(); });
  Try([&] {
    if (m.oUtilityHelper) m.oUtilityHelper->LoadFormTexts(*this, plat::ProgramFolder() + "\\tips.dll");
  });
  Try([&] { ChooseSkin(); });
  Try([&] { SetSkinPictures(); });
  Try([&] { LayoutWindow(); });
  Try([&] { webGIF.Navigate(plat::ProgramFolder() + "\\res\\scan.htm"); });
  Try([&] { LayoutProgressArea(); });
  Try([&] { ApplyColours(); });
  // Last: an accepted upgrade unloads the window from in here.
  Try([&] { RunVersionCheck(); });
}

void frmPubMain::Form_Unload(int& cancel) {
  (void)cancel;  // never cancelled: closing always goes on
  using core::Try;
  mdlPubSelf& m = Mod();
  // Empties the duplicate work area again; nothing else is saved at exit.
  Try([] { CreateDataFolders(); });
  Try([&] { if (m.oSystemHelper) m.oSystemHelper->SetListColors(lsvResult.hWnd(), 0, 0, 0); });
  // The help viewer opened from the Help menu closes with the program.
  Try([&] {
    if (!m.oSystemHelper) return;
    const HWND_T help = m.oSystemHelper->FindWindowByTitle("KVO Help");
    if (help > 1) m.oSystemHelper->PostWindowMessage(help, 16, 0, 0);
  });
  Try([] { OptionsForm().Unload(); });
  Try([] { TypeForm().Unload(); });
  Try([] { AboutForm().Unload(); });
  Try([&] { m.ReleaseSharedObjects(); });
  mhtmLoaded = false;
}

void frmPubMain::UnloadMain() {
  // With the main window and the others unloaded, the message loop has nothing
  // left to run and ends.
  core::Try([&] { Unload(); });
}

}  // namespace kvo
