// A small helper for the end-to-end scripts, run under Wine beside KVO.exe.
//   window TITLE [SECONDS]  show a window with that title until it is closed (exit 0)
//                           or the time runs out (exit 2)
//   close TITLE             post the close message to the top-level window of that title
//   wait TITLE SECONDS      exit 0 once a window of that title exists, 1 on time-out
//   gone TITLE SECONDS      exit 0 once no window of that title exists, 1 on time-out
//   count TITLE             print how many top-level windows have that title
//   attr PATH               print the attributes of a file or folder in hex
//   rows TITLE              print the rows of the window's result list, one a line:
//                           index, the four shown columns, checked/unchecked and the
//                           row's screen rectangle, tab-separated, in UTF-8
//   rowcount TITLE          print how many rows the window's result list has
//   tree TITLE              print the shown items of the window's visible tree, one a
//                           line: text, checked/unchecked, the middle of its check
//                           box and of its text on the screen, tab-separated, in UTF-8
//   hold PATH SECONDS       keep the file open without sharing it for deletion
//   shortcut LNK TARGET     write a shell link to TARGET through the shell's own objects
//   box TITLE               print the children of the message box of that title, as
//                           "children" does for a window (the message text among them)
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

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

struct ChildSearch {
  bool (*match)(HWND);
  HWND found;
};
BOOL CALLBACK FindChild(HWND w, LPARAM lp) {
  auto* search = reinterpret_cast<ChildSearch*>(lp);
  if (!search->match(w)) return TRUE;
  search->found = w;
  return FALSE;
}
bool IsClass(HWND w, const wchar_t* name) {
  wchar_t cls[64];
  return GetClassNameW(w, cls, 64) && wcscmp(cls, name) == 0;
}
bool IsResultList(HWND w) { return IsClass(w, WC_LISTVIEWW) && (GetWindowLongW(w, GWL_STYLE) & LVS_OWNERDATA); }
bool IsVisibleTree(HWND w) { return IsClass(w, WC_TREEVIEWW) && IsWindowVisible(w); }

std::string Utf8(const wchar_t* w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  return s;
}

// Every child window of a top-level window: class, text, place in its parent's
// client area in pixels, and whether it shows.
BOOL CALLBACK PrintChild(HWND w, LPARAM lp) {
  if (GetParent(w) != reinterpret_cast<HWND>(lp)) return TRUE;
  wchar_t cls[64] = {}, text[256] = {};
  GetClassNameW(w, cls, 64);
  GetWindowTextW(w, text, 256);
  RECT r{};
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, reinterpret_cast<HWND>(lp), reinterpret_cast<POINT*>(&r), 2);
  std::printf("%s|%s|%ld %ld %ld %ld|%s\n", Utf8(cls).c_str(), Utf8(text).c_str(), r.left, r.top, r.right - r.left,
              r.bottom - r.top, IsWindowVisible(w) ? "visible" : "hidden");
  return TRUE;
}

int Children(const wchar_t* title, const wchar_t* windowClass = nullptr) {
  HWND top = FindWindowW(windowClass, title);
  if (!top) return 1;
  EnumChildWindows(top, PrintChild, reinterpret_cast<LPARAM>(top));
  return 0;
}

// A control of another process answers item requests only through memory in that
// process: finds the first child of the window titled `title` that `match` takes,
// gives `bytes` of memory in its process, and lets `walk` ask the control through it.
// 1 when there is no such window, control or memory.
int WalkChildInItsProcess(const wchar_t* title, bool (*match)(HWND), SIZE_T bytes,
                          void (*walk)(HWND control, HANDLE proc, char* remote)) {
  HWND top = FindWindowW(nullptr, title);
  if (!top) return 1;
  ChildSearch search{match, nullptr};
  EnumChildWindows(top, FindChild, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return 1;
  DWORD pid = 0;
  GetWindowThreadProcessId(search.found, &pid);
  HANDLE proc = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!proc) return 1;
  char* remote = static_cast<char*>(VirtualAllocEx(proc, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE));
  if (remote) {
    walk(search.found, proc, remote);
    VirtualFreeEx(proc, remote, 0, MEM_RELEASE);
  }
  CloseHandle(proc);
  return remote ? 0 : 1;
}

// The list lives in the program's process: its item texts are asked for through
// memory in that process. Every request to another process is a round trip to its
// window's thread, which a busy program answers only between pieces of its work: a row
// costs four messages (the first column's request brings the check mark too) and two
// memory copies, and the rows' rectangles follow from the first two (a report view's
// rows are evenly spaced).
constexpr int kColumns = 4;
constexpr int kCellChars = 1024;   // the usual cell; a longer one is asked for again
constexpr int kLongChars = 32768;  // the longest path
struct RowBlock {
  LVITEMW item[kColumns];
  wchar_t text[kColumns][kCellChars];
};
constexpr SIZE_T kRowsBytes = sizeof(RowBlock) + kLongChars * sizeof(wchar_t) + sizeof(RECT);

void PrintRows(HWND list, HANDLE proc, char* remote) {
  auto* remoteBlock = reinterpret_cast<RowBlock*>(remote);
  auto* remoteLong = reinterpret_cast<wchar_t*>(remote + sizeof(RowBlock));
  char* remoteRect = remote + sizeof(RowBlock) + kLongChars * sizeof(wchar_t);
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  auto rectOf = [&](int i) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    WriteProcessMemory(proc, remoteRect, &r, sizeof r, nullptr);
    SendMessageW(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(remoteRect));
    ReadProcessMemory(proc, remoteRect, &r, sizeof r, nullptr);
    return r;
  };
  const RECT first = count > 0 ? rectOf(0) : RECT{};
  const LONG pitch = count > 1 ? rectOf(1).top - first.top : 0;
  static RowBlock block;
  static wchar_t longText[kLongChars];
  for (int i = 0; i < count; ++i) {
    for (int col = 0; col < kColumns; ++col) {
      LVITEMW& it = block.item[col];
      it = LVITEMW{};
      it.mask = LVIF_TEXT | (col == 0 ? LVIF_STATE : 0);
      it.iItem = i;
      it.iSubItem = col;
      it.stateMask = LVIS_STATEIMAGEMASK;
      it.pszText = remoteBlock->text[col];
      it.cchTextMax = kCellChars;
    }
    WriteProcessMemory(proc, remoteBlock, block.item, sizeof block.item, nullptr);
    for (int col = 0; col < kColumns; ++col)
      SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&remoteBlock->item[col]));
    ReadProcessMemory(proc, remoteBlock, &block, sizeof block, nullptr);
    std::string line = std::to_string(i + 1);
    for (int col = 0; col < kColumns; ++col) {
      wchar_t* text = block.text[col];
      text[kCellChars - 1] = L'\0';
      if (std::wcslen(text) == kCellChars - 1) {  // cut short: asked for whole
        LVITEMW it{};
        it.mask = LVIF_TEXT;
        it.iItem = i;
        it.iSubItem = col;
        it.pszText = remoteLong;
        it.cchTextMax = kLongChars;
        WriteProcessMemory(proc, remoteBlock, &it, sizeof it, nullptr);
        SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remoteBlock));
        ReadProcessMemory(proc, remoteLong, longText, sizeof longText - 2, nullptr);
        text = longText;
      }
      line += '\t';
      line += Utf8(text);
    }
    line += ((block.item[0].state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? "\tchecked" : "\tunchecked";
    RECT r = first;
    OffsetRect(&r, 0, pitch * i);
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
    // Appended piece by piece: "\t" + ... trips a false -Wrestrict in g++ 12.
    const LONG box[] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    for (int k = 0; k < 4; ++k) {
      line += k == 0 ? '\t' : ' ';
      line += std::to_string(box[k]);
    }
    std::printf("%s\n", line.c_str());
  }
}

// How many rows the result list has: one message, so a wait can poll it while the
// program is busy and answers only between pieces of its work.
void PrintRowCount(HWND list, HANDLE, char*) {
  std::printf("%d\n", static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
}
int RowCount(const wchar_t* title) { return WalkChildInItsProcess(title, IsResultList, 16, PrintRowCount); }
int Rows(const wchar_t* title) {
  return WalkChildInItsProcess(title, IsResultList, kRowsBytes, PrintRows);
}

// As Rows: the tree's items are asked for through memory in the program's process.
constexpr int kNodeChars = 1024;
void PrintTree(HWND tree, HANDLE proc, char* remote) {
  wchar_t* remoteText = reinterpret_cast<wchar_t*>(remote + 4096);
  for (HTREEITEM item = TreeView_GetFirstVisible(tree); item; item = TreeView_GetNextVisible(tree, item)) {
    TVITEMW it{};
    it.mask = TVIF_TEXT | TVIF_STATE;
    it.hItem = item;
    it.stateMask = TVIS_STATEIMAGEMASK;
    it.pszText = remoteText;
    it.cchTextMax = kNodeChars;
    WriteProcessMemory(proc, remote, &it, sizeof it, nullptr);
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(proc, remote, &it, sizeof it, nullptr);
    wchar_t text[kNodeChars] = {};
    ReadProcessMemory(proc, remoteText, text, sizeof text - 2, nullptr);
    RECT r{};
    WriteProcessMemory(proc, remote, &item, sizeof item, nullptr);  // TVM_GETITEMRECT takes the item in the rect
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(proc, remote, &r, sizeof r, nullptr);
    const int y = (r.top + r.bottom) / 2;
    // The check box lies left of the text, past the node's picture: found by hit tests.
    int boxX = -1;
    for (int x = r.left - 1; x > r.left - 80 && x >= 0 && boxX < 0; --x) {
      TVHITTESTINFO hit{};
      hit.pt = {x, y};
      WriteProcessMemory(proc, remote, &hit, sizeof hit, nullptr);
      SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(remote));
      ReadProcessMemory(proc, remote, &hit, sizeof hit, nullptr);
      if (hit.flags & TVHT_ONITEMSTATEICON) boxX = x - 6;
    }
    POINT box{boxX, y}, mid{(r.left + r.right) / 2, y};
    ClientToScreen(tree, &box);
    ClientToScreen(tree, &mid);
    std::printf("%s\t%s\t%ld %ld\t%ld %ld\n", Utf8(text).c_str(),
                ((it.state & TVIS_STATEIMAGEMASK) >> 12) == 2 ? "checked" : "unchecked", box.x, box.y, mid.x, mid.y);
  }
}
int Tree(const wchar_t* title) { return WalkChildInItsProcess(title, IsVisibleTree, 4096 + kNodeChars * 2, PrintTree); }

// The screen place of a window's client area, in pixels: "x y".
int Origin(const wchar_t* title) {
  HWND top = FindWindowW(nullptr, title);
  if (!top) return 1;
  POINT p{0, 0};
  ClientToScreen(top, &p);
  RECT client{}, outer{};
  GetClientRect(top, &client);
  GetWindowRect(top, &outer);
  // The client area's place and size, then the whole window's.
  std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", p.x, p.y, client.right, client.bottom, outer.left, outer.top,
              outer.right - outer.left, outer.bottom - outer.top);
  return 0;
}

// The control of a window's thread that has the focus: class, text and place in the
// window's client area, as "children" prints them.
int Focus(const wchar_t* title) {
  HWND top = FindWindowW(nullptr, title);
  if (!top) return 1;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info) || !info.hwndFocus) return 1;
  PrintChild(info.hwndFocus, reinterpret_cast<LPARAM>(GetParent(info.hwndFocus)));
  return 0;
}

int Hold(const wchar_t* path, int seconds) {
  HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(seconds) * 1000u);
  CloseHandle(h);
  return 0;
}

int Shortcut(const wchar_t* lnk, const wchar_t* target) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  IShellLinkW* link = nullptr;
  bool ok = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                       reinterpret_cast<void**>(&link)));
  IPersistFile* file = nullptr;
  ok = ok && SUCCEEDED(link->SetPath(target)) &&
       SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
  ok = ok && SUCCEEDED(file->Save(lnk, TRUE));
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  return ok ? 0 : 1;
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
  if (cmd == L"rows") return Rows(arg);
  if (cmd == L"rowcount") return RowCount(arg);
  if (cmd == L"children") return Children(arg);
  if (cmd == L"origin") return Origin(arg);
  if (cmd == L"focus") return Focus(arg);
  if (cmd == L"box") return Children(arg, L"#32770");
  if (cmd == L"hold") return Hold(arg, seconds);
  if (cmd == L"shortcut") return argc > 3 ? Shortcut(arg, argv[3]) : 64;
  if (cmd == L"tree") return Tree(arg);
  if (cmd == L"attr") {
    const DWORD a = GetFileAttributesW(arg);
    if (a == INVALID_FILE_ATTRIBUTES) return 1;
    std::printf("0x%lx\n", static_cast<unsigned long>(a));
    return 0;
  }
  return 64;
}
