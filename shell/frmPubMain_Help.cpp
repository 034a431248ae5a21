// The title area's help picture with its Help menu, the recommend picture and the
// two logos. Everything here hands its target to the shell and returns at once.
#include <string>

#include "core/VersionCheck.h"
#include "core/WebAddresses.h"
#include "core/mdlPubSelf.h"
#include "platform/GoOn.h"
#include "platform/Platform.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {

// A failing or missing shell is skipped, as every step of these handlers.
void Open(const std::string& target) {
  try {
    if (Mod().oSystemHelper) Mod().oSystemHelper->RunTarget(target, plat::kShowMaximized);
  } catch (...) {
    plat::GoOnRegardless("RunTarget of a link or mail");
  }
}

std::string SupportMail() {
  return "mailto:" + Web().supportMail +
         "?subject=Support Request for KVO.&body=Hi, I have several questions about using KVO as below, and want to "
         "get your support as soon as possible, thank you.";
}

// No recipient: the user fills it in. "%0A" breaks the body's lines.
std::string RecommendMail() {
  return "mailto: ?subject=Recommend software - Klarvo: Cleans junk and repairs registry (from 'your name here')."
         "&body=Hi,%0A%0A"
         "I'm using Klarvo, it's an easy-to-use junk clean and registry repair tool.%0A"
         "Through the clean-up and repair, it makes your computer system clean and running faster, you can also get "
         "more free disk space.%0A%0A"
         "KVO classifies the clean/repair functions as 'Privacy', 'System', 'Registry' and 'Advanced' four main "
         "categories, it also includes the 'One-click Clean/Repair' feature, so as to locate functions and "
         "clean/repair system quickly.%0A%0A"
         "You should have a test!%0A%0A"
         "Official website: " +
         Web().homePage + "%0ADirect download URL: " + Web().installer;
}

}  // namespace

void frmPubMain::picHelp_Click() {
  try {
    frmPubType& menus = TypeForm();
    menus.Load();  // its Form_Load gives the items their captions; it is not shown
    PopupMenu(menus.menh, -1, -1);  // at the mouse
  } catch (...) {
    plat::GoOnRegardless("picHelp_Click");
  }
}

void frmPubMain::picCommend_Click() { Open(RecommendMail()); }

void frmPubMain::lblCompLogo_MouseUp(int button, int, int, int) {
  if (button == ui::kLeftButton) Open(Web().makerHomePage);
}

void frmPubMain::lblProdLogo_MouseUp(int button, int, int, int) {
  if (button == ui::kLeftButton) Open(Web().homePage);
}

// ---- the Help menu

void frmPubType::menhh_Click() {
  try {
    mdlPubSelf& m = Mod();
    if (!m.oSystemHelper) return;
    // An open viewer is left as it is, not brought to the front.
    if (m.oSystemHelper->FindWindowByTitle(kHelpViewerTitle) >= 1) return;
    m.oSystemHelper->RunTarget("HH " + plat::ProgramFolder() + "\\Help.chm", plat::kShowMaximized);
  } catch (...) {
    plat::GoOnRegardless("menhh_Click");
  }
}

void frmPubType::menhf_Click() { Open(Web().faqPage); }
void frmPubType::menhw_Click() { Open(Web().homePage); }
void frmPubType::menhc_Click() { Open(SupportMail()); }

void frmPubType::menhl_Click() {
  try {
    frmPubMain& f = MainForm();
    if (CheckForNewerVersion(f.lblVer.Caption(), VersionCheckStart::Menu)) f.UnloadMain();
  } catch (...) {
    plat::GoOnRegardless("menhl_Click");
  }
}

void frmPubType::menha_Click() {
  try {
    AboutForm().Show(true);
  } catch (...) {
    plat::GoOnRegardless("menha_Click");
  }
}

}  // namespace kvo
