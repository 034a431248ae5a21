// HTTP GET through WinINet: the body on status 200, nothing otherwise, within a
// deadline for the whole request.
#include "platform/win32/Win32.h"

#include <wininet.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/GoOn.h"

namespace kvo::plat {
using namespace win32;

namespace {
class Inet {
 public:
  explicit Inet(HINTERNET h) : h_(h) {}
  Inet(const Inet&) = delete;
  Inet& operator=(const Inet&) = delete;
  ~Inet() {
    if (h_) ::InternetCloseHandle(h_);
  }
  HINTERNET get() const { return h_; }

 private:
  HINTERNET h_;
};

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i) {
    if (i >= s.size()) return false;
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

constexpr std::size_t kMaxBody = 16u << 20;  // a version file is tiny; stop runaway answers
}  // namespace

namespace {

// One request's transfer between the caller and the thread that runs it. The caller
// waits on it until the deadline; a transfer it gives up on is abandoned, and the
// thread stops at its next step and closes its own handles.
struct Transfer {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::optional<std::string> body;
  std::atomic<bool> abandoned{false};
};

struct Target {
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring object;
  bool secure = false;
};

std::optional<std::string> Fetch(const Target& target, DWORD ms, const std::atomic<bool>& abandoned) {
  Inet session(::InternetOpenW(L"Klarvo", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session.get()) return std::nullopt;
  // No single step may outlast the whole request's time either.
  auto setTimeouts = [&](HINTERNET h) {
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT})
      ::InternetSetOptionW(h, option, &ms, sizeof(ms));
  };
  setTimeouts(session.get());
  Inet connection(::InternetConnectW(session.get(), target.host.c_str(), target.port, nullptr, nullptr,
                                     INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection.get()) return std::nullopt;
  setTimeouts(connection.get());
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES |
                (target.secure ? INTERNET_FLAG_SECURE : 0);
  // The request handle is opened apart from the send so that the time-outs are
  // on it before anything waits on the server (InternetOpenUrl sends at once).
  Inet request(
      ::HttpOpenRequestW(connection.get(), L"GET", target.object.c_str(), nullptr, nullptr, nullptr, flags, 0));
  if (!request.get()) return std::nullopt;
  setTimeouts(request.get());
  if (abandoned || !::HttpSendRequestW(request.get(), nullptr, 0, nullptr, 0)) return std::nullopt;
  DWORD status = 0, len = sizeof(status);
  if (!::HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &len, nullptr) ||
      status != 200)
    return std::nullopt;
  std::string body;
  char buf[16384];
  // What has arrived, piece by piece, so an abandoned transfer stops at the next piece
  // instead of waiting for a full buffer from a slow server.
  for (;;) {
    if (abandoned) return std::nullopt;
    DWORD ready = 0;
    if (!::InternetQueryDataAvailable(request.get(), &ready, 0, 0)) return std::nullopt;
    if (ready == 0) break;
    DWORD got = 0;
    if (!::InternetReadFile(request.get(), buf, ready < sizeof(buf) ? ready : DWORD{sizeof(buf)}, &got))
      return std::nullopt;
    if (got == 0) break;
    if (body.size() + got > kMaxBody) return std::nullopt;
    body.append(buf, got);
  }
  return body;
}

}  // namespace

std::optional<std::string> HttpGet(const std::string& url, int timeoutSeconds) {
  // Only web addresses: WinINet would also open ftp: and file: locations.
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return std::nullopt;
  if (url.find('\0') != std::string::npos || url.size() > 8192 || timeoutSeconds <= 0) return std::nullopt;
  std::wstring wurl = Widen(url);
  wchar_t host[256] = {}, path[8192] = {}, extra[8192] = {};
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = 256;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = 8192;
  parts.lpszExtraInfo = extra;
  parts.dwExtraInfoLength = 8192;
  if (!::InternetCrackUrlW(wurl.c_str(), 0, 0, &parts) || host[0] == 0) return std::nullopt;
  Target target;
  target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (!target.secure && parts.nScheme != INTERNET_SCHEME_HTTP) return std::nullopt;
  target.host = host;
  target.port = parts.nPort;
  target.object = std::wstring(path[0] ? path : L"/") + extra;
  const int seconds = timeoutSeconds > 2000000 ? 2000000 : timeoutSeconds;
  const DWORD ms = static_cast<DWORD>(seconds) * 1000u;

  // The time-out is a deadline for the whole request (connect, send, every piece
  // received): WinINet's own time-outs hold per step only, so a server that answers
  // a byte at a time would keep the caller waiting without end. The request runs
  // on a thread of its own while the caller waits, at most until the deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  auto transfer = std::make_shared<Transfer>();
  try {
    std::thread([transfer, target, ms] {
      std::optional<std::string> body;
      try {
        body = Fetch(target, ms, transfer->abandoned);
      } catch (...) {
        GoOnRegardless("HttpGet's transfer");
      }
      std::lock_guard<std::mutex> lock(transfer->mutex);
      transfer->body = std::move(body);
      transfer->done = true;
      transfer->finished.notify_all();
    }).detach();
  } catch (...) {
    return std::nullopt;  // no thread to be had
  }
  std::unique_lock<std::mutex> lock(transfer->mutex);
  if (!transfer->finished.wait_until(lock, deadline, [&] { return transfer->done; })) {
    transfer->abandoned = true;
    return std::nullopt;
  }
  return std::move(transfer->body);
}

}  // namespace kvo::plat
