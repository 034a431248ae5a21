// The existence answer over the Windows primitives: what the system's lookups say
// becomes present, absent or unknown as the portable rules expect.
#include "tests/wine/WineSupport.h"  // first: it takes back the Windows macros that rename ours

#include "platform/HelperLib.h"

namespace kvo {
namespace {
using namespace winetest;

char UnusedDrive() {
  const DWORD mask = ::GetLogicalDrives();
  for (char l = 'Q'; l <= 'Y'; ++l)
    if (!(mask & (1u << (l - 'A')))) return l;
  return 0;
}

TEST(ExistenceOnWine, AnswersFromTheSystemsLookups) {
  ScratchDir dir("probe");
  const std::string d = dir.path();
  ASSERT_TRUE(plat::WriteFileBytes(d + "\\here.dll", "x"));
  const char none = UnusedDrive();
  ASSERT_NE(none, 0);
  using E = Existence;
  const struct {
    std::string path;
    E expected;
  } cases[] = {
      {d + "\\here.dll", E::Present},
      {d + "\\gone.dll", E::Absent},
      {d + "\\gone\\deeper\\gone.dll", E::Absent},
      {"\\\\?\\" + d + "\\here.dll", E::Present},
      {"\\??\\" + d + "\\here.dll", E::Present},
      {"\\\\?\\" + d + "\\gone.dll", E::Absent},
      {std::string(1, none) + ":\\PortableApps\\tool.exe", E::Unknown},
      {"\\\\kvo-no-server\\share\\app.exe", E::Unknown},
      {"bin\\app.exe", E::Unknown},
      {"\\App\\app.exe", E::Unknown},
      {d.substr(0, 2) + "app\\x.exe", E::Unknown},
      {d + "\\gone*.dll", E::Unknown},  // a name the system refuses
  };
  ExistenceProbe probe;
  for (const auto& c : cases) EXPECT_EQ(probe.Of(c.path), c.expected) << c.path;

  const auto c = plat::DriveOf(d[0]);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->type, plat::DriveType::Fixed);
  EXPECT_TRUE(c->ready);
  EXPECT_FALSE(plat::DriveOf(none));
  EXPECT_TRUE(plat::CanListDir(d));
  EXPECT_FALSE(plat::CanListDir(d + "\\gone"));
  bool notFound = false;
  EXPECT_FALSE(plat::StatProbe(d + "\\gone.dll", notFound));
  EXPECT_TRUE(notFound);
  EXPECT_TRUE(plat::StatProbe(d + "\\here.dll", notFound));
  EXPECT_FALSE(notFound);
}

}  // namespace
}  // namespace kvo
