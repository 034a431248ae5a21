// Opening the Options dialog from the main window.
#include "core/mdlPubSelf.h"
#include "platform/GoOn.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {
constexpr int kLastAccessedRow = 4;  // the Advanced list's row of the day count
}

bool frmPubMain::ScanOrCleanRuns() const { return sbtCancel.Visible() || bCleaning; }

void frmPubMain::ShowOptions(int startPage) {
  try {
    // The dialog assumes that nothing reads the settings while it is open.
    if (ScanOrCleanRuns()) return;
    frmPubOptions& dialog = OptionsForm();
    dialog.iStartPage = static_cast<std::int16_t>(startPage);
    dialog.functionListBackColour = lst.BackColor();
    // A saved day count renames the Advanced row at once while that page is shown;
    // another page fills its list anew when it is next shown.
    dialog.lastAccessedCaptionChanged = [](const std::string& caption) {
      frmPubMain& f = MainForm();
      if (f.iCurPage == 3 && f.lst.ListCount() > kLastAccessedRow) f.lst.SetList(kLastAccessedRow, caption);
    };
    dialog.ShowModal();
  } catch (...) {
    plat::GoOnRegardless("ShowOptions");
  }
}

}  // namespace kvo
