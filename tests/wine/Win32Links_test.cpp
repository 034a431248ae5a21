// Links inside a tree: listed as reparse points, removed as links, never followed.
#include "tests/wine/WineSupport.h"

#include <winioctl.h>

#include <vector>

#include "platform/HelperLib.h"

namespace kvo {
namespace {
using namespace winetest;

TEST(Links, DeletingATreeRemovesALinkButNotWhatItPointsAt) {
  ScratchDir dir(kOddName);
  ASSERT_TRUE(plat::CreateDir(dir / "precious"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "precious\\keep.txt", "keep"));
  ASSERT_TRUE(plat::CreateDir(dir / "junk"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "junk\\a.tmp", "a"));
  if (!MakeJunction(dir / "junk\\link", dir / "precious") || !plat::Stat(dir / "junk\\link\\keep.txt"))
    GTEST_SKIP() << "this Wine cannot make junctions";

  auto list = plat::ListDir(dir / "junk");
  ASSERT_TRUE(list);
  bool sawLink = false;
  for (const auto& e : *list)
    if (e.name == "link") sawLink = e.IsReparse() && e.IsDir();
  EXPECT_TRUE(sawLink) << "the link is listed as a reparse point";
  EXPECT_TRUE(plat::Stat(dir / "junk\\link")->IsReparse());

  FileSystem fs;
  auto folder = fs.GetFolder(dir / "junk");
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->SubFolders.empty()) << "a walk does not enter the link";
  EXPECT_TRUE(fs.DeleteFolder(dir / "junk"));
  EXPECT_FALSE(plat::Stat(dir / "junk"));
  EXPECT_EQ(plat::ReadFileBytes(dir / "precious\\keep.txt"), std::optional<std::string>("keep"));
}

}  // namespace
}  // namespace kvo
