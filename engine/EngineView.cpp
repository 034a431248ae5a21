#include "engine/EngineView.h"

namespace kvo {

namespace {

// Reports go nowhere: control models no window shows, a bar of no width.
class NullView final : public EngineView {
 public:
  void SetStatus(const std::string&, bool) override {}
  ui::ListView& ResultList() override { return list_; }
  ui::TreeView& FolderTree() override { return tree_; }
  ui::FileListBox& FileList() override { return files_; }
  ui::Timer& LoaderTimer() override { return timer_; }
  void AdvanceProgress() override {}
  int ProgressWidth() override { return 0; }
  ui::ListBox& FunctionList() override { return functions_; }
  std::uintptr_t OwnerWindow() override { return 0; }

 private:
  ui::ListView list_{"lsvResult"};
  ui::TreeView tree_{"trvRes"};
  ui::FileListBox files_{"flb"};
  ui::Timer timer_{"timLoader"};
  ui::ListBox functions_{"lst"};
};

EngineView* gView = nullptr;

}  // namespace

EngineView& View() {
  static NullView none;
  return gView ? *gView : none;
}

void SetView(EngineView* view) { gView = view; }

}  // namespace kvo
