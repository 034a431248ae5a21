// The input box: a prompt, a text field, OK and Cancel.
#include <string>

#include "platform/win32/UiWin32.h"

namespace kvo::ui {

using namespace win32;

namespace {
struct InputState {
  HWND edit = nullptr;
  bool done = false;
  bool ok = false;
  std::wstring text;
};

LRESULT CALLBACK InputProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* st = reinterpret_cast<InputState*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_NCCREATE:
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
      break;
    case WM_COMMAND:
      if (st && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        st->ok = LOWORD(wp) == IDOK;
        if (st->ok) {
          int n = ::GetWindowTextLengthW(st->edit);
          st->text.assign(static_cast<std::size_t>(n) + 1, L'\0');
          ::GetWindowTextW(st->edit, st->text.data(), n + 1);
          st->text.resize(static_cast<std::size_t>(n));
        }
        st->done = true;
        return 0;
      }
      break;
    case WM_CLOSE:
      if (st) st->done = true;
      return 0;
    default: break;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}
}  // namespace

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  Headless::inputBoxLog.push_back(prompt + "|" + defaultText);
  if (Headless::inputBoxAnswer) return Headless::inputBoxAnswer(prompt);
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = InputProc;
    wc.hInstance = Instance();
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"KvoInputBox";
    ::RegisterClassExW(&wc);
    registered = true;
  }
  InputState st;
  HWND owner = OwnerWindow();
  const int w = 360, h = 150;
  RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (owner) ::GetWindowRect(owner, &area);
  int x = area.left + ((area.right - area.left) - w) / 2, y = area.top + ((area.bottom - area.top) - h) / 2;
  HWND dlg = ::CreateWindowExW(WS_EX_DLGMODALFRAME, L"KvoInputBox", Widen(title).c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                               x, y, w, h, owner, nullptr, Instance(), &st);
  if (!dlg) return {};
  HFONT font = DefaultFont();
  auto child = [&](const wchar_t* cls, const std::wstring& text, DWORD style, int cx, int cy, int cw, int ch, int id, DWORD ex = 0) {
    HWND c = ::CreateWindowExW(ex, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, cx, cy, cw, ch, dlg,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    ::SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
  };
  child(L"STATIC", Widen(prompt), SS_LEFT, 10, 10, 250, 60, -1);
  child(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 270, 10, 70, 24, IDOK);
  child(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 270, 40, 70, 24, IDCANCEL);
  st.edit = child(L"EDIT", Widen(defaultText), ES_AUTOHSCROLL | WS_TABSTOP, 10, 80, 330, 22, 100, WS_EX_CLIENTEDGE);
  ::SendMessageW(st.edit, EM_SETSEL, 0, -1);
  if (owner) ::EnableWindow(owner, FALSE);
  ::ShowWindow(dlg, SW_SHOW);
  ::SetFocus(st.edit);
  MSG m;
  while (!st.done && ::IsWindow(dlg)) {
    BOOL got = ::GetMessageW(&m, nullptr, 0, 0);
    if (got <= 0) {
      ::PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (::IsDialogMessageW(dlg, &m)) continue;
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
  if (owner) ::EnableWindow(owner, TRUE);
  ::DestroyWindow(dlg);
  if (owner) ::SetActiveWindow(owner);
  return st.ok ? Narrow(st.text) : std::string();
}

}  // namespace kvo::ui
