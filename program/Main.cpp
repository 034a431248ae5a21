// The program's entry point.
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/Controls.h"
#include "shell/frmPubMain.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    kvo::ui::App::Title = "Klarvo";
    if (!kvo::frmPubMain::Form_Initialize()) return 0;  // another instance runs
    kvo::frmPubMain& main = kvo::CreateMainForm();
    main.Load();
    if (!main.Loaded) return 0;  // the start-up unloaded it again
    kvo::ui::CreatePeers(main);
    main.Show();
    return kvo::ui::RunMessageLoop();
  } catch (...) {
    return 1;
  }
}
