// Placeholders for the skin, layout, chrome and busy page (shell/).
#include "shell/frmPubMain.h"

namespace kvo {
void frmPubMain::ChooseSkin() {}
void frmPubMain::SetSkinPictures() {}
void frmPubMain::LayoutWindow() {}
void frmPubMain::LayoutProgressArea() {}
void frmPubMain::ApplyColours() {}
void frmPubMain::picTitle_MouseMove(int, int, int, int) {}
void frmPubMain::lblBorder_MouseMove(int, int, int, int) {}
void frmPubMain::lblFrame_MouseMove(int, int, int, int) {}
void frmPubMain::picPrivacy_MouseMove(int, int, int, int) {}
void frmPubMain::picSystem_MouseMove(int, int, int, int) {}
void frmPubMain::picRegistry_MouseMove(int, int, int, int) {}
void frmPubMain::picAdv_MouseMove(int, int, int, int) {}
void frmPubMain::picOpt_MouseMove(int, int, int, int) {}
void frmPubMain::picOne_MouseMove(int, int, int, int) {}
void frmPubMain::picMini_MouseMove(int, int, int, int) {}
void frmPubMain::picClose_MouseMove(int, int, int, int) {}
void frmPubMain::picMini_MouseUp(int, int, int, int) {}
void frmPubMain::picClose_MouseUp(int, int, int, int) {}
void frmPubMain::ResetHoverPictures() {}
void frmPubMain::DragMainWindow() {}
void frmPubMain::webGIF_DocumentComplete() {}
void frmPubMain::WaitForBusyPage() {}
}  // namespace kvo
