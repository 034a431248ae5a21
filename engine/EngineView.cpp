#include "engine/EngineView.h"

namespace kvo {

namespace {

EngineView* gView = nullptr;

}  // namespace

EngineView& View() {
  static ModelView none;
  return gView ? *gView : none;
}

void SetView(EngineView* view) { gView = view; }

}  // namespace kvo
