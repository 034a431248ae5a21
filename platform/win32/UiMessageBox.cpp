// Message boxes, and the window a box belongs to.
#include "platform/win32/UiWin32.h"

namespace kvo::ui {

using namespace win32;

namespace win32 {
HWND OwnerWindow() {
  HWND active = ::GetActiveWindow();
  if (active && FormOf(active)) return active;
  for (Form* f : LoadedForms())
    if (f->hWnd()) return reinterpret_cast<HWND>(f->hWnd());
  return nullptr;
}
}  // namespace win32

int MsgBox(const std::string& text, int style, const std::string& title) {
  Headless::msgBoxLog.push_back(std::to_string(style) + "|" + text);
  if (Headless::msgBoxAnswer) return Headless::msgBoxAnswer(text, style);
  // The program's styles are the message box's own flags, its answers the box's.
  return ::MessageBoxW(OwnerWindow(), Widen(text).c_str(), Widen(title).c_str(), static_cast<UINT>(style) | MB_SETFOREGROUND);
}

}  // namespace kvo::ui
