// A small helper for the end-to-end scripts, run under Wine beside KVO.exe.
//   window TITLE [SECONDS]  show a window with that title until it is closed (exit 0)
//                           or the time runs out (exit 2)
//   close TITLE             post the close message to the top-level window of that title
//   wait TITLE SECONDS      exit 0 once a window of that title exists, 1 on time-out
//   gone TITLE SECONDS      exit 0 once no window of that title exists, 1 on time-out
//   count TITLE             print how many top-level windows have that title
//   attr PATH               print the attributes of a file or folder in hex
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

int ShowWindowUntilClosed(const wchar_t* title, int seconds) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KvoTestToolWindow";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassW(&wc);
  HWND w = CreateWindowW(wc.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 320, 200, nullptr,
                         nullptr, wc.hInstance, nullptr);
  if (!w) return 3;
  SetTimer(w, 1, static_cast<UINT>(seconds) * 1000u, nullptr);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    if (m.message == WM_TIMER && m.hwnd == w) return 2;
    DispatchMessageW(&m);
  }
  return 0;
}

struct CountState {
  const wchar_t* title;
  int count;
};

BOOL CALLBACK CountOne(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<CountState*>(lp);
  wchar_t buf[512];
  if (GetWindowTextW(w, buf, 512) > 0 && wcscmp(buf, s->title) == 0) ++s->count;
  return TRUE;
}

int Count(const wchar_t* title) {
  CountState s{title, 0};
  EnumWindows(CountOne, reinterpret_cast<LPARAM>(&s));
  return s.count;
}

int WaitFor(const wchar_t* title, int seconds, bool present) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(seconds) * 1000u; Sleep(100))
    if ((FindWindowW(nullptr, title) != nullptr) == present) return 0;
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 64;
  const std::wstring cmd = argv[1];
  const wchar_t* arg = argv[2];
  const int seconds = argc > 3 ? _wtoi(argv[3]) : 60;
  if (cmd == L"window") return ShowWindowUntilClosed(arg, seconds);
  if (cmd == L"close") {
    HWND w = FindWindowW(nullptr, arg);
    return w && PostMessageW(w, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  if (cmd == L"wait") return WaitFor(arg, seconds, true);
  if (cmd == L"gone") return WaitFor(arg, seconds, false);
  if (cmd == L"count") {
    std::printf("%d\n", Count(arg));
    return 0;
  }
  if (cmd == L"attr") {
    const DWORD a = GetFileAttributesW(arg);
    if (a == INVALID_FILE_ATTRIBUTES) return 1;
    std::printf("0x%lx\n", static_cast<unsigned long>(a));
    return 0;
  }
  return 64;
}
