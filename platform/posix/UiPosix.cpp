// The toolkit without windows: the message loop runs timers and the test hook,
// message and input boxes answer through the Headless hooks.
#include <chrono>
#include <thread>

#include "platform/Platform.h"
#include "platform/ui/Controls.h"

namespace kvo::ui {

namespace {
int gScreenW = 1024, gScreenH = 768, gTwips = 15;
}

int App::ScreenWidthTwips() { return gScreenW * gTwips; }
int App::ScreenHeightTwips() { return gScreenH * gTwips; }
int App::TwipsPerPixelX() { return gTwips; }
int App::TwipsPerPixelY() { return gTwips; }
void App::SetScreen(int widthPixels, int heightPixels, int twipsPerPixel) {
  if (widthPixels <= 0 || heightPixels <= 0 || twipsPerPixel <= 0) {
    gScreenW = 1024, gScreenH = 768, gTwips = 15;
    return;
  }
  gScreenW = widthPixels, gScreenH = heightPixels, gTwips = twipsPerPixel;
}

void DoEvents() {
  RunDueTimers();
  if (Headless::doEventsHook) Headless::doEventsHook();
}

int MsgBox(const std::string& text, int style, const std::string& title) {
  (void)title;
  Headless::msgBoxLog.push_back(std::to_string(style) + "|" + text);
  if (Headless::msgBoxAnswer) return Headless::msgBoxAnswer(text, style);
  // Nobody to ask: the default button (Yes for the Yes/No kinds, else OK).
  int buttons = style & 7;
  return buttons == 3 || buttons == 4 ? 6 : 1;
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  (void)title;
  Headless::inputBoxLog.push_back(prompt + "|" + defaultText);
  if (Headless::inputBoxAnswer) return Headless::inputBoxAnswer(prompt);
  return defaultText;
}

void CreatePeers(Form&) {}

int RunMessageLoop() {
  // Runs while a form is loaded and something can still happen: a test hook or a timer.
  while (!LoadedForms().empty()) {
    bool timers = false;
    for (Form* f : LoadedForms())
      for (const auto& c : f->Controls())
        if (auto* t = dynamic_cast<Timer*>(c.get()); t && t->Enabled() && t->Interval() > 0) timers = true;
    if (!timers && !Headless::doEventsHook) break;
    DoEvents();
    if (!Headless::doEventsHook) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

}  // namespace kvo::ui
