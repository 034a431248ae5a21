// The main window as the engine sees it: the status line, the result list, the
// Advanced page's tree and lister, the loader timer, the progress bar and itself
// as the owner of system dialogs.
#include "engine/EngineView.h"
#include "shell/frmPubMain.h"

namespace kvo {

namespace {

class MainFormView final : public EngineView {
 public:
  explicit MainFormView(frmPubMain& f) : f_(f) {}
  void SetStatus(const std::string& text, bool repaint) override {
    f_.lblProgS.SetCaption(text);
    if (repaint) f_.Refresh();
  }
  ui::ListView& ResultList() override { return f_.lsvResult; }
  ui::TreeView& FolderTree() override { return f_.trvRes; }
  ui::FileListBox& FileList() override { return f_.flb; }
  ui::Timer& LoaderTimer() override { return f_.timLoader; }
  void AdvanceProgress() override { f_.AdvanceProgress(); }
  int ProgressWidth() override { return f_.lblProgMO.Width(); }
  ui::ListBox& FunctionList() override { return f_.lst; }
  std::uintptr_t OwnerWindow() override { return f_.hWnd(); }

 private:
  frmPubMain& f_;
};

}  // namespace

std::unique_ptr<EngineView> MakeEngineView(frmPubMain& form) { return std::make_unique<MainFormView>(form); }

}  // namespace kvo
