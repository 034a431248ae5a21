// Lets the message loop run while a long step works through one folder or bucket:
// a folder of thousands of files, or a bucket of thousands of groups, takes seconds
// under a slow file system, and a window that answers only between them looks hung.
#pragma once

#include <cstdint>

#include "platform/ui/Controls.h"

namespace kvo {

class MessageTurns {
 public:
  // turnAtOnce: the first call runs the loop; otherwise the first turn is due kEveryMs
  // after the object is made.
  explicit MessageTurns(bool turnAtOnce = false)
      : last_(ui::Headless::NowMs() - (turnAtOnce ? kEveryMs : 0)) {}

  // Runs the message loop when kEveryMs have passed since the last turn, or always.
  void operator()(bool always = false) {
    const std::int64_t now = ui::Headless::NowMs();
    if (!always && now - last_ < kEveryMs) return;
    ui::DoEvents();
    last_ = ui::Headless::NowMs();
  }

 private:
  static constexpr std::int64_t kEveryMs = 20;
  std::int64_t last_;
};

}  // namespace kvo
