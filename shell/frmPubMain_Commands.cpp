// The main window's commands on the result list: the toolbar and the pop-up menu.
#include "engine/ResultCommands.h"
#include "platform/GoOn.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo {

void frmPubMain::sbtToolbar_Click(int index) {
  try {
    RunResultCommand(index);
  } catch (...) {
    plat::GoOnRegardless("sbtToolbar_Click");
  }
}

void frmPubMain::lsvResult_MouseUp(int button, int shift, int x, int y) {
  try {
    if (button != ui::kRightButton) return;
    // The menu's form loads first: its loading gives the items their captions.
    TypeForm().Load();
    PopupMenu(TypeForm().menr, lsvResult.Left() + x, lsvResult.Top() + y);
  } catch (...) {
    plat::GoOnRegardless("lsvResult_MouseUp");
  }
}

}  // namespace kvo
