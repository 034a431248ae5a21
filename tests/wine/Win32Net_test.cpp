// HTTP GET against a small server of our own on 127.0.0.1.
#include <winsock2.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "core/VersionCheck.h"
#include "tests/wine/WineSupport.h"

namespace kvo {
namespace {
using namespace winetest;

// Answers "/ok" with 200, "/missing" with 404, and never answers "/silent";
// "/trickle" sends its whole answer one byte a second, "/trickle-body" its head at
// once and the body "1.2.3" one byte a second.
class LocalServer {
 public:
  LocalServer() {
    WSADATA wsa;
    ::WSAStartup(MAKEWORD(2, 2), &wsa);
    listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 8);
    int len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalServer() {
    stop_ = true;
    ::closesocket(listener_);
    thread_.join();
    for (std::thread& t : trickles_) t.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (SOCKET s : held_) ::closesocket(s);
    ::WSACleanup();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  static std::string Body() {
    std::string b = "1.2.3\r\n";
    for (int i = 0; i < 20000; ++i) b += static_cast<char>('a' + i % 26);
    return b;
  }

 private:
  void Serve() {
    while (!stop_) {
      SOCKET c = ::accept(listener_, nullptr, nullptr);
      if (c == INVALID_SOCKET) return;
      std::string req;
      char buf[2048];
      while (req.find("\r\n\r\n") == std::string::npos) {
        int n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, n);
      }
      if (req.rfind("GET /silent", 0) == 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_.push_back(c);  // never answered, closed when the server stops
        continue;
      }
      const bool whole = req.rfind("GET /trickle ", 0) == 0;
      if (whole || req.rfind("GET /trickle-body ", 0) == 0) {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n";
        if (!whole) ::send(c, head.data(), static_cast<int>(head.size()), 0);
        trickles_.emplace_back([this, c, rest = (whole ? head : std::string()) + "1.2.3"] {
          for (std::size_t i = 0; i < rest.size() && !stop_; ++i) {
            if (i > 0) ::Sleep(1000);
            if (::send(c, rest.data() + i, 1, 0) != 1) break;
          }
          ::shutdown(c, SD_SEND);
          ::closesocket(c);
        });
        continue;
      }
      std::string body = req.rfind("GET /ok ", 0) == 0 ? Body() : "<html>not here</html>";
      std::string head = req.rfind("GET /ok ", 0) == 0 ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
      std::string resp = head + "Content-Length: " + std::to_string(body.size()) +
                         "\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + body;
      ::send(c, resp.data(), static_cast<int>(resp.size()), 0);
      ::shutdown(c, SD_SEND);
      ::closesocket(c);
    }
  }
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<SOCKET> held_;
  std::vector<std::thread> trickles_;  // touched by the serving thread only, then joined
};

TEST(HttpGet, BodyOnlyOnSuccess) {
  LocalServer server;
  EXPECT_EQ(plat::HttpGet(server.Url("/ok"), 10), std::optional<std::string>(LocalServer::Body()));
  EXPECT_EQ(plat::HttpGet(server.Url("/missing"), 10), std::nullopt) << "a 404 page is not the file";
}

TEST(HttpGet, ASilentServerTimesOut) {
  LocalServer server;
  std::int64_t t0 = plat::TickMs();
  EXPECT_EQ(plat::HttpGet(server.Url("/silent"), 2), std::nullopt);
  std::int64_t took = plat::TickMs() - t0;
  EXPECT_GE(took, 1500);
  EXPECT_LE(took, 12000) << "gives up near the time-out";
}

// The time-out is a deadline for the whole request, not for each step: an answer a
// byte a second ends at the start-up check's 6 s, however long it would run on.
TEST(HttpGet, ASlowAnswerEndsAtTheDeadlineOfTheWholeRequest) {
  LocalServer server;
  struct Case {
    const char* path;
    int seconds;
    std::optional<std::string> body;
    std::int64_t atLeastMs, atMostMs;
  } cases[] = {
      {"/trickle", kVersionTimeoutSeconds, std::nullopt, 5800, 7500},  // slow from the first byte on
      {"/trickle-body", 2, std::nullopt, 1800, 3500},                   // a prompt head, a slow body
      {"/trickle-body", 10, std::string("1.2.3"), 3500, 8000},          // slow but within the time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.seconds) + " s");
    const std::int64_t t0 = plat::TickMs();
    EXPECT_EQ(plat::HttpGet(server.Url(c.path), c.seconds), c.body);
    const std::int64_t took = plat::TickMs() - t0;
    EXPECT_GE(took, c.atLeastMs);
    EXPECT_LE(took, c.atMostMs);
  }
}

TEST(HttpGet, UnreachableOrOddAddressesFail) {
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);  // a port with nobody listening
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  int len = sizeof addr;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  ::closesocket(s);
  const std::string closedPort = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";
  for (const std::string& url : {closedPort, std::string(), std::string("ftp://127.0.0.1/x"),
                                 std::string("file:///C:/windows/win.ini"), std::string("not a url"),
                                 "http://127.0.0.1/" + std::string(70000, 'u')}) {
    SCOPED_TRACE(url.substr(0, 60));
    EXPECT_EQ(plat::HttpGet(url, 3), std::nullopt);
  }
}

}  // namespace
}  // namespace kvo
