// The portable file system: Windows path rules over host folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/posix/PosixEnv.h"

namespace plat = kvo::plat;
namespace px = kvo::plat::posix;

namespace {

class PosixFs : public ::testing::Test {
 protected:
  void SetUp() override { root_ = px::ResetEnvironment(); }
  static void Write(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(plat::WriteFileBytes(path, bytes)) << path;
  }
  static std::optional<plat::DirEntry> Find(const std::string& folder, const std::string& name) {
    const auto list = plat::ListDir(folder);
    if (!list) return std::nullopt;
    for (const auto& e : *list) {
      if (e.name == name) return e;
    }
    return std::nullopt;
  }
  std::string root_;
};

TEST_F(PosixFs, MapsPathsOntoDriveFoldersWithoutRegardToCase) {
  ASSERT_TRUE(plat::CreateDir("C:\\Data \xC3\x9C\xD0\xB6"));  // "Data Üж"
  struct Case {
    const char* windows;
    std::string host;
  } cases[] = {
      {"C:\\WINDOWS\\system32", root_ + "/C/WINDOWS/system32"},
      {"c:/windows/SYSTEM32/", root_ + "/C/WINDOWS/system32"},
      {"C:\\a\\..\\WINDOWS\\.\\Temp", root_ + "/C/WINDOWS/Temp"},
      {"C:\\WINDOWS.. \\Temp", root_ + "/C/WINDOWS/Temp"},  // trailing dots and spaces dropped
      {"\\\\?\\C:\\WINDOWS", root_ + "/C/WINDOWS"},
      {"C:\\data \xC3\xBC\xD0\x96", root_ + "/C/Data \xC3\x9C\xD0\xB6"},  // "data üЖ"
      {"C:\\WINDOWS\\new folder\\x", root_ + "/C/WINDOWS/new folder/x"},
      {"C:", root_ + "/C"},
      {"Q:\\x", ""},
      {"relative\\x", ""},
      {"\\\\server\\share", ""},
      {"C:\\bad|name", ""},
      {"C:\\what?", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(px::HostPath(c.windows), c.host) << c.windows;

  EXPECT_EQ(plat::CanonicalPath("c:\\program files\\KLARVO"), "C:\\Program Files\\Klarvo");
  EXPECT_EQ(plat::CanonicalPath("c:\\"), "C:\\");
  EXPECT_FALSE(plat::CanonicalPath("C:\\Program Files\\none"));
  const auto st = plat::Stat("C:\\PROGRAM FILES\\klarvo");
  ASSERT_TRUE(st);
  EXPECT_EQ(st->name, "Klarvo");
  EXPECT_TRUE(st->IsDir());
}

TEST_F(PosixFs, ListsHiddenSystemAndReadOnlyEntriesWithTheirAttributes) {
  Write("C:\\plain.txt", "12345");
  Write("C:\\secret.dat", "x");
  Write("C:\\locked.txt", "x");
  ASSERT_TRUE(plat::SetAttributes("C:\\SECRET.DAT", plat::kAttrHidden | plat::kAttrSystem));
  ASSERT_TRUE(plat::SetAttributes("C:\\locked.txt", plat::kAttrReadOnly));
  ASSERT_TRUE(plat::CreateDir("C:\\Folder"));
  ASSERT_TRUE(plat::SetAttributes("C:\\Folder", plat::kAttrHidden));

  struct Case {
    const char* name;
    std::uint32_t attributes;
    std::uint64_t size;
  } cases[] = {
      {"plain.txt", plat::kAttrArchive, 5},
      {"secret.dat", plat::kAttrHidden | plat::kAttrSystem, 1},
      {"locked.txt", plat::kAttrReadOnly, 1},
      {"Folder", plat::kAttrDirectory | plat::kAttrHidden, 0},
  };
  for (const auto& c : cases) {
    const auto e = Find("C:\\", c.name);
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->attributes, c.attributes) << c.name;
    EXPECT_EQ(e->size, c.size) << c.name;
  }
  ASSERT_TRUE(plat::SetAttributes("C:\\plain.txt", plat::kAttrNormal));
  EXPECT_EQ(plat::Stat("C:\\plain.txt")->attributes, plat::kAttrNormal);
  EXPECT_FALSE(plat::ListDir("C:\\plain.txt"));
  EXPECT_FALSE(plat::ListDir("C:\\missing"));
}

TEST_F(PosixFs, HostLinksAreReparsePointsThatAreNotFollowed) {
  const std::string outside = root_ + "/outside";
  ASSERT_EQ(::mkdir(outside.c_str(), 0777), 0);
  Write("C:\\target.bin", std::string(100, 'x'));
  ASSERT_EQ(::symlink(outside.c_str(), (root_ + "/C/dirlink").c_str()), 0);
  ASSERT_EQ(::symlink((root_ + "/C/target.bin").c_str(), (root_ + "/C/filelink").c_str()), 0);
  ASSERT_EQ(::symlink((root_ + "/C/gone").c_str(), (root_ + "/C/dangling").c_str()), 0);
  ASSERT_TRUE(plat::WriteFileBytes("C:\\dirlink\\inside.txt", "keep"));

  struct Case {
    const char* name;
    std::uint32_t attributes;
  } cases[] = {
      {"dirlink", plat::kAttrReparsePoint | plat::kAttrDirectory},
      {"filelink", plat::kAttrReparsePoint | plat::kAttrArchive},
      {"dangling", plat::kAttrReparsePoint | plat::kAttrArchive},
  };
  for (const auto& c : cases) {
    const auto e = Find("C:\\", c.name);
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e->attributes, c.attributes) << c.name;
    EXPECT_EQ(e->size, 0u) << c.name;  // the link, not its target
  }
  // Nothing is written through a link, even one that points nowhere yet.
  EXPECT_FALSE(plat::WriteFileBytes("C:\\filelink", "new"));
  EXPECT_FALSE(plat::AppendFileBytes("C:\\dangling", "new"));
  EXPECT_NE(::access((root_ + "/C/gone").c_str(), F_OK), 0);
  // Removing a link leaves what it points at.
  EXPECT_TRUE(plat::RemoveEmptyDir("C:\\dirlink"));
  EXPECT_TRUE(plat::DeleteFileForced("C:\\filelink"));
  EXPECT_EQ(::access((outside + "/inside.txt").c_str(), F_OK), 0);
  EXPECT_EQ(plat::Stat("C:\\target.bin")->size, 100u);
}

TEST_F(PosixFs, AnIdentifiedListingGivesEachEntryTheIdentityOfItsPath) {
  ASSERT_TRUE(plat::CreateDir("C:\\F"));
  Write("C:\\F\\a.doc", "a");
  Write("C:\\F\\b.doc", "b");
  ASSERT_TRUE(plat::CreateDir("C:\\F\\Sub"));
  ASSERT_EQ(::link((root_ + "/C/F/a.doc").c_str(), (root_ + "/C/F/same.doc").c_str()), 0);
  ASSERT_EQ(::symlink((root_ + "/C/F/b.doc").c_str(), (root_ + "/C/F/link.doc").c_str()), 0);
  const auto plain = plat::ListDir("C:\\F");
  const auto identified = plat::ListDirIdentified("c:\\f\\");
  ASSERT_TRUE(plain && identified);
  ASSERT_EQ(identified->size(), plain->size());
  for (std::size_t i = 0; i < plain->size(); ++i) {
    const auto& e = (*identified)[i];
    EXPECT_EQ(e.name, (*plain)[i].name);
    EXPECT_EQ(e.attributes, (*plain)[i].attributes) << e.name;
    EXPECT_EQ(e.size, (*plain)[i].size) << e.name;
    EXPECT_EQ(e.modified, (*plain)[i].modified) << e.name;
    EXPECT_FALSE((*plain)[i].id) << e.name;
    EXPECT_EQ(e.id, plat::FileIdentity("C:\\F\\" + e.name)) << e.name;
    EXPECT_TRUE(e.id) << e.name;
  }
  auto idOf = [&](const std::string& name) {
    for (const auto& e : *identified)
      if (e.name == name) return e.id;
    return std::optional<plat::FileId>();
  };
  EXPECT_EQ(idOf("same.doc"), idOf("a.doc"));  // a hard link is the same file
  EXPECT_NE(idOf("link.doc"), idOf("b.doc"));  // a link is itself, not its target
  EXPECT_FALSE(plat::ListDirIdentified("C:\\F\\a.doc"));
  EXPECT_FALSE(plat::ListDirIdentified("C:\\missing"));
  EXPECT_TRUE(plat::ListDirIdentified("C:\\F\\Sub")->empty());
}

TEST_F(PosixFs, ReadingLeavesTheLastAccessTime) {
  const plat::FileTime old = 130000000000000000LL;  // 2012
  Write("C:\\doc.txt", "content");
  ASSERT_TRUE(plat::SetTimes("C:\\doc.txt", old - 5, old, old + 7));
  EXPECT_EQ(plat::ReadFileBytes("C:\\DOC.TXT"), "content");
  EXPECT_EQ(plat::ReadShortcutBytes("C:\\doc.txt"), "content");
  const auto st = plat::Stat("C:\\doc.txt");
  ASSERT_TRUE(st);
  EXPECT_EQ(st->accessed, old);
  EXPECT_EQ(st->modified, old + 7);
  EXPECT_EQ(st->created, old - 5);

  EXPECT_FALSE(plat::ReadFileBytes("C:\\doc.txt", 3));  // larger than asked for
  EXPECT_FALSE(plat::ReadFileBytes("C:\\WINDOWS"));
  EXPECT_FALSE(plat::ReadFileBytes("C:\\none.txt"));
  ASSERT_TRUE(plat::AppendFileBytes("C:\\doc.txt", "+more"));
  ASSERT_TRUE(plat::AppendFileBytes("C:\\new.txt", "n"));
  EXPECT_EQ(plat::ReadFileBytes("C:\\doc.txt"), "content+more");
  EXPECT_EQ(plat::ReadFileBytes("C:\\new.txt"), "n");
}

TEST_F(PosixFs, MoveNeverOverwrites) {
  Write("C:\\a.txt", "A");
  Write("C:\\b.txt", "B");
  ASSERT_TRUE(plat::SetAttributes("C:\\a.txt", plat::kAttrHidden));
  struct Case {
    const char* from;
    const char* to;
    bool ok;
  } cases[] = {
      {"C:\\a.txt", "C:\\B.TXT", false},
      {"C:\\a.txt", "C:\\nofolder\\a.txt", false},
      {"C:\\missing.txt", "C:\\c.txt", false},
      {"C:\\", "C:\\root", false},
      {"C:\\a.txt", "C:\\WINDOWS\\moved.txt", true},
      {"C:\\WINDOWS\\moved.txt", "C:\\WINDOWS\\MOVED.txt", true},  // change of case only
  };
  for (const auto& c : cases) EXPECT_EQ(plat::MovePath(c.from, c.to), c.ok) << c.from << " -> " << c.to;
  EXPECT_EQ(plat::ReadFileBytes("C:\\b.txt"), "B");
  EXPECT_EQ(plat::CanonicalPath("C:\\windows\\moved.txt"), "C:\\WINDOWS\\MOVED.txt");
  EXPECT_EQ(plat::Stat("C:\\WINDOWS\\MOVED.txt")->attributes, plat::kAttrHidden);  // attributes travel
}

TEST_F(PosixFs, AReplacingMoveTakesTheOldFilesPlaceAndAttributes) {
  Write("C:\\list.dll", "old");
  ASSERT_TRUE(plat::SetAttributes("C:\\list.dll", plat::kAttrHidden | plat::kAttrSystem));
  ASSERT_TRUE(plat::ListDir("C:\\"));  // the folder's listing is cached now
  Write("C:\\list.dll.new", "new");
  EXPECT_TRUE(plat::MoveFileReplacing("C:\\list.dll.new", "C:\\LIST.DLL"));
  EXPECT_EQ(plat::ReadFileBytes("C:\\list.dll"), "new");
  EXPECT_FALSE(plat::Stat("C:\\list.dll.new"));
  EXPECT_FALSE(Find("C:\\", "list.dll.new"));
  EXPECT_EQ(plat::Stat("C:\\list.dll")->attributes & 6u, 6u);
  Write("C:\\fresh.new", "f");
  EXPECT_TRUE(plat::MoveFileReplacing("C:\\fresh.new", "C:\\fresh.dll"));  // nothing to replace
  EXPECT_TRUE(Find("C:\\", "fresh.dll"));
  Write("C:\\x.new", "x");
  ASSERT_TRUE(plat::SetAttributes("C:\\fresh.dll", plat::kAttrReadOnly));
  EXPECT_FALSE(plat::MoveFileReplacing("C:\\x.new", "C:\\fresh.dll"));
  EXPECT_FALSE(plat::MoveFileReplacing("C:\\x.new", "C:\\WINDOWS"));
  EXPECT_FALSE(plat::MoveFileReplacing("C:\\WINDOWS", "C:\\y.dll"));
  EXPECT_FALSE(plat::MoveFileReplacing("C:\\missing", "C:\\y.dll"));
  EXPECT_EQ(plat::ReadFileBytes("C:\\x.new"), "x");
}

TEST_F(PosixFs, ReadOnlyFilesNeedTheForcedDelete) {
  Write("C:\\ro.txt", "x");
  ASSERT_TRUE(plat::SetAttributes("C:\\ro.txt", plat::kAttrReadOnly));
  EXPECT_FALSE(plat::WriteFileBytes("C:\\ro.txt", "y"));
  EXPECT_FALSE(plat::AppendFileBytes("C:\\ro.txt", "y"));
  EXPECT_TRUE(plat::DeleteFileForced("C:\\ro.txt"));
  EXPECT_FALSE(plat::Stat("C:\\ro.txt"));

  ASSERT_TRUE(plat::CreateDir("C:\\d"));
  EXPECT_FALSE(plat::CreateDir("C:\\D"));
  EXPECT_FALSE(plat::CreateDir("C:\\x\\y"));  // one level only
  Write("C:\\d\\f", "");
  EXPECT_FALSE(plat::RemoveEmptyDir("C:\\d"));
  EXPECT_FALSE(plat::DeleteFileForced("C:\\d"));
  EXPECT_TRUE(plat::DeleteFileForced("C:\\d\\f"));
  EXPECT_TRUE(plat::RemoveEmptyDir("C:\\D"));
  EXPECT_FALSE(plat::RemoveEmptyDir("C:\\"));
}

TEST_F(PosixFs, RecycleBinCountsItemsAndBytes) {
  Write("C:\\ten.txt", std::string(10, 'a'));
  Write("C:\\twenty.txt", std::string(20, 'b'));
  ASSERT_TRUE(plat::CreateDir("C:\\dir"));
  Write("C:\\dir\\five.txt", std::string(5, 'c'));
  px::ClearCallLog();
  for (const char* p : {"C:\\ten.txt", "C:\\Twenty.txt", "C:\\dir"}) EXPECT_TRUE(plat::RecyclePath(p)) << p;
  EXPECT_FALSE(plat::RecyclePath("C:\\ten.txt"));

  auto info = plat::QueryRecycleBins();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->items, 3);
  EXPECT_EQ(info->bytes, 35);
  EXPECT_EQ(px::RecycledItems(), (std::vector<std::string>{"C:\\ten.txt", "C:\\Twenty.txt", "C:\\dir"}));
  EXPECT_FALSE(Find("C:\\", "dir"));
  for (const auto& d : plat::Drives()) {
    const auto list = plat::ListDir(d.path + "\\");
    ASSERT_TRUE(list);
    for (const auto& e : *list) EXPECT_EQ(e.name.find("recycle"), std::string::npos);
  }

  EXPECT_TRUE(plat::EmptyRecycleBins(0));
  info = plat::QueryRecycleBins();
  EXPECT_EQ(info->items, 0);
  EXPECT_EQ(info->bytes, 0);
  EXPECT_EQ(px::CallLog(), (std::vector<std::string>{"Recycle|C:\\ten.txt", "Recycle|C:\\Twenty.txt",
                                                      "Recycle|C:\\dir", "EmptyRecycleBins"}));
}

TEST_F(PosixFs, DrivesAndOddNames) {
  px::MapDrive('e', root_ + "/E", plat::DriveType::CdRom, false, "");
  const auto drives = plat::Drives();
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].path, "C:");
  EXPECT_EQ(drives[0].type, plat::DriveType::Fixed);
  EXPECT_TRUE(drives[0].ready);
  EXPECT_EQ(drives[0].volumeName, "System");
  EXPECT_EQ(drives[1].path, "E:");
  EXPECT_EQ(drives[1].type, plat::DriveType::CdRom);
  EXPECT_FALSE(drives[1].ready);

  const std::string tooLong = "C:\\" + std::string(400, 'n');
  const std::string bad = std::string("C:\\a\0b", 6);
  for (const std::string& p : {tooLong, bad, std::string("C:\\a*b"), std::string(""), std::string(":")}) {
    EXPECT_FALSE(plat::CreateDir(p));
    EXPECT_FALSE(plat::WriteFileBytes(p, "x"));
    EXPECT_FALSE(plat::Stat(p));
    EXPECT_FALSE(plat::ListDir(p));
    EXPECT_FALSE(plat::MovePath(p, "C:\\z"));
    EXPECT_FALSE(plat::DeleteFileForced(p));
  }
  // A host pipe neither blocks a read nor a write.
  ASSERT_EQ(::mkfifo((root_ + "/C/pipe").c_str(), 0666), 0);
  EXPECT_FALSE(plat::ReadFileBytes("C:\\pipe"));
  EXPECT_FALSE(plat::WriteFileBytes("C:\\pipe", "x"));
  EXPECT_TRUE(Find("C:\\", "pipe"));
  Write("C:\\WINDOWS\\Temp\\\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80.txt", "u");  // CJK + emoji
  EXPECT_TRUE(Find("C:\\WINDOWS\\Temp", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80.txt"));
}

}  // namespace

namespace {

// Large folders keep their folded names; changes made on the host behind the
// platform's back must still be seen at once.
TEST_F(PosixFs, LargeFoldersSeeHostChangesImmediately) {
  ASSERT_TRUE(plat::CreateDir("C:\\Big"));
  for (int i = 0; i < 300; ++i) Write("C:\\Big\\f" + std::to_string(i) + ".tmp", "");
  EXPECT_TRUE(plat::Stat("C:\\BIG\\F7.TMP"));
  EXPECT_FALSE(plat::Stat("C:\\big\\none.tmp"));

  const std::string big = root_ + "/C/Big";
  FILE* f = std::fopen((big + "/Extra.TXT").c_str(), "w");
  ASSERT_TRUE(f);
  std::fclose(f);
  ASSERT_EQ(::unlink((big + "/f8.tmp").c_str()), 0);
  ASSERT_EQ(::rename((big + "/f9.tmp").c_str(), (big + "/Renamed.tmp").c_str()), 0);
  EXPECT_EQ(plat::CanonicalPath("c:\\big\\extra.txt"), "C:\\Big\\Extra.TXT");
  EXPECT_FALSE(plat::Stat("C:\\big\\F8.TMP"));
  EXPECT_FALSE(plat::Stat("C:\\big\\F9.TMP"));
  EXPECT_TRUE(plat::Stat("C:\\big\\RENAMED.TMP"));

  ASSERT_TRUE(plat::MovePath("C:\\big\\f10.tmp", "C:\\Big\\Moved.tmp"));
  ASSERT_TRUE(plat::CreateDir("C:\\big\\Sub"));
  EXPECT_TRUE(plat::Stat("C:\\BIG\\moved.TMP"));
  EXPECT_TRUE(plat::Stat("C:\\BIG\\SUB"));
  EXPECT_FALSE(plat::Stat("C:\\BIG\\F10.TMP"));
  EXPECT_EQ(plat::ListDir("C:\\big")->size(), 301u);  // 300 + Extra - f8 + Sub
}

}  // namespace
