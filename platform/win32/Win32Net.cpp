// HTTP GET through WinINet: the body on status 200, nothing otherwise.
#include "platform/win32/Win32.h"

#include <wininet.h>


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
  bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (!secure && parts.nScheme != INTERNET_SCHEME_HTTP) return std::nullopt;
  std::wstring object = std::wstring(path[0] ? path : L"/") + extra;

  Inet session(::InternetOpenW(L"Klarvo", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session.get()) return std::nullopt;
  DWORD ms = timeoutSeconds > 2000000 ? 2000000000u : static_cast<DWORD>(timeoutSeconds) * 1000u;
  auto setTimeouts = [&](HINTERNET h) {
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT})
      ::InternetSetOptionW(h, option, &ms, sizeof(ms));
  };
  setTimeouts(session.get());
  Inet connection(::InternetConnectW(session.get(), host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection.get()) return std::nullopt;
  setTimeouts(connection.get());
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES |
                (secure ? INTERNET_FLAG_SECURE : 0);
  // The request handle is opened apart from the send so that the time-outs are
  // on it before anything waits on the server (InternetOpenUrl sends at once).
  Inet request(::HttpOpenRequestW(connection.get(), L"GET", object.c_str(), nullptr, nullptr, nullptr, flags, 0));
  if (!request.get()) return std::nullopt;
  setTimeouts(request.get());
  if (!::HttpSendRequestW(request.get(), nullptr, 0, nullptr, 0)) return std::nullopt;
  DWORD status = 0, len = sizeof(status);
  if (!::HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &len, nullptr) ||
      status != 200)
    return std::nullopt;
  std::string body;
  char buf[16384];
  for (;;) {
    DWORD got = 0;
    if (!::InternetReadFile(request.get(), buf, sizeof(buf), &got)) return std::nullopt;
    if (got == 0) break;
    if (body.size() + got > kMaxBody) return std::nullopt;
    body.append(buf, got);
  }
  return body;
}

}  // namespace kvo::plat
