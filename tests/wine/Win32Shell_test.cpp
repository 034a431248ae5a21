// Environment, folders, the shell, windows, event logs, text and the instance token.
#include <algorithm>
#include <atomic>

#include "tests/wine/WineSupport.h"

#include "platform/HelperLib.h"

namespace kvo {
namespace {
using namespace winetest;

bool WaitForFile(const std::string& path, int ms = 15000) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (plat::Stat(path)) return true;
    ::Sleep(50);
  }
  return false;
}

TEST(Folders, SystemFoldersExistAndHaveNoTrailingSeparator) {
  const std::pair<const char*, std::string> folders[] = {
      {"windows", plat::WindowsFolder()},       {"system", plat::SystemFolder()},
      {"user temp", plat::UserTempFolder()},    {"system temp", plat::SystemTempFolder()},
      {"program", plat::ProgramFolder()},       {"internet cache", plat::SpecialFolder(0x20)},
      {"cookies", plat::SpecialFolder(0x21)},   {"history", plat::SpecialFolder(0x22)},
      {"app data", plat::SpecialFolder(0x1A)},  {"desktop", plat::SpecialFolder(0x10)},
  };
  for (const auto& [label, path] : folders) {
    SCOPED_TRACE(label);
    ASSERT_GT(path.size(), 3u) << path;
    EXPECT_EQ(path[1], ':') << path;
    EXPECT_NE(path.back(), '\\') << path;
  }
  for (const auto& path : {plat::WindowsFolder(), plat::SystemFolder(), plat::UserTempFolder()}) {
    auto st = plat::Stat(path);
    ASSERT_TRUE(st) << path;
    EXPECT_TRUE(st->IsDir()) << path;
  }
  EXPECT_TRUE(EqualsNoCase(plat::SystemTempFolder(), plat::WindowsFolder() + "\\Temp"));
  EXPECT_TRUE(EqualsNoCase(plat::SpecialFolder(0x25), plat::SystemFolder()));
  EXPECT_TRUE(plat::Stat(plat::ProgramFolder() + "\\kvo_wine_tests.exe")) << plat::ProgramFolder();
  EXPECT_EQ(plat::SpecialFolder(-1), "");
  EXPECT_EQ(plat::SpecialFolder(0x7777), "");
}

TEST(Environment, VariablesOfAnyLengthAndText) {
  EXPECT_TRUE(EqualsNoCase(plat::GetEnv("WinDir"), plat::WindowsFolder()));
  EXPECT_TRUE(EqualsNoCase(plat::GetEnv("windir"), plat::WindowsFolder())) << "names ignore case";
  EXPECT_EQ(plat::GetEnv("KVO_SURELY_UNSET_VARIABLE"), "");
  EXPECT_EQ(plat::GetEnv(""), "");
  EXPECT_EQ(plat::GetEnv("=C:"), "");
  const std::string longValue = std::string(kOddName) + std::string(20000, 'v');
  ASSERT_TRUE(::SetEnvironmentVariableW(L"KVO_TEST_VALUE", W(longValue).c_str()));
  EXPECT_EQ(plat::GetEnv("KVO_TEST_VALUE"), longValue);
  ::SetEnvironmentVariableW(L"KVO_TEST_VALUE", nullptr);
}

// A batch file that leaves a marker. The script sits in a folder with blanks and
// text outside any 8-bit code page; the marker path is plain, since the batch
// text itself is 8-bit.
struct MarkerScript {
  ScratchDir dir{kOddName};
  ScratchDir plain{"with blank"};
  std::string script = dir / "make marker.bat";
  std::string marker = plain / "marker.txt";
  MarkerScript() { EXPECT_TRUE(plat::WriteFileBytes(script, "@echo off\r\necho done> \"" + marker + "\"\r\n")); }
};

TEST(Shell, RunOpenAndStartHiddenLaunchWithoutWaiting) {
  struct Case {
    const char* label;
    bool (*launch)(const std::string& script, const std::string& marker);
  } cases[] = {
      {"ShellOpen of a document",
       [](const std::string& s, const std::string&) { return plat::ShellOpen(s, SW_HIDE); }},
      {"ShellRun of a path with blanks",
       [](const std::string& s, const std::string&) { return plat::ShellRun(s, SW_HIDE); }},
      {"ShellRun of program and arguments",
       [](const std::string& s, const std::string&) { return plat::ShellRun(std::string("cmd.exe /c \"") + s + "\"", SW_HIDE); }},
      {"ShellRun of a quoted program",
       [](const std::string& s, const std::string&) {
         return plat::ShellRun(std::string("\"") + plat::SystemFolder() + "\\cmd.exe\"  /c \"" + s + "\"", SW_HIDE);
       }},
      {"StartHidden",
       [](const std::string& s, const std::string&) { return plat::StartHidden(std::string("cmd.exe /c \"") + s + "\""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MarkerScript m;
    EXPECT_TRUE(c.launch(m.script, m.marker));
    EXPECT_TRUE(WaitForFile(m.marker));
  }
}

TEST(Shell, RefusedTargetsReportFailure) {
  ScratchDir dir;
  EXPECT_FALSE(plat::ShellOpen(dir / "no such file.txt", SW_HIDE));
  EXPECT_FALSE(plat::ShellOpen("", SW_HIDE));
  EXPECT_FALSE(plat::ShellRun("", SW_HIDE));
  EXPECT_FALSE(plat::ShellRun("   ", SW_HIDE));
  EXPECT_FALSE(plat::ShellRun("kvo-no-such-program.exe /x", SW_HIDE));
  EXPECT_FALSE(plat::ShellRun(std::string("\"") + dir.path() + "\\missing.exe\" arg", SW_HIDE));
  EXPECT_FALSE(plat::StartHidden("kvo-no-such-program.exe"));
  EXPECT_FALSE(plat::StartHidden(""));
  for (const std::string& huge : {std::string(40000, 'x'), "cmd.exe /c " + std::string(40000, 'y'),
                                  dir.path() + "\\" + std::string(5000, 'z') + ".txt"}) {
    EXPECT_FALSE(plat::StartHidden(huge));
    EXPECT_FALSE(plat::ShellRun(huge, SW_HIDE));
    EXPECT_FALSE(plat::ShellOpen(huge, SW_HIDE));
  }
}

// ---------------------------------------------------------------- windows
struct TestWindow {
  static inline int received = 0;
  static inline WPARAM lastW = 0;
  HWND hwnd = nullptr;
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_APP + 7) {
      ++received;
      lastW = w;
      return 0;
    }
    return ::DefWindowProcW(h, msg, w, l);
  }
  explicit TestWindow(const std::string& title) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KvoWineTestWindow";
    ::RegisterClassW(&wc);
    hwnd = ::CreateWindowExW(0, wc.lpszClassName, W(title).c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr, wc.hInstance, nullptr);
  }
  ~TestWindow() {
    if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
  }
};

void PumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

TEST(Windows, FoundByTitleAndReachedByMessages) {
  const std::string title = std::string("Klarvo test window ") + kOddName + " " + UniqueSuffix();
  EXPECT_EQ(plat::FindTopWindow(title), 0u) << "no window yet";
  EXPECT_EQ(plat::FindTopWindow(""), 0u) << "an empty title names no window";
  TestWindow win(title);
  ASSERT_TRUE(win.hwnd);
  EXPECT_EQ(plat::FindTopWindow(title), reinterpret_cast<std::uintptr_t>(win.hwnd));
  EXPECT_EQ(plat::FindTopWindow(title + "x"), 0u) << "the whole title must match";

  auto h = reinterpret_cast<std::uintptr_t>(win.hwnd);
  TestWindow::received = 0;
  plat::SendWindowMessage(h, WM_APP + 7, 42, 0);
  EXPECT_EQ(TestWindow::received, 1) << "a sent message is handled before the call returns";
  EXPECT_EQ(TestWindow::lastW, 42u);
  plat::PostWindowMessage(h, WM_APP + 7, 43, 0);
  EXPECT_EQ(TestWindow::received, 1) << "a posted message waits in the queue";
  PumpMessages();
  EXPECT_EQ(TestWindow::received, 2);

  EXPECT_TRUE(plat::LockWindowUpdate(h));
  EXPECT_TRUE(plat::LockWindowUpdate(0));
  plat::ReleaseCapture();

  plat::PostWindowMessage(h, WM_CLOSE, 0, 0);
  PumpMessages();
  EXPECT_FALSE(::IsWindow(win.hwnd)) << "a posted close closes it";
  EXPECT_EQ(plat::FindTopWindow(title), 0u);
  plat::PostWindowMessage(0, WM_CLOSE, 0, 0);  // harmless
}

// ---------------------------------------------------------------- event logs
TEST(EventLogs, OpenCountAndClear) {
  for (const char* log : {"System", "Application", "Security"}) {
    SCOPED_TRACE(log);
    auto n = plat::EventLogCount(log);
    ASSERT_TRUE(n);  // Wine opens every log and counts nothing
    EXPECT_TRUE(plat::EventLogClear(log));
  }
  EXPECT_FALSE(plat::EventLogCount(""));
}

// ---------------------------------------------------------------- text and time
TEST(Text, SystemCodePageRoundTrip) {
  EXPECT_EQ(plat::AnsiToUtf8("plain"), "plain");
  EXPECT_EQ(plat::Utf8ToAnsi(""), "");
  if (::GetACP() == 1252) {
    EXPECT_EQ(plat::AnsiToUtf8("Pr\xFC" "fung \x80"), "Pr\xC3\xBC" "fung \xE2\x82\xAC");
    EXPECT_EQ(plat::Utf8ToAnsi("Pr\xC3\xBC" "fung \xE2\x82\xAC"), "Pr\xFC" "fung \x80");
    EXPECT_EQ(plat::Utf8ToAnsi("\xE6\x97\xA5"), "?") << "no such character in the code page";
  }
}

TEST(Time, LocalDayMatchesTheLocalCalendar) {
  SYSTEMTIME local;
  ::GetLocalTime(&local);
  local.wHour = 12;  // away from midnight, so the two readings agree
  FILETIME ft;
  ASSERT_TRUE(::SystemTimeToFileTime(&local, &ft));
  std::int64_t localNoon = (static_cast<std::int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  std::int64_t today = localNoon / 864000000000LL;
  std::int64_t fromNow = plat::LocalDayNumber(plat::Now());
  EXPECT_LE(std::llabs(fromNow - today), 1);
  EXPECT_EQ(plat::LocalDayNumber(plat::Now() + 864000000000LL), fromNow + 1);
}

// ---------------------------------------------------------------- instance token
TEST(SingleInstance, ASecondProcessSeesTheFirst) {
  if (plat::GetEnv("KVO_INSTANCE_PROBE") == "1") {
    // The child: the parent below already holds the token.
    EXPECT_TRUE(plat::AnotherInstanceRunning());
    return;
  }
  EXPECT_FALSE(plat::AnotherInstanceRunning()) << "nothing else holds the token";
  EXPECT_FALSE(plat::AnotherInstanceRunning()) << "asking again does not find ourselves";

  wchar_t exe[MAX_PATH];
  ASSERT_TRUE(::GetModuleFileNameW(nullptr, exe, MAX_PATH));
  std::wstring cmd = std::wstring(L"\"") + exe + L"\" --gtest_filter=SingleInstance.ASecondProcessSeesTheFirst";
  ::SetEnvironmentVariableW(L"KVO_INSTANCE_PROBE", L"1");
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;  // the child's gtest output would mix with ours
  PROCESS_INFORMATION pi{};
  BOOL started = ::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  ::SetEnvironmentVariableW(L"KVO_INSTANCE_PROBE", nullptr);
  ASSERT_TRUE(started);
  ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 99;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 0u) << "the child saw the token taken";
}

}  // namespace
}  // namespace kvo

// ---------------------------------------------------------------- folder picker
namespace kvo {
namespace {

struct PickerProbe {
  std::wstring prompt;
  std::atomic<bool> sawPrompt{false}, closed{false};
};

BOOL CALLBACK FindPrompt(HWND child, LPARAM lp) {
  auto* probe = reinterpret_cast<PickerProbe*>(lp);
  wchar_t text[512] = {};
  ::GetWindowTextW(child, text, 512);
  if (probe->prompt == text) probe->sawPrompt = true;
  return TRUE;
}

// The picker is modal: a second thread finds it, reads it and cancels it.
DWORD WINAPI CancelPicker(void* p) {
  auto* probe = static_cast<PickerProbe*>(p);
  for (int i = 0; i < 300 && !probe->closed; ++i) {
    ::Sleep(50);
    HWND dlg = nullptr;
    while ((dlg = ::FindWindowExW(nullptr, dlg, L"#32770", nullptr)) != nullptr) {
      if (::GetWindowThreadProcessId(dlg, nullptr) == ::GetCurrentThreadId()) continue;
      DWORD pid = 0;
      ::GetWindowThreadProcessId(dlg, &pid);
      if (pid != ::GetCurrentProcessId()) continue;
      ::EnumChildWindows(dlg, FindPrompt, reinterpret_cast<LPARAM>(probe));
      ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
      probe->closed = true;
      return 0;
    }
  }
  return 0;
}

TEST(FolderPicker, ShowsThePromptAndCancelGivesNothing) {
  PickerProbe probe;
  probe.prompt = L"Choose the backup folder " + winetest::W(winetest::kOddName);
  HANDLE t = ::CreateThread(nullptr, 0, CancelPicker, &probe, 0, nullptr);
  ASSERT_TRUE(t);
  std::string picked = plat::BrowseForFolder(0, "Choose the backup folder " + std::string(winetest::kOddName));
  probe.closed = true;
  ::WaitForSingleObject(t, 20000);
  ::CloseHandle(t);
  EXPECT_TRUE(probe.sawPrompt) << "the prompt is shown in the picker";
  EXPECT_EQ(picked, "");
}

}  // namespace
}  // namespace kvo
