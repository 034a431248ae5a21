// Environment, shell calls, windows, event logs, network, clock and code page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/posix/PosixEnv.h"

namespace plat = kvo::plat;
namespace px = kvo::plat::posix;

namespace {

class PosixShell : public ::testing::Test {
 protected:
  void SetUp() override { px::ResetEnvironment(); }
};

TEST_F(PosixShell, ProfileFoldersExistAndEnvironmentIsOurOwn) {
  for (int csidl : {0x20, 0x21, 0x22, 0x08, 0x14, 0x17, 0x02, 0x10, 0x0b, 0x19, 0x16, 0x1a, 0x25, 0x24, 0x05, 0x06,
                    0x07, 0x09, 0x13, 0x15, 0x18, 0x1b, 0x1c, 0x1f, 0x23, 0x26, 0x28, 0x2b, 0x2e}) {
    const std::string f = plat::SpecialFolder(csidl);
    ASSERT_FALSE(f.empty()) << csidl;
    const auto st = plat::Stat(f);
    EXPECT_TRUE(st && st->IsDir()) << f;
  }
  EXPECT_EQ(plat::SpecialFolder(0x8000 | 0x25), plat::SystemFolder());
  EXPECT_TRUE(plat::Stat(plat::UserTempFolder() + "\\..\\Temporary Internet Files\\Content.IE5"));
  EXPECT_TRUE(plat::Stat(plat::SpecialFolder(0x22) + "\\History.IE5"));
  EXPECT_EQ(plat::WindowsFolder(), "C:\\WINDOWS");
  EXPECT_EQ(plat::SystemFolder(), "C:\\WINDOWS\\system32");
  EXPECT_EQ(plat::SystemTempFolder(), "C:\\WINDOWS\\Temp");
  EXPECT_EQ(plat::GetEnv("windir"), "C:\\WINDOWS");
  EXPECT_EQ(plat::GetEnv("TMP"), plat::UserTempFolder());
  EXPECT_EQ(plat::GetEnv("PATH"), "");  // not the host's
  EXPECT_EQ(plat::ProgramFolder(), "C:\\Program Files\\Klarvo");
  px::SetEnv("TEMP", "D:\\t\\");
  EXPECT_EQ(plat::UserTempFolder(), "D:\\t");
  px::SetProgramFolder("C:\\Other\\");
  EXPECT_EQ(plat::ProgramFolder(), "C:\\Other");
}

TEST_F(PosixShell, CallsAreLoggedOneLineEach) {
  const std::uintptr_t w = px::AddWindow("Some Window");
  const std::string h = std::to_string(w);
  px::SetBrowseForFolderAnswer("C:\\Picked");
  px::ClearCallLog();
  EXPECT_TRUE(plat::ShellOpen("C:\\x\\a.txt", 3));
  EXPECT_TRUE(plat::ShellRun("regedit.exe", 1));
  EXPECT_TRUE(plat::StartHidden("cmd /c x"));
  EXPECT_TRUE(plat::ShowProperties(0, "C:\\x"));
  EXPECT_EQ(plat::BrowseForFolder(0, "Pick"), "C:\\Picked");
  EXPECT_TRUE(plat::DeleteAtReboot("C:\\x"));
  EXPECT_TRUE(plat::LockWindowUpdate(w));
  plat::SendWindowMessage(w, 0x0111, 5, -1);
  EXPECT_TRUE(px::WindowExists(w));
  EXPECT_EQ(plat::FindTopWindow("some window"), w);
  plat::PostWindowMessage(w, 16, 0, 0);
  EXPECT_FALSE(px::WindowExists(w));
  EXPECT_EQ(plat::FindTopWindow("Some Window"), 0u);
  plat::ReleaseCapture();
  EXPECT_EQ(px::CallLog(), (std::vector<std::string>{
                               "ShellOpen|C:\\x\\a.txt|3",
                               "ShellRun|regedit.exe|1",
                               "StartHidden|cmd /c x",
                               "ShowProperties|C:\\x",
                               "BrowseForFolder|Pick",
                               "DeleteAtReboot|C:\\x",
                               "LockWindowUpdate|" + h,
                               "SendWindowMessage|" + h + "|273|5|-1",
                               "PostWindowMessage|" + h + "|16|0|0",
                               "ReleaseCapture",
                           }));
  EXPECT_EQ(px::PendingRebootDeletes(), std::vector<std::string>{"C:\\x"});
}

TEST_F(PosixShell, EventLogsAndHttp) {
  px::SetEventLog("System", 12);
  EXPECT_EQ(plat::EventLogCount("system"), 12u);
  EXPECT_FALSE(plat::EventLogCount("Nope"));
  EXPECT_FALSE(plat::EventLogClear("Nope"));
  px::ClearCallLog();
  EXPECT_TRUE(plat::EventLogClear("System"));
  EXPECT_EQ(plat::EventLogCount("System"), 0u);
  EXPECT_EQ(px::CallLog(), std::vector<std::string>{"EventLogClear|System"});

  px::SetHttpResponse("http://a/ok", 200, "body");
  px::SetHttpResponse("http://a/missing", 404, "not found");
  px::SetHttpResponse("http://a/slow", 0, "");
  EXPECT_EQ(plat::HttpGet("http://a/ok", 5), "body");
  for (const char* url : {"http://a/missing", "http://a/slow", "http://a/unknown"}) {
    EXPECT_FALSE(plat::HttpGet(url, 5)) << url;
  }
}

TEST_F(PosixShell, ClockAndLocalDays) {
  const plat::FileTime epoch1970 = 116444736000000000LL;  // day 134774 since 1601
  const plat::FileTime halfPastMidnight = epoch1970 + 30LL * 60 * 10000000;
  const char* oldTz = std::getenv("TZ");
  const std::string saved = oldTz ? oldTz : "";
  struct Case {
    const char* tz;
    std::int64_t day;
  } cases[] = {{"UTC0", 134774}, {"EST5", 134773}, {"JST-9", 134774}};
  for (const auto& c : cases) {
    setenv("TZ", c.tz, 1);
    EXPECT_EQ(plat::LocalDayNumber(halfPastMidnight), c.day) << c.tz;
  }
  setenv("TZ", "UTC0", 1);
  EXPECT_EQ(plat::LocalDayNumber(0), 0);
  EXPECT_EQ(plat::LocalDayNumber(-1), -1);
  if (oldTz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");

  px::SetNow(halfPastMidnight);
  EXPECT_EQ(plat::Now(), halfPastMidnight);
  px::SetNow(0);
  EXPECT_GT(plat::Now(), 133000000000000000LL);  // after 2022
  const auto t0 = plat::TickMs();
  EXPECT_GE(plat::TickMs(), t0);
  EXPECT_FALSE(plat::AnotherInstanceRunning());
  px::SetAnotherInstanceRunning(true);
  EXPECT_TRUE(plat::AnotherInstanceRunning());
}

TEST_F(PosixShell, SystemCodePageIsWindows1252) {
  struct Case {
    std::string ansi;
    std::string utf8;
  } both[] = {
      {"plain", "plain"},
      {"\x80", "\xE2\x82\xAC"},          // euro sign
      {"\x9F", "\xC5\xB8"},              // Y with diaeresis
      {"caf\xE9", "caf\xC3\xA9"},
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
  };
  for (const auto& c : both) {
    EXPECT_EQ(plat::AnsiToUtf8(c.ansi), c.utf8);
    EXPECT_EQ(plat::Utf8ToAnsi(c.utf8), c.ansi);
  }
  EXPECT_EQ(plat::AnsiToUtf8("\x81"), "\xEF\xBF\xBD");           // undefined byte
  EXPECT_EQ(plat::Utf8ToAnsi("\xD0\x96\xEF\xBF\xBD\xFF"), "???");  // no such character, broken byte
}

}  // namespace
