// What the scan and clean engine needs of the main window, and no more. The main
// window implements it; engine tests implement it over plain control models, so a
// scan or a clean runs without creating the window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Controls.h"

namespace kvo {

class EngineView {
 public:
  virtual ~EngineView() = default;

  // The status line; repaint shows the new text at once.
  virtual void SetStatus(const std::string& text, bool repaint) = 0;
  // The result list: the only store of findings between a scan and a clean.
  virtual ui::ListView& ResultList() = 0;
  // The drives and folders of the Advanced page, with their check marks.
  virtual ui::TreeView& FolderTree() = 0;
  // The hidden file list used to list a folder by wildcard patterns.
  virtual ui::FileListBox& FileList() = 0;
  // Loads the duplicate groups found so far while the comparison runs.
  virtual ui::Timer& LoaderTimer() = 0;
  // One unit of work done: the progress bar grows by the shared step.
  virtual void AdvanceProgress() = 0;
  // The width the progress bar grows over, for the step of a run of units.
  virtual int ProgressWidth() = 0;
  // The page's function list with its check marks (row 0 is the check-all toggle).
  virtual ui::ListBox& FunctionList() = 0;
  // The owner of system dialogs the engine raises (emptying the Recycle Bins).
  virtual std::uintptr_t OwnerWindow() = 0;
};

// A view over control models of its own that no window shows; its reports go
// nowhere and its progress bar has no width. Views without a window (the engine's
// default, tests, benchmarks) derive from it and override only what they watch.
class ModelView : public EngineView {
 public:
  void SetStatus(const std::string&, bool) override {}
  ui::ListView& ResultList() override { return list; }
  ui::TreeView& FolderTree() override { return tree; }
  ui::FileListBox& FileList() override { return files; }
  ui::Timer& LoaderTimer() override { return timer; }
  void AdvanceProgress() override {}
  int ProgressWidth() override { return 0; }
  ui::ListBox& FunctionList() override { return functions; }
  std::uintptr_t OwnerWindow() override { return 0; }

  ui::ListView list{"lsvResult"};
  ui::TreeView tree{"trvRes"};
  ui::FileListBox files{"flb"};
  ui::Timer timer{"timLoader"};
  ui::ListBox functions{"lst"};
};

// The view the engine reports to. The main window sets itself when it is made and
// clears itself when it goes; with none set the engine's reports go nowhere.
EngineView& View();
void SetView(EngineView* view);

}  // namespace kvo
