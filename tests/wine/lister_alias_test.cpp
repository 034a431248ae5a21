// The file lister against Wine's real file system, where every long name also has
// a short alias that the system's own wildcard search would match.
#include <algorithm>

#include "platform/ui/Controls.h"
#include "tests/wine/WineSupport.h"

namespace kvo {
namespace {
using namespace winetest;

std::vector<std::string> Listed(ui::FileListBox& flb) {
  std::vector<std::string> names;
  for (int i = 0; i < flb.ListCount(); ++i) names.push_back(flb.List(i));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ListerOnWine, MatchesLongNamesOnlyNeverTheirShortAlias) {
  ScratchDir dir;
  for (const char* name : {"keep.tmpx", "junk.tmp", "FILE0001.CHK", "chklist.ms", "file0001._dd", "file001._dd",
                           "notes.chk.txt"})
    ASSERT_TRUE(plat::WriteFileBytes(dir / name, "x"));
  ASSERT_TRUE(plat::CreateDir(dir / "folder.tmp"));

  // The system's own search takes "keep.tmpx" through its alias; ours must not.
  WIN32_FIND_DATAW fd;
  bool systemMatchesAlias = false;
  HANDLE h = ::FindFirstFileW(W(dir / "*.tmp").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do systemMatchesAlias |= std::wstring(fd.cFileName) == L"keep.tmpx";
    while (::FindNextFileW(h, &fd));
    ::FindClose(h);
  }
  RecordProperty("system_search_matches_alias", systemMatchesAlias ? "yes" : "no");

  ui::FileListBox flb("flb");
  flb.SetPath(dir.path() + "\\");
  flb.SetPattern("*.tmp");
  EXPECT_EQ(Listed(flb), (std::vector<std::string>{"junk.tmp"}));

  flb.SetPattern("*.chk;chklist.m*;file????._dd");
  EXPECT_EQ(Listed(flb), (std::vector<std::string>{"FILE0001.CHK", "chklist.ms", "file0001._dd"}));
}

}  // namespace
}  // namespace kvo
