// Environment, shell, windows, event logs, network and clock of the portable platform.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/posix/PosixEnv.h"
#include "platform/posix/PosixInternal.h"

namespace kvo::plat::posix::detail {

State& S() {
  static State* state = new State();  // never destroyed: callers may run during exit
  return *state;
}

std::recursive_mutex& Mu() {
  static std::recursive_mutex* mu = new std::recursive_mutex();
  return *mu;
}

void Log(const std::string& line) {
  Lock lock(Mu());
  S().log.push_back(line);
}

namespace {

std::string Handle(std::uintptr_t v) { return std::to_string(v); }

void RemoveRootAtExit() {
  Lock lock(Mu());
  if (!S().root.empty()) RemoveHostTree(S().root);
}

constexpr const char* kProfile = "C:\\Documents and Settings\\tester";
constexpr const char* kAllUsers = "C:\\Documents and Settings\\All Users";

}  // namespace
}  // namespace kvo::plat::posix::detail

namespace kvo::plat::posix {
using namespace detail;

std::string ResetEnvironment() {
  Lock lock(Mu());
  static bool atExitSet = false;
  if (!atExitSet) {
    std::atexit(RemoveRootAtExit);
    atExitSet = true;
  }
  if (!S().root.empty()) RemoveHostTree(S().root);
  S() = State();

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvo-root-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return "";
  S().root = buf.data();
  MapDrive('C', S().root + "/C", DriveType::Fixed, true, "System");

  const std::string profile = kProfile;
  const std::string allUsers = kAllUsers;
  const char* folders[] = {
      "C:\\WINDOWS",
      "C:\\WINDOWS\\system32",
      "C:\\WINDOWS\\Temp",
      "C:\\WINDOWS\\Fonts",
      "C:\\Documents and Settings",
      "C:\\Program Files",
      "C:\\Program Files\\Common Files",
      "C:\\Program Files\\Klarvo",
  };
  for (const char* f : folders) plat::IgnoreResult(CreateDir(f));
  const char* profileFolders[] = {
      "",
      "\\Local Settings",
      "\\Local Settings\\Temp",
      "\\Local Settings\\Temporary Internet Files",
      "\\Local Settings\\Temporary Internet Files\\Content.IE5",
      "\\Local Settings\\History",
      "\\Local Settings\\History\\History.IE5",
      "\\Local Settings\\Application Data",
      "\\Cookies",
      "\\Recent",
      "\\Desktop",
      "\\Start Menu",
      "\\Start Menu\\Programs",
      "\\Start Menu\\Programs\\Startup",
      "\\Application Data",
      "\\My Documents",
      "\\Favorites",
      "\\SendTo",
      "\\Templates",
      "\\NetHood",
      "\\PrintHood",
  };
  for (const char* f : profileFolders) plat::IgnoreResult(CreateDir(profile + f));
  const char* allUsersFolders[] = {"",          "\\Desktop",          "\\Start Menu",
                                   "\\Start Menu\\Programs", "\\Start Menu\\Programs\\Startup",
                                   "\\Application Data", "\\Documents", "\\Favorites"};
  for (const char* f : allUsersFolders) plat::IgnoreResult(CreateDir(allUsers + f));

  auto& env = S().env;
  env["WinDir"] = "C:\\WINDOWS";
  env["SystemRoot"] = "C:\\WINDOWS";
  env["SystemDrive"] = "C:";
  env["USERNAME"] = "tester";
  env["USERPROFILE"] = profile;
  env["ALLUSERSPROFILE"] = allUsers;
  env["APPDATA"] = profile + "\\Application Data";
  env["HOMEDRIVE"] = "C:";
  env["HOMEPATH"] = "\\Documents and Settings\\tester";
  env["TEMP"] = profile + "\\Local Settings\\Temp";
  env["TMP"] = profile + "\\Local Settings\\Temp";
  env["ProgramFiles"] = "C:\\Program Files";
  env["CommonProgramFiles"] = "C:\\Program Files\\Common Files";
  env["COMPUTERNAME"] = "TESTPC";
  env["OS"] = "Windows_NT";

  auto& sf = S().special;
  sf[kFolderInternetCache] = profile + "\\Local Settings\\Temporary Internet Files";
  sf[kFolderCookies] = profile + "\\Cookies";
  sf[kFolderHistory] = profile + "\\Local Settings\\History";
  sf[0x08] = profile + "\\Recent";
  sf[0x14] = "C:\\WINDOWS\\Fonts";
  sf[0x17] = allUsers + "\\Start Menu\\Programs";
  sf[0x02] = profile + "\\Start Menu\\Programs";
  sf[0x10] = profile + "\\Desktop";
  sf[0x0b] = profile + "\\Start Menu";
  sf[0x19] = allUsers + "\\Desktop";
  sf[0x16] = allUsers + "\\Start Menu";
  sf[0x1a] = profile + "\\Application Data";
  sf[0x1c] = profile + "\\Local Settings\\Application Data";
  sf[0x23] = allUsers + "\\Application Data";
  sf[0x26] = "C:\\Program Files";
  sf[0x28] = profile;
  sf[0x05] = profile + "\\My Documents";
  sf[0x06] = profile + "\\Favorites";
  sf[0x07] = profile + "\\Start Menu\\Programs\\Startup";
  sf[0x09] = profile + "\\SendTo";
  sf[0x13] = profile + "\\NetHood";
  sf[0x15] = profile + "\\Templates";
  sf[0x1b] = profile + "\\PrintHood";
  sf[0x18] = allUsers + "\\Start Menu\\Programs\\Startup";
  sf[0x1f] = allUsers + "\\Favorites";
  sf[0x2e] = allUsers + "\\Documents";
  sf[0x2b] = "C:\\Program Files\\Common Files";
  sf[0x25] = "C:\\WINDOWS\\system32";
  sf[0x24] = "C:\\WINDOWS";
  S().programFolder = "C:\\Program Files\\Klarvo";
  return S().root;
}

void SetEnv(const std::string& name, const std::string& value) {
  Lock lock(Mu());
  if (value.empty()) {
    S().env.erase(name);
  } else {
    S().env[name] = value;
  }
}

void SetSpecialFolder(int csidl, const std::string& windowsPath) {
  Lock lock(Mu());
  S().special[csidl & 0xFF] = windowsPath;
}

void SetProgramFolder(const std::string& windowsPath) {
  Lock lock(Mu());
  std::string p = windowsPath;
  while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  S().programFolder = p;
}

const std::vector<std::string>& CallLog() {
  Lock lock(Mu());
  return S().log;
}

void ClearCallLog() {
  Lock lock(Mu());
  S().log.clear();
}

std::uintptr_t AddWindow(const std::string& title) {
  Lock lock(Mu());
  const std::uintptr_t h = S().nextWindow;
  S().nextWindow += 4;
  S().windows[h] = title;
  return h;
}

bool WindowExists(std::uintptr_t window) {
  Lock lock(Mu());
  return S().windows.count(window) != 0;
}

void SetEventLog(const std::string& name, std::uint32_t records) {
  Lock lock(Mu());
  S().eventLogs[name] = records;
}

void SetBrowseForFolderAnswer(const std::string& path) {
  Lock lock(Mu());
  S().browseAnswer = path;
}

void SetHttpResponse(const std::string& url, int status, const std::string& body) {
  Lock lock(Mu());
  S().http[url] = {status, body};
}

void SetAnotherInstanceRunning(bool running) {
  Lock lock(Mu());
  S().anotherInstance = running;
}

void SetSystemFolderRedirected(bool redirected) {
  Lock lock(Mu());
  S().systemFolderRedirected = redirected;
}

void SetNow(FileTime now) {
  Lock lock(Mu());
  S().now = now;
}

}  // namespace kvo::plat::posix

namespace kvo::plat {
using namespace posix::detail;

// ---------------------------------------------------------------- time
namespace {
constexpr FileTime kUnixEpochAsFileTime = 116444736000000000LL;
constexpr FileTime kDay = 864000000000LL;

FileTime FloorDiv(FileTime a, FileTime b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

FileTime Now() {
  {
    Lock lock(Mu());
    if (S().now != 0) return S().now;
  }
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return kUnixEpochAsFileTime + static_cast<FileTime>(ts.tv_sec) * 10000000 + ts.tv_nsec / 100;
}

std::int64_t LocalDayNumber(FileTime t) {
  ::tzset();  // tests change TZ while running
  const time_t secs = static_cast<time_t>(FloorDiv(t - kUnixEpochAsFileTime, 10000000));
  struct tm local {};
  long offset = 0;
  if (::localtime_r(&secs, &local)) offset = local.tm_gmtoff;
  return FloorDiv(t + static_cast<FileTime>(offset) * 10000000, kDay);
}

std::int64_t TickMs() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// ---------------------------------------------------------------- shell
std::string GetEnv(const std::string& name) {
  Lock lock(Mu());
  const auto it = S().env.find(name);
  return it == S().env.end() ? std::string() : it->second;
}

std::string SpecialFolder(int csidl) {
  Lock lock(Mu());
  const auto it = S().special.find(csidl & 0xFF);
  return it == S().special.end() ? std::string() : it->second;
}

namespace {
std::string NoTrailingSlash(std::string p) {
  while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  return p;
}
}  // namespace

std::string WindowsFolder() {
  const std::string w = GetEnv("WinDir");
  return w.empty() ? "C:\\WINDOWS" : NoTrailingSlash(w);
}
std::string SystemFolder() {
  const std::string s = SpecialFolder(0x25);
  return s.empty() ? WindowsFolder() + "\\system32" : NoTrailingSlash(s);
}
bool SystemFolderRedirected() {
  Lock lock(Mu());
  return S().systemFolderRedirected;
}
std::string UserTempFolder() {
  std::string t = GetEnv("TEMP");
  if (t.empty()) t = GetEnv("TMP");
  return t.empty() ? SystemTempFolder() : NoTrailingSlash(t);
}
std::string SystemTempFolder() { return WindowsFolder() + "\\Temp"; }
std::string ProgramFolder() {
  Lock lock(Mu());
  return S().programFolder;
}

bool ShellOpen(const std::string& target, int showMode) {
  Log("ShellOpen|" + target + "|" + std::to_string(showMode));
  return true;
}

bool ShellRun(const std::string& commandLine, int showMode) {
  Log("ShellRun|" + commandLine + "|" + std::to_string(showMode));
  return true;
}

bool StartHidden(const std::string& commandLine) {
  Log("StartHidden|" + commandLine);
  return true;
}

bool ShowProperties(std::uintptr_t, const std::string& path) {
  Log("ShowProperties|" + path);
  return true;
}

std::string BrowseForFolder(std::uintptr_t, const std::string& prompt) {
  Log("BrowseForFolder|" + prompt);
  Lock lock(Mu());
  return S().browseAnswer;
}

// ---------------------------------------------------------------- windows
std::uintptr_t FindTopWindow(const std::string& title) {
  Lock lock(Mu());
  for (const auto& [h, t] : S().windows) {
    if (t == title) return h;
  }
  for (const auto& [h, t] : S().windows) {
    if (SameName(t, title)) return h;
  }
  return 0;
}

namespace {
void Deliver(const char* how, std::uintptr_t window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  Log(std::string(how) + "|" + Handle(window) + "|" + std::to_string(msg) + "|" + std::to_string(wParam) + "|" +
      std::to_string(lParam));
  if (msg == 16) {  // WM_CLOSE
    Lock lock(Mu());
    S().windows.erase(window);
  }
}
}  // namespace

void SendWindowMessage(std::uintptr_t window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  Deliver("SendWindowMessage", window, msg, wParam, lParam);
}

void PostWindowMessage(std::uintptr_t window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  Deliver("PostWindowMessage", window, msg, wParam, lParam);
}

bool LockWindowUpdate(std::uintptr_t window) {
  Log("LockWindowUpdate|" + Handle(window));
  return true;
}

void ReleaseCapture() { Log("ReleaseCapture"); }

// ---------------------------------------------------------------- event logs
std::optional<std::uint32_t> EventLogCount(const std::string& logName) {
  Lock lock(Mu());
  const auto it = S().eventLogs.find(logName);
  if (it == S().eventLogs.end()) return std::nullopt;
  return it->second;
}

bool EventLogClear(const std::string& logName) {
  Lock lock(Mu());
  const auto it = S().eventLogs.find(logName);
  if (it == S().eventLogs.end()) return false;
  it->second = 0;
  Log("EventLogClear|" + logName);
  return true;
}

// ---------------------------------------------------------------- network
std::optional<std::string> HttpGet(const std::string& url, int timeoutSeconds) {
  Log("HttpGet|" + url + "|" + std::to_string(timeoutSeconds));
  Lock lock(Mu());
  const auto it = S().http.find(url);
  if (it == S().http.end() || it->second.first != 200) return std::nullopt;
  return it->second.second;
}

// ---------------------------------------------------------------- single instance
bool AnotherInstanceRunning() {
  Lock lock(Mu());
  return S().anotherInstance;
}

}  // namespace kvo::plat
