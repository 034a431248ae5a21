// The message loop: key preview and tab moves, DoEvents and the program's loop.
#include "platform/win32/UiWin32.h"

namespace kvo::ui {

using namespace win32;

namespace win32 {

int ShiftState() {
  int s = 0;
  if (::GetKeyState(VK_SHIFT) < 0) s |= 1;
  if (::GetKeyState(VK_CONTROL) < 0) s |= 2;
  if (::GetKeyState(VK_MENU) < 0) s |= 4;
  return s;
}

void Dispatch(MSG& m) {
  if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
    // Key preview: the form sees every key first, also when a child has the focus.
    if (FormWindow* fw = FormOf(m.hwnd)) {
      try {
        int shift = ShiftState();
        if (m.message == WM_SYSKEYDOWN) shift |= 4;
        fw->form().Form_KeyDown(static_cast<int>(m.wParam), shift);
      } catch (...) {
        plat::GoOnRegardless("Form_KeyDown");
      }
    }
  }
  // The key preview may have unloaded the form: its window is gone then.
  if (m.hwnd && !::IsWindow(m.hwnd)) return;
  // Tab and Shift+Tab move the focus through the form's controls.
  if (m.message == WM_KEYDOWN && m.wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0)
    if (FormWindow* fw = FormOf(m.hwnd); fw && fw->hwnd() != m.hwnd) {
      if (HWND next = ::GetNextDlgTabItem(fw->hwnd(), m.hwnd, ::GetKeyState(VK_SHIFT) < 0)) ::SetFocus(next);
      return;
    }
  ::TranslateMessage(&m);
  ::DispatchMessageW(&m);
}

}  // namespace win32

void DoEvents() {
  MSG m;
  // Bounded, so a window that keeps posting to itself cannot hold the caller forever.
  for (int n = 0; n < 20000 && ::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++n) {
    if (m.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    Dispatch(m);
  }
  RunDueTimers();  // timers of forms shown without windows
  if (Headless::doEventsHook) Headless::doEventsHook();
}

int RunMessageLoop() {
  if (LoadedForms().empty()) return 0;
  MSG m;
  while (true) {
    BOOL got = ::GetMessageW(&m, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(m.wParam);
    if (got < 0) return 1;
    Dispatch(m);
    if (LoadedForms().empty()) return 0;
  }
}

}  // namespace kvo::ui
