// The file primitives against Wine's real file system.
#include <algorithm>
#include <map>
#include <vector>

#include "tests/wine/WineSupport.h"

namespace kvo {
namespace {
using namespace winetest;

constexpr plat::FileTime kDay = 864000000000LL;

// Every case runs in a plain folder and in one whose name is far from ASCII.
class Files : public ::testing::TestWithParam<const char*> {
 protected:
  ScratchDir dir{GetParam()};
};
INSTANTIATE_TEST_SUITE_P(Folders, Files, ::testing::Values("", kOddName));

TEST_P(Files, ListingCarriesSizesAttributesAndHiddenEntries) {
  const std::string big(70000, 'x');
  ASSERT_TRUE(plat::WriteFileBytes(dir / "plain.txt", "abc"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "big.bin", big));
  ASSERT_TRUE(plat::WriteFileBytes(dir / (std::string(kOddName) + ".tmp"), ""));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "hidden.sys", "h"));
  ASSERT_TRUE(plat::SetAttributes(dir / "hidden.sys", plat::kAttrHidden | plat::kAttrSystem | plat::kAttrReadOnly));
  ASSERT_TRUE(plat::CreateDir(dir / "Sub Folder"));

  auto list = plat::ListDir(dir.path());
  ASSERT_TRUE(list);
  std::map<std::string, plat::DirEntry> byName;
  for (const auto& e : *list) byName[e.name] = e;
  ASSERT_EQ(byName.size(), 5u) << "'.' and '..' are left out, hidden files are in";
  EXPECT_EQ(byName["plain.txt"].size, 3u);
  EXPECT_EQ(byName["big.bin"].size, big.size());
  EXPECT_EQ(byName[std::string(kOddName) + ".tmp"].size, 0u);
  EXPECT_EQ(byName["hidden.sys"].attributes & 7u, 7u);
  EXPECT_TRUE(byName["Sub Folder"].IsDir());
  EXPECT_FALSE(byName["plain.txt"].IsDir());
  plat::FileTime now = plat::Now();
  for (const auto& [name, e] : byName) {
    EXPECT_LT(std::llabs(e.modified - now), 60 * 10000000LL) << name << ": times are FILETIMEs of now";
    EXPECT_NE(e.created, 0) << name;
  }
  // A trailing separator names the same folder.
  auto again = plat::ListDir(dir.path() + "\\");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size(), 5u);
}

TEST_P(Files, StatAndCanonicalPathGiveTheStoredNames) {
  ASSERT_TRUE(plat::CreateDir(dir / "MixedCase Dir"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "MixedCase Dir\\File Name.TXT", "12345"));
  std::string lower = dir.path() + "\\mixedcase dir\\file name.txt";

  auto st = plat::Stat(lower);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->name, "File Name.TXT");
  EXPECT_EQ(st->size, 5u);
  auto canon = plat::CanonicalPath(lower);
  ASSERT_TRUE(canon);
  EXPECT_EQ(*canon, dir.path() + "\\MixedCase Dir\\File Name.TXT");
  auto folder = plat::CanonicalPath(dir.path() + "\\MIXEDCASE DIR\\");
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, dir.path() + "\\MixedCase Dir");

  // An 8.3 alias comes back as the long name.
  wchar_t shortPath[MAX_PATH] = {};
  if (::GetShortPathNameW(W(dir / "MixedCase Dir\\File Name.TXT").c_str(), shortPath, MAX_PATH)) {
    int n = ::WideCharToMultiByte(CP_UTF8, 0, shortPath, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n - 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, shortPath, -1, s.data(), n, nullptr, nullptr);
    auto fromShort = plat::CanonicalPath(s);
    ASSERT_TRUE(fromShort) << s;
    EXPECT_EQ(*fromShort, *canon) << s;
  }

  auto root = plat::Stat("C:\\");
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->IsDir());
  EXPECT_EQ(plat::CanonicalPath("c:\\"), std::optional<std::string>("C:\\"));
}

TEST_P(Files, ForcedDeleteMoveAndFolders) {
  std::string ro = dir / "read only.txt";
  ASSERT_TRUE(plat::WriteFileBytes(ro, "r"));
  ASSERT_TRUE(plat::SetAttributes(ro, plat::kAttrReadOnly | plat::kAttrHidden));
  EXPECT_TRUE(plat::DeleteFileForced(ro));
  EXPECT_FALSE(plat::Stat(ro));

  // Moves never replace what is there.
  ASSERT_TRUE(plat::WriteFileBytes(dir / "a.txt", "A"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "b.txt", "B"));
  EXPECT_FALSE(plat::MovePath(dir / "a.txt", dir / "b.txt"));
  EXPECT_EQ(plat::ReadFileBytes(dir / "b.txt"), std::optional<std::string>("B"));
  EXPECT_TRUE(plat::MovePath(dir / "a.txt", dir / "c.txt"));
  EXPECT_EQ(plat::ReadFileBytes(dir / "c.txt"), std::optional<std::string>("A"));

  ASSERT_TRUE(plat::CreateDir(dir / "full"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "full\\x", "x"));
  EXPECT_FALSE(plat::RemoveEmptyDir(dir / "full"));
  EXPECT_FALSE(plat::DeleteFileForced(dir / "full")) << "a folder is not a file";
  EXPECT_TRUE(plat::MovePath(dir / "full", dir / "moved"));
  EXPECT_TRUE(plat::DeleteFileForced(dir / "moved\\x"));
  EXPECT_TRUE(plat::RemoveEmptyDir(dir / "moved"));
  EXPECT_FALSE(plat::Stat(dir / "moved"));
}

TEST_P(Files, ReadingLeavesTheLastAccessTimeAlone) {
  std::string f = dir / "link.lnk";
  ASSERT_TRUE(plat::WriteFileBytes(f, std::string(5000, 'L')));
  // Access older than the write: exactly the case where a plain read would move it.
  plat::FileTime old = plat::Now() - 400 * kDay;
  ASSERT_TRUE(plat::SetTimes(f, 0, old, 0));
  auto before = plat::Stat(f);
  ASSERT_TRUE(before);
  ASSERT_EQ(before->accessed, old);

  EXPECT_EQ(plat::ReadFileBytes(f)->size(), 5000u);
  EXPECT_EQ(plat::ReadShortcutBytes(f)->size(), 5000u);
  auto after = plat::Stat(f);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->accessed, old);
  EXPECT_EQ(after->modified, before->modified);

  EXPECT_FALSE(plat::ReadFileBytes(f, 100)) << "larger than the limit";
  EXPECT_FALSE(plat::ReadFileBytes(dir / "missing"));
}

TEST_P(Files, SetTimesChangesOnlyWhatIsGiven) {
  std::string f = dir / "t.txt";
  ASSERT_TRUE(plat::WriteFileBytes(f, "t"));
  auto st = plat::Stat(f);
  plat::FileTime c = st->created - 30 * kDay, m = st->modified - 20 * kDay;
  ASSERT_TRUE(plat::SetTimes(f, c, 0, m));
  auto now = plat::Stat(f);
  // Linux keeps no settable birth time, so Wine cannot change "created": not checked.
  (void)c;
  EXPECT_EQ(now->modified, m);
  EXPECT_EQ(now->accessed, st->accessed);
  EXPECT_TRUE(plat::SetTimes(dir.path(), 0, 0, m)) << "folders take times too";
  EXPECT_EQ(plat::Stat(dir.path())->modified, m);
}

TEST_P(Files, WritesReplaceAndAppendEvenOnHiddenSystemFiles) {
  std::string f = dir / "kvo.dll";
  ASSERT_TRUE(plat::WriteFileBytes(f, "first version, long"));
  ASSERT_TRUE(plat::SetAttributes(f, plat::kAttrHidden | plat::kAttrSystem));
  EXPECT_TRUE(plat::WriteFileBytes(f, "second"));
  EXPECT_EQ(plat::ReadFileBytes(f), std::optional<std::string>("second"));
  EXPECT_TRUE(plat::AppendFileBytes(f, "+more"));
  EXPECT_EQ(plat::ReadFileBytes(f), std::optional<std::string>("second+more"));
  EXPECT_EQ(plat::Stat(f)->attributes & 6u, 6u) << "rewriting keeps the attributes";

  std::string g = dir / "new.txt";
  EXPECT_TRUE(plat::AppendFileBytes(g, "a"));
  EXPECT_TRUE(plat::AppendFileBytes(g, "b"));
  EXPECT_EQ(plat::ReadFileBytes(g), std::optional<std::string>("ab"));
  EXPECT_TRUE(plat::WriteFileBytes(g, ""));
  EXPECT_EQ(plat::ReadFileBytes(g), std::optional<std::string>(""));
}

TEST_P(Files, AReplacingMoveTakesTheOldFilesPlaceAndAttributes) {
  const std::string f = dir / "list.dll", n = dir / "list.dll.new";
  ASSERT_TRUE(plat::WriteFileBytes(f, "old contents"));
  ASSERT_TRUE(plat::SetAttributes(f, plat::kAttrHidden | plat::kAttrSystem));
  ASSERT_TRUE(plat::WriteFileBytes(n, "new"));
  EXPECT_TRUE(plat::MoveFileReplacing(n, f));
  EXPECT_EQ(plat::ReadFileBytes(f), std::optional<std::string>("new"));
  EXPECT_FALSE(plat::Stat(n));
  EXPECT_EQ(plat::Stat(f)->attributes & 6u, 6u);
  ASSERT_TRUE(plat::WriteFileBytes(n, "fresh"));
  EXPECT_TRUE(plat::MoveFileReplacing(n, dir / "fresh.dll"));
  EXPECT_EQ(plat::ReadFileBytes(dir / "fresh.dll"), std::optional<std::string>("fresh"));
  ASSERT_TRUE(plat::CreateDir(dir / "sub"));
  ASSERT_TRUE(plat::WriteFileBytes(n, "x"));
  EXPECT_FALSE(plat::MoveFileReplacing(n, dir / "sub"));
  EXPECT_FALSE(plat::MoveFileReplacing(dir / "sub", dir / "other.dll"));
}

// Input that cannot name one real object fails quietly.
TEST(FilesBadInput, FailWithoutHarm) {
  ScratchDir dir;
  ASSERT_TRUE(plat::WriteFileBytes(dir / "keep.txt", "k"));
  const std::string longName(2000, 'n');
  const std::string veryLong = dir.path() + "\\" + std::string(40000, 'p');
  const std::string cases[] = {"",
                               dir / "missing",
                               dir / "*.txt",
                               dir / "k?ep.txt",
                               dir / longName,
                               veryLong,
                               std::string("C:\\a\0b", 6),
                               "Q:\\no such drive\\x",
                               "\\\\?\\",
                               ":::"};
  for (const auto& p : cases) {
    SCOPED_TRACE(p.substr(0, 80));
    EXPECT_FALSE(plat::ListDir(p));
    EXPECT_FALSE(plat::Stat(p));
    EXPECT_FALSE(plat::CanonicalPath(p));
    EXPECT_FALSE(plat::ReadFileBytes(p));
    EXPECT_FALSE(plat::DeleteFileForced(p));
    EXPECT_FALSE(plat::RemoveEmptyDir(p));
    EXPECT_FALSE(plat::SetAttributes(p, plat::kAttrHidden));
    EXPECT_FALSE(plat::SetTimes(p, 1, 1, 1));
    EXPECT_FALSE(plat::RecyclePath(p));
    EXPECT_FALSE(plat::MovePath(p, dir / "target"));
  }
  EXPECT_TRUE(plat::Stat(dir / "keep.txt")) << "a pattern never reached the real file";
  EXPECT_FALSE(plat::WriteFileBytes(dir / longName, "x"));
  EXPECT_FALSE(plat::WriteFileBytes(veryLong, "x"));
}

TEST(RecycleBin, RecycledItemsAreCountedAndEmptied) {
  ScratchDir dir(kOddName);
  ASSERT_TRUE(plat::EmptyRecycleBins(0));
  // Wine's empty erases files but no recycled folder (see below), so earlier
  // runs may have left some: count from what is there.
  auto base = plat::QueryRecycleBins();
  ASSERT_TRUE(base);

  const std::string files[] = {dir / "junk.tmp", dir / (std::string(kOddName) + ".tmp")};
  ASSERT_TRUE(plat::WriteFileBytes(files[0], std::string(1234, 'j')));
  ASSERT_TRUE(plat::WriteFileBytes(files[1], "x"));
  for (const auto& f : files) {
    EXPECT_TRUE(plat::RecyclePath(f)) << f;
    EXPECT_FALSE(plat::Stat(f)) << f;
  }
  auto full = plat::QueryRecycleBins();
  ASSERT_TRUE(full);
  EXPECT_EQ(full->items, base->items + 2);
  EXPECT_EQ(full->bytes, base->bytes + 1235);
  EXPECT_TRUE(plat::EmptyRecycleBins(0));
  EXPECT_EQ(plat::QueryRecycleBins()->items, base->items);

  ASSERT_TRUE(plat::CreateDir(dir / "empty folder"));
  ASSERT_TRUE(plat::CreateDir(dir / "junk folder"));
  ASSERT_TRUE(plat::WriteFileBytes(dir / "junk folder\\inner.tmp", std::string(100, 'i')));
  for (const char* name : {"empty folder", "junk folder"}) {
    EXPECT_TRUE(plat::RecyclePath(dir / name)) << name;
    EXPECT_FALSE(plat::Stat(dir / name)) << name;
  }
  EXPECT_EQ(plat::QueryRecycleBins()->items, base->items + 2);
}

// The pending-delete list the system works through at start-up.
std::vector<std::wstring> PendingRenames() {
  auto v = plat::RegReadValue(plat::Hive::LocalMachine, "System\\CurrentControlSet\\Control\\Session Manager",
                              "PendingFileRenameOperations");
  std::vector<std::wstring> out;
  if (!v) return out;
  std::wstring all(reinterpret_cast<const wchar_t*>(v->data.data()), v->data.size() / 2);
  for (std::size_t pos = 0; pos < all.size();) {
    std::size_t end = all.find(L'\0', pos);
    if (end == std::wstring::npos) end = all.size();
    out.push_back(all.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

TEST(DeleteAtReboot, RecordsThePendingDelete) {
  const std::string key = "System\\CurrentControlSet\\Control\\Session Manager";
  auto saved = plat::RegReadValue(plat::Hive::LocalMachine, key, "PendingFileRenameOperations");
  ScratchDir dir(kOddName);
  std::string f = dir / "in use.dll";
  ASSERT_TRUE(plat::WriteFileBytes(f, "x"));

  EXPECT_TRUE(plat::DeleteAtReboot(f));
  auto pending = PendingRenames();
  auto at = std::find(pending.begin(), pending.end(), L"\\??\\" + W(f));
  ASSERT_NE(at, pending.end()) << "the file is listed";
  ASSERT_NE(at + 1, pending.end());
  EXPECT_EQ(*(at + 1), L"") << "with no new name: a delete";
  EXPECT_TRUE(plat::Stat(f)) << "nothing happens before the restart";

  if (saved) plat::IgnoreResult(plat::RegWriteValue(plat::Hive::LocalMachine, key, *saved));
  else plat::IgnoreResult(plat::RegDeleteValue(plat::Hive::LocalMachine, key, "PendingFileRenameOperations"));
}

TEST(Drives, TheSystemDriveIsFixedAndReady) {
  auto drives = plat::Drives();
  auto c = std::find_if(drives.begin(), drives.end(), [](const plat::DriveInfo& d) { return d.path == "C:"; });
  ASSERT_NE(c, drives.end());
  EXPECT_EQ(c->type, plat::DriveType::Fixed);
  EXPECT_TRUE(c->ready);
  for (const auto& d : drives) EXPECT_EQ(d.path.size(), 2u) << d.path;
}

}  // namespace
}  // namespace kvo
