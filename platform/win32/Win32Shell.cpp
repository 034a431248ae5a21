// Environment, special folders, the shell, top-level windows and event logs.
#include "platform/win32/Win32.h"

#include <shellapi.h>
#include <shlobj.h>

#include <vector>


namespace kvo::plat {
using namespace win32;

namespace {

std::string WithoutTrailingSep(std::wstring w) {
  while (w.size() > 3 && (w.back() == L'\\' || w.back() == L'/')) w.pop_back();
  return Narrow(w);
}

// Calls fill(buffer, size) -> length until the text fits.
template <class F>
std::wstring Grow(F fill) {
  std::wstring buf(MAX_PATH + 1, L'\0');
  for (int tries = 0; tries < 6; ++tries) {
    DWORD n = fill(buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(std::max<std::size_t>(n + 1, buf.size() * 2));
  }
  return {};
}

// "scheme:" with at least two letters, so "C:\x" stays a path.
bool LooksLikeUrl(const std::string& s) {
  std::size_t colon = s.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    char c = s[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

// The shell takes no file name past MAX_PATH (Wine's even stops answering) and
// no web address past the longest one a browser accepts.
bool ShellExecuteOk(const std::wstring& file, const std::wstring& params, int showMode) {
  const bool url = LooksLikeUrl(Narrow(file.substr(0, 64)));
  if (file.size() >= (url ? 2084u : static_cast<std::size_t>(MAX_PATH))) return false;
  HINSTANCE r = ::ShellExecuteW(nullptr, nullptr, file.c_str(), params.empty() ? nullptr : params.c_str(), nullptr,
                                showMode);
  return reinterpret_cast<INT_PTR>(r) > 32;
}

}  // namespace

std::string GetEnv(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos || name.find('=') != std::string::npos) return {};
  std::wstring wname = Widen(name);
  return Narrow(Grow([&](wchar_t* b, DWORD n) { return ::GetEnvironmentVariableW(wname.c_str(), b, n); }));
}

std::string SpecialFolder(int csidl) {
  if (csidl < 0 || csidl > 0xFF) return {};
  wchar_t buf[MAX_PATH] = {};
  HRESULT hr = ::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf);
  if (hr != S_OK) {
    // The folder may simply not exist yet (a fresh profile has no cache folder):
    // its path is still the answer.
    buf[0] = 0;
    hr = ::SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, buf);
    if (FAILED(hr)) return {};
  }
  return WithoutTrailingSep(buf);
}

std::string UserTempFolder() {
  return WithoutTrailingSep(Grow([](wchar_t* b, DWORD n) { return ::GetTempPathW(n, b); }));
}

std::string WindowsFolder() {
  return WithoutTrailingSep(Grow([](wchar_t* b, DWORD n) { return ::GetWindowsDirectoryW(b, n); }));
}

std::string SystemTempFolder() {
  std::string w = WindowsFolder();
  if (w.empty()) return {};
  if (w.back() != '\\') w += '\\';
  return w + "Temp";
}

std::string SystemFolder() {
  return WithoutTrailingSep(Grow([](wchar_t* b, DWORD n) { return ::GetSystemDirectoryW(b, n); }));
}

bool SystemFolderRedirected() {
#ifdef _WIN64
  return false;  // a 64-bit process sees the system folders as they are
#else
  BOOL wow64 = FALSE;
  return ::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64;
#endif
}

std::string ProgramFolder() {
  std::wstring exe;
  for (DWORD size = MAX_PATH;; size *= 2) {
    exe.assign(size, L'\0');
    DWORD n = ::GetModuleFileNameW(nullptr, exe.data(), size);
    if (n == 0) return {};
    if (n < size) {
      exe.resize(n);
      break;
    }
    if (size >= 32768) return {};
  }
  std::size_t cut = exe.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return {};
  exe.resize(cut == 2 ? 3 : cut);  // "C:\x.exe" keeps "C:\"
  return WithoutTrailingSep(exe);
}

// Nothing longer than a command line can be run or opened.
constexpr std::size_t kMaxCommand = 32767;

bool ShellOpen(const std::string& target, int showMode) {
  if (target.empty() || target.size() > kMaxCommand || target.find('\0') != std::string::npos) return false;
  return ShellExecuteOk(Widen(target), {}, showMode);
}

bool ShellRun(const std::string& commandLine, int showMode) {
  if (commandLine.size() > kMaxCommand || commandLine.find('\0') != std::string::npos) return false;
  std::size_t b = commandLine.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  std::string line = commandLine.substr(b);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  std::wstring wline = Widen(line);
  if (LooksLikeUrl(line) || (!HasWildcardOrNul(line) && ::GetFileAttributesW(wline.c_str()) != INVALID_FILE_ATTRIBUTES))
    return ShellExecuteOk(wline, {}, showMode);
  // "program args": the first token (quoted, or up to the first blank) is the file.
  std::string file, params;
  if (line[0] == '"') {
    std::size_t close = line.find('"', 1);
    if (close == std::string::npos) {
      file = line.substr(1);
    } else {
      file = line.substr(1, close - 1);
      params = line.substr(close + 1);
    }
  } else {
    std::size_t sp = line.find_first_of(" \t");
    file = line.substr(0, sp);
    if (sp != std::string::npos) params = line.substr(sp + 1);
  }
  std::size_t p = params.find_first_not_of(" \t");
  params = p == std::string::npos ? std::string() : params.substr(p);
  if (file.empty()) return false;
  return ShellExecuteOk(Widen(file), Widen(params), showMode);
}

bool StartHidden(const std::string& commandLine) {
  if (commandLine.empty() || commandLine.find('\0') != std::string::npos) return false;
  std::wstring cmd = Widen(commandLine);
  if (cmd.size() >= 32767) return false;
  std::vector<wchar_t> buf(cmd.begin(), cmd.end());  // CreateProcessW may write into it
  buf.push_back(0);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, buf.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
    return false;
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return true;
}

bool ShowProperties(std::uintptr_t owner, const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::wstring w = Widen(path);
  if (w.size() >= MAX_PATH) return false;  // past what the shell's sheets take
  return ::SHObjectProperties(reinterpret_cast<HWND>(owner), SHOP_FILEPATH, w.c_str(), nullptr) != 0;
}

std::string BrowseForFolder(std::uintptr_t owner, const std::string& prompt) {
  HRESULT co = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::wstring title = Widen(prompt);
  BROWSEINFOW bi{};
  bi.hwndOwner = reinterpret_cast<HWND>(owner);
  bi.lpszTitle = title.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  std::string out;
  if (PIDLIST_ABSOLUTE pidl = ::SHBrowseForFolderW(&bi)) {
    wchar_t path[MAX_PATH] = {};
    if (::SHGetPathFromIDListW(pidl, path)) out = Narrow(path);
    ::CoTaskMemFree(pidl);
  }
  if (SUCCEEDED(co)) ::CoUninitialize();
  return out;
}

// ---------------------------------------------------------------- windows
std::uintptr_t FindTopWindow(const std::string& title) {
  // An empty title would match some untitled window of another program.
  if (title.empty() || title.find('\0') != std::string::npos) return 0;
  std::wstring w = Widen(title);
  return reinterpret_cast<std::uintptr_t>(::FindWindowW(nullptr, w.c_str()));
}

void SendWindowMessage(std::uintptr_t window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  if (window) ::SendMessageW(reinterpret_cast<HWND>(window), msg, wParam, lParam);
}

void PostWindowMessage(std::uintptr_t window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  if (window) ::PostMessageW(reinterpret_cast<HWND>(window), msg, wParam, lParam);
}

bool LockWindowUpdate(std::uintptr_t window) { return ::LockWindowUpdate(reinterpret_cast<HWND>(window)) != 0; }

void ReleaseCapture() { ::ReleaseCapture(); }

// ---------------------------------------------------------------- event logs
namespace {
class EventLog {
 public:
  explicit EventLog(const std::string& name) {
    if (!name.empty() && name.find('\0') == std::string::npos) h_ = ::OpenEventLogW(nullptr, Widen(name).c_str());
  }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  ~EventLog() {
    if (h_) ::CloseEventLog(h_);
  }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_ = nullptr;
};
}  // namespace

std::optional<std::uint32_t> EventLogCount(const std::string& logName) {
  EventLog log(logName);
  if (!log.get()) return std::nullopt;
  DWORD n = 0;
  if (!::GetNumberOfEventLogRecords(log.get(), &n)) return std::nullopt;
  return n;
}

bool EventLogClear(const std::string& logName) {
  EventLog log(logName);
  return log.get() && ::ClearEventLogW(log.get(), nullptr);
}

}  // namespace kvo::plat
