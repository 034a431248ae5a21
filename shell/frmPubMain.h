// The main window. Its handlers live in shell/, one file per concern
// (frmPubMain_<Concern>.cpp), and call the engine for the work itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/EngineView.h"
#include "platform/Platform.h"
#include "platform/ui/Controls.h"

namespace kvo {

// The help viewer's window: the Help menu opens it once, the shut-down closes it.
inline constexpr const char* kHelpViewerTitle = "KVO Help";

class frmPubMain : public ui::Form {
 public:
  frmPubMain();
  // The window is the engine's view while it exists.
  ~frmPubMain() override;

  // ---- controls (design sizes in the constructor), back to front: the toolkit
  // stacks later controls above earlier ones, and lblBorder lies behind them all.
  ui::Label& lblBorder;
  ui::PictureBox& picTitle;
  ui::Label& lblProdLogo;
  ui::Label& lblCompLogo;
  ui::PictureBox& picMini;
  ui::PictureBox& picClose;
  ui::PictureBox& picHelp;
  ui::PictureBox& picCommend;
  ui::Label& lblVer;
  ui::PictureBox& picPrivacy;
  ui::PictureBox& picSystem;
  ui::PictureBox& picRegistry;
  ui::PictureBox& picAdv;
  ui::PictureBox& picOpt;
  ui::PictureBox& picOne;
  ui::TreeView& trvPrivacy;
  ui::ListBox& lst;
  ui::TreeView& trvRes;
  ui::ListView& lsvResult;
  ui::SuperButton* sbtToolbar[4];
  ui::CheckBox& cbxAll;
  ui::Label& lblFrame;
  ui::SuperButton& sbtScan;
  ui::SuperButton& sbtCancel;
  ui::SuperButton& sbtClean;
  ui::SuperButton& sbtRepair;
  ui::BusyPage& webGIF;
  ui::Label& lblTimeP;
  ui::Label& lblTime;
  ui::Label& lblSum;
  ui::Label& lblProgMO;
  ui::Label& lblProgMI;
  ui::Label& lblProgS;
  ui::Label& lblOpt;
  ui::Label& lblOptPrompt;
  ui::Label& lblDesc;  // description of the pointed-at function
  ui::FileListBox& flb;
  ui::Timer& timLoader;

  // ---- form state
  bool bBigSkin = false;
  bool bCleaning = false;
  bool bFillingList = false;
  bool bHoverShown = false;
  bool bOneClickRunning = false;  // between the one-click run's scan and its clean
  bool bCloseRequested = false;   // a close asked for while a run was going on
  int iCurPage = 0;  // 0 Privacy, 1 System, 2 Registry, 3 Advanced
  plat::FileTime dRunStart = 0;
  bool mhtmLoaded = false;  // the busy page's document

  // ---- life cycle (frmPubMain_Startup.cpp)
  static bool Form_Initialize();  // false: another instance runs, end at once
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void Form_KeyDown(int keyCode, int shift) override;  // frmPubMain_Keys.cpp

  // ---- skin and layout (shell/Layout.cpp)
  void ChooseSkin();
  void SetSkinPictures();
  void LayoutWindow();
  void LayoutProgressArea();
  void ApplyColours();

  // ---- scan (frmPubMain_Scan.cpp), clean (frmPubMain_Clean.cpp), one-click
  // (frmPubMain_OneClick.cpp), commands (frmPubMain_Commands.cpp), result list
  // (frmPubMain_ResultList.cpp), duplicate loader (frmPubMain_Duplicates.cpp)
  void sbtScan_Click();
  void sbtCancel_Click();
  void sbtClean_Click();
  void sbtRepair_Click();
  void sbtToolbar_Click(int index);
  void RunOneClick();
  void cbxAll_Click();
  void lsvResult_ColumnClick(int column);
  void lsvResult_MouseUp(int button, int shift, int x, int y);
  void SetMainButtonsEnabled(bool enabled);
  void timLoader_Timer();
  // Advances the progress bar by one step (the bar and its percentage caption).
  void AdvanceProgress();

  // ---- pages (shell/Pages.cpp)
  void picPrivacy_MouseUp(int button, int shift, int x, int y);
  void picSystem_MouseUp(int button, int shift, int x, int y);
  void picRegistry_MouseUp(int button, int shift, int x, int y);
  void picAdv_MouseUp(int button, int shift, int x, int y);
  void picOpt_MouseUp(int button, int shift, int x, int y);
  void picOne_MouseUp(int button, int shift, int x, int y);
  void lst_ItemCheck(int item);
  void lst_Click();
  void lblOpt_Click();
  // Shows or hides the options link with its prompt; while they show, the status
  // line ends above them, so a description never runs over the link.
  void ShowOptionsLink(bool show);
  // Sets frmPubOptions' start page (1 to 5) and shows the dialog modally; nothing
  // while a scan or a clean runs (shell/frmPubMain_Options.cpp).
  void ShowOptions(int startPage);
  bool ScanOrCleanRuns() const;

  // ---- privacy tree (shell/PrivacyTree.cpp)
  void LoadPrivacyTree();
  void trvPrivacy_NodeCheck(ui::TreeNode* node);
  void trvPrivacy_NodeClick(ui::TreeNode* node);
  void trvPrivacy_MouseMove(int button, int shift, int x, int y);

  // ---- folder tree (frmPubMain_FolderTree.cpp)
  void trvRes_NodeCheck(ui::TreeNode* node);
  void trvRes_NodeClick(ui::TreeNode* node);

  // ---- chrome and busy page (shell/Chrome.cpp)
  void picTitle_MouseMove(int button, int shift, int x, int y);
  void lblBorder_MouseMove(int button, int shift, int x, int y);
  void lblFrame_MouseMove(int button, int shift, int x, int y);
  void picPrivacy_MouseMove(int button, int shift, int x, int y);
  void picSystem_MouseMove(int button, int shift, int x, int y);
  void picRegistry_MouseMove(int button, int shift, int x, int y);
  void picAdv_MouseMove(int button, int shift, int x, int y);
  void picOpt_MouseMove(int button, int shift, int x, int y);
  void picOne_MouseMove(int button, int shift, int x, int y);
  void picMini_MouseMove(int button, int shift, int x, int y);
  void picClose_MouseMove(int button, int shift, int x, int y);
  void picMini_MouseUp(int button, int shift, int x, int y);
  void picClose_MouseUp(int button, int shift, int x, int y);
  void lst_MouseMove(int button, int shift, int x, int y);
  void trvRes_MouseMove(int button, int shift, int x, int y);
  void ResetHoverPictures();
  // With the left button alone held: the system moves the window until it is released.
  void DragMainWindow(int button);
  void webGIF_DocumentComplete();
  // Lets the message loop run while the busy page reports it is loading.
  void WaitForBusyPage();

  // ---- help picture, recommend picture, logos (frmPubMain_Help.cpp)
  void picHelp_Click();
  void picCommend_Click();
  void lblCompLogo_MouseUp(int button, int shift, int x, int y);
  void lblProdLogo_MouseUp(int button, int shift, int x, int y);

  // ---- version check (frmPubMain_VersionCheck.cpp)
  // The start-up check for a newer version; an accepted upgrade closes the window.
  void RunVersionCheck();

  // Closes the window through its shut-down (the close picture, Alt+F4, upgrade).
  // While a run goes on, the close is carried out when it ends (CloseIfRequested).
  void UnloadMain();
  // A scan (its Cancel button shows), a clean or a one-click run is going on.
  bool RunInProgress() const;
  // Carries out a close asked for during the run that has just ended.
  void CloseIfRequested();

 private:
  std::unique_ptr<EngineView> engineView_;
};

// The engine's view of the form (frmPubMain_View.cpp).
std::unique_ptr<EngineView> MakeEngineView(frmPubMain& form);

// The one main window instance; the shared procedures reach its controls here.
frmPubMain& MainForm();
// Creates the instance (tests recreate it per case).
frmPubMain& CreateMainForm();
void DestroyMainForm();

}  // namespace kvo
