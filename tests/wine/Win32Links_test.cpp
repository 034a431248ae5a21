// Links inside a tree: listed as reparse points, removed as links, never followed.
#include "tests/wine/WineSupport.h"

#include <winioctl.h>

#include <vector>

#include "platform/HelperLib.h"

namespace kvo {
namespace {
using namespace winetest;

// A junction made the way the system's own tools make one: an empty folder that
// gets mount-point reparse data naming the target.
bool MakeJunction(const std::string& at, const std::string& target) {
  if (!::CreateDirectoryW(W(at).c_str(), nullptr)) return false;
  HANDLE h = ::CreateFileW(W(at).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const std::wstring sub = L"\\??\\" + W(target), print = W(target);
  const std::size_t names = (sub.size() + 1 + print.size() + 1) * sizeof(wchar_t);
  std::vector<BYTE> buf(8 + 8 + names);
  auto put16 = [&](std::size_t off, std::size_t v) { buf[off] = BYTE(v); buf[off + 1] = BYTE(v >> 8); };
  *reinterpret_cast<DWORD*>(buf.data()) = IO_REPARSE_TAG_MOUNT_POINT;
  put16(4, 8 + names);                          // data length
  put16(8, 0);                                  // substitute name offset
  put16(10, sub.size() * 2);                    // and length
  put16(12, (sub.size() + 1) * 2);              // print name offset
  put16(14, print.size() * 2);                  // and length
  memcpy(buf.data() + 16, sub.c_str(), (sub.size() + 1) * 2);
  memcpy(buf.data() + 16 + (sub.size() + 1) * 2, print.c_str(), (print.size() + 1) * 2);
  DWORD got = 0;
  BOOL ok = ::DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buf.data(), DWORD(buf.size()), nullptr, 0, &got, nullptr);
  ::CloseHandle(h);
  return ok;
}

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
