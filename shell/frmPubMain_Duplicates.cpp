// The main window's loading of duplicate groups while the comparison runs.
#include "advanced/DuplicateFinder.h"
#include "platform/GoOn.h"
#include "shell/frmPubMain.h"

namespace kvo {

void frmPubMain::timLoader_Timer() {
  try {
    LoadDuplicateResults();
  } catch (...) {
    plat::GoOnRegardless("timLoader_Timer");
  }
}

}  // namespace kvo
