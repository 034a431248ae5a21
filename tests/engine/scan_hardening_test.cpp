// Walks, scans and cleans over hostile trees: host names that Windows cannot hold,
// a folder that would list itself, a tree deeper than a recursive walk survives.
#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>

#include "engine/Clean.h"
#include "engine/FolderScanners.h"
#include "tests/engine/scan_fixture.h"

namespace kvo::test {
namespace {

class ScanHardening : public ScanTest {
 protected:
  static void HostDir(const std::string& host) { ASSERT_EQ(::mkdir(host.c_str(), 0777), 0) << host; }
  static void HostFile(const std::string& host, const char* bytes = "") {
    std::FILE* f = std::fopen(host.c_str(), "wb");
    ASSERT_NE(f, nullptr) << host;
    std::fputs(bytes, f);
    std::fclose(f);
  }
};

// A Privacy-style scan and clean (method "D") of C:\victim holding "..\..",
// "..\keep\k.txt" and a folder "\" on the host: only the victim's own files go.
TEST_F(ScanHardening, EscapingNamesAreNeitherScannedNorCleaned) {
  Put("C:\\WINDOWS\\win.ini", "keep");
  Put("C:\\keep\\k.txt", "keep");
  Put("C:\\victim\\own.txt", "own");
  const std::string host = posix::HostPath("C:\\victim");
  HostDir(host + "/..\\..");
  HostFile(host + "/..\\..\\WINDOWS\\win.ini");
  HostFile(host + "/..\\keep\\k.txt");
  HostDir(host + "/\\");
  HostFile(host + "/\\/x.txt");
  for (auto scan : {+[] { ScanFolderFiles("C:\\victim", "T"); }, +[] { ScanFolderPattern("C:\\victim", "T", ""); }}) {
    V().list.Clear();
    scan();
    EXPECT_EQ(RowNames(), (Strings{"own.txt"}));
  }
  // A row made by hand with such a name is refused by the clean.
  AddRow("T", "..\\keep\\k.txt", "1.", "C:\\victim", ActionTag::F());
  AddRow("T", "..\\..\\WINDOWS\\win.ini", "1.", "C:\\victim", ActionTag::F());
  AddRow("T", "../keep/k.txt", "1.", "C:\\victim", ActionTag::F());
  M().sCleaningMethod = "D";
  CleanCheckedRows();
  EXPECT_EQ(RowNames(), (Strings{"..\\keep\\k.txt", "..\\..\\WINDOWS\\win.ini", "../keep/k.txt"}));
  EXPECT_FALSE(Exists("C:\\victim\\own.txt"));
  EXPECT_EQ(plat::ReadFileBytes("C:\\keep\\k.txt"), "keep");
  EXPECT_EQ(plat::ReadFileBytes("C:\\WINDOWS\\win.ini"), "keep");
}

// Runs `work` on a thread with a small stack: a walk that recursed once per level
// would overflow it long before the bottom of the tree.
void OnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 128 * 1024);
  pthread_t thread;
  auto run = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// 1,000 levels (the host's path length allows about 2,000 with one-letter names),
// walked on a 128 KB stack: scanned, sized and deleted.
TEST_F(ScanHardening, DeepTreesAreWalkedWithoutRecursion) {
  MakeDir("C:\\deep");
  std::string host = posix::HostPath("C:\\deep");
  const int depth = std::min(1000, static_cast<int>((PATH_MAX - host.size() - 16) / 2));
  ASSERT_EQ(depth, 1000);
  std::string bottom = "C:\\deep";
  for (int i = 0; i < depth; ++i) {
    host += "/a";
    bottom += "\\a";
    HostDir(host);
  }
  HostFile(host + "/z", "1234");
  FileSystem fso;
  OnSmallStack([&] {
    ScanFolderFiles("C:\\deep", "T");
    ScanFolderPattern("C:\\deep", "T", "z");
    EXPECT_EQ(fso.FolderSize("C:\\deep"), 4u);
    EXPECT_TRUE(fso.DeleteFolder("C:\\deep"));
  });
  EXPECT_EQ(RowNames(), (Strings{"z", "z"}));
  EXPECT_EQ(V().list.Row(1).SubItems[2], bottom);
  EXPECT_FALSE(Exists("C:\\deep"));
}

}  // namespace
}  // namespace kvo::test
