// The data area as every start and exit leaves it, and the message texts beside the program.
#include <algorithm>
#include <cctype>

#include "tests/core/CoreFixture.h"

namespace kvo {
namespace {
using namespace coretest;

const std::string kBuckets[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                                "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "other"};

std::string Upper(std::string s) {
  for (auto& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

class DataFolders : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Mod().CreateSharedObjects();
  }
  // The rebuilt work area: both halves hold exactly the 27 empty buckets.
  static void ExpectEmptyWorkArea() {
    EXPECT_EQ(Names(kDupe), (std::vector<std::string>{"compared\\", "scanned\\"}));
    std::vector<std::string> buckets;
    for (const auto& b : kBuckets) buckets.push_back(Upper(b) + "\\");
    std::sort(buckets.begin(), buckets.end());
    for (const char* half : {"\\scanned", "\\compared"}) {
      std::vector<std::string> names = Names(kDupe + half);
      for (auto& n : names) n = Upper(n);
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, buckets) << half;
      for (const auto& b : kBuckets) {
        EXPECT_TRUE(Names(kDupe + half + "\\" + b).empty()) << half << "\\" << b;
        EXPECT_EQ(Hsr(kDupe + half + "\\" + b), 6u) << half << "\\" << b;
      }
    }
  }
};

TEST_F(DataFolders, FirstRunBuildsTheWholeArea) {
  CreateDataFolders();
  const std::vector<std::string> folders = {kDataRoot,  kDataFolder,           kDefaultBackupFolder,
                                            kDupe,      kDupe + "\\scanned", kDupe + "\\compared"};
  for (const std::string& folder : folders) {
    EXPECT_TRUE(IsDir(folder)) << folder;
    EXPECT_EQ(Hsr(folder), 6u) << folder << " is hidden and system";
  }
  ExpectEmptyWorkArea();
  for (const char* name : {"defjunk.dll", "userjunk.dll", "KVO data folder, please do not delete it"}) {
    EXPECT_EQ(Read(kData + "\\" + name), "") << name;
    EXPECT_EQ(Hsr(kData + "\\" + name), 6u) << name;
  }
  EXPECT_FALSE(IsFile(kSettingsFile)) << "the settings file comes with its first write";
}

TEST_F(DataFolders, NextRunEmptiesTheWorkAreaAndKeepsTheRest) {
  CreateDataFolders();
  const std::string userTypes = "My type\t*.mine\tY\tY\r\n";
  ASSERT_TRUE(Write(kData + "\\userjunk.dll", userTypes));
  ASSERT_TRUE(Write(kData + "\\defjunk.dll", "d\t*.d\tY\tN\r\n"));
  ASSERT_TRUE(Write(kSettingsFile, "[Duplicate Files]\r\nCommon Types=*.x\r\n"));
  ASSERT_TRUE(plat::SetAttributes(kSettingsFile, plat::kAttrReadOnly));
  ASSERT_TRUE(Write(kData + "\\notes.txt", "n"));
  ASSERT_TRUE(plat::SetAttributes(kData + "\\notes.txt", plat::kAttrReadOnly | plat::kAttrHidden));
  // Left over by a scan: files in the buckets (one read-only), a stray file and folder.
  ASSERT_TRUE(Write(kDupe + "\\scanned\\A\\bucket.txt", "x"));
  ASSERT_TRUE(plat::SetAttributes(kDupe + "\\scanned\\A\\bucket.txt", plat::kAttrReadOnly));
  ASSERT_TRUE(plat::CreateDir(kDupe + "\\compared\\other\\group"));
  ASSERT_TRUE(Write(kDupe + "\\compared\\other\\group\\1.txt", "y"));
  ASSERT_TRUE(Write(kDupe + "\\stray.txt", "z"));
  // A subfolder of the data folder: its files are not the data folder's own.
  ASSERT_TRUE(plat::CreateDir(kData + "\\keep"));
  ASSERT_TRUE(Write(kData + "\\keep\\f.txt", "k"));
  ASSERT_TRUE(plat::SetAttributes(kData + "\\keep\\f.txt", plat::kAttrReadOnly));

  CreateDataFolders();

  ExpectEmptyWorkArea();
  EXPECT_EQ(Read(kData + "\\userjunk.dll"), userTypes);
  EXPECT_EQ(Read(kData + "\\defjunk.dll"), "d\t*.d\tY\tN\r\n");
  EXPECT_EQ(Read(kSettingsFile), "[Duplicate Files]\r\nCommon Types=*.x\r\n");
  EXPECT_EQ(Hsr(kSettingsFile), 6u) << "read-only is cleared";
  EXPECT_EQ(Hsr(kData + "\\notes.txt"), 6u);
  EXPECT_EQ(Hsr(kData + "\\keep\\f.txt"), 1u) << "files in subfolders are left alone";
}

TEST_F(DataFolders, DefaultBackupFolderWhateverTheSettingsName) {
  Mod().sBackupFolder = "C:\\Elsewhere";
  CreateDataFolders();
  EXPECT_EQ(Hsr(kDefaultBackupFolder), 6u);
  EXPECT_FALSE(IsDir("C:\\Elsewhere"));
}

TEST_F(DataFolders, TextsAreReadFromBesideTheProgramAtEveryCall) {
  const std::string tips = plat::ProgramFolder() + "\\tips.dll";
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    const char* key;
    const char* want;
  } cases[] = {
      {"key present", "[Message & Text]\r\nEXIST=is listed already.\r\n", "EXIST", "is listed already."},
      {"key missing", "[Message & Text]\r\nEXIST=x\r\n", "NO_NEWVER", ""},
      {"key in another section", "[frmPubMain]\r\nEXIST=x\r\n", "EXIST", ""},
      {"no file", nullptr, "EXIST", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::IgnoreResult(plat::DeleteFileForced(tips));
    if (c.file) {
      ASSERT_TRUE(Write(tips, c.file));
    }
    EXPECT_EQ(GetText(c.key), c.want);
  }
  ASSERT_TRUE(Write(tips, "[Message & Text]\r\nEXIST=first\r\n"));
  EXPECT_EQ(GetText("EXIST"), "first");
  ASSERT_TRUE(Write(tips, "[Message & Text]\r\nEXIST=second\r\n"));
  EXPECT_EQ(GetText("EXIST"), "second") << "no cache";
}

}  // namespace
}  // namespace kvo
