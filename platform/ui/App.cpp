#include "platform/Platform.h"
#include "platform/ui/Controls.h"

namespace kvo::ui {
bool App::PrevInstance() { return plat::AnotherInstanceRunning(); }
}  // namespace kvo::ui
