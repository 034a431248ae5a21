// The settings store as start-up uses it: first run, the blank-types rule, odd files.
#include <utility>

#include "tests/core/CoreFixture.h"

namespace kvo {
namespace {
using namespace coretest;
using namespace std::string_literals;

const char* kOneClickDefault =
    "|ietif|iec|ieh|iertu|ieafh|ieaph|ieif|werud|werh|wesh|weurah|weosh|weoem|Temporary Files|Memory Dumps|"
    "CHKDSK File Fragments|Windows System Logs|Invalid Shortcuts in User Folders|Uninstall Files for Windows "
    "Update|Windows Update Source Files|Menu Order Caches|Tray Notifications Cache|Windows Size and Location "
    "Caches|Old Prefetch data|Application Shells Issues|Fonts Issues|Application Paths Issues|Help Files "
    "Issues|Run at Startup Issues|Start Menu Ordering Issues|MUI Cache Issues|Uninstaller Issues|";
const char* kTypesDefault =
    "*.txt;*.pdf;*.doc;*.xls;*.ppt;*.avi;*.wmv;*.mp3;*.mpg;*.mpeg;*.mp4;*.rm;*.rmvb;*.mov;*.vob;*.flv;*.jpg;"
    "*.gif;*.bmp;*.zip;*.rar;*.7z;*.exe";

// Distinct folders, so that a swapped pair shows in the exception list.
const char* kExceptDefault =
    "Recycle Bin/All Recycle Bins|C:\\WINNT/Windows System Folder|C:\\WINNT\\Temp/Windows Temporary "
    "Folder|C:\\Tmp\\Me/User Temporary Folder|C:\\Cache\\TIF/Internet Temporary Folder|C:\\Cache\\Cookies/"
    "Cookies Folder";

struct Var {
  const char* key;
  std::string mdlPubSelf::*member;
  const char* defaultValue;
};
const Var kVars[] = {
    {"Functions", &mdlPubSelf::sOneClickFunctions, kOneClickDefault},
    {"Common Types", &mdlPubSelf::sDupCommonTypes, kTypesDefault},
    {"Size", &mdlPubSelf::sDupSize, "Y"},
    {"Modified", &mdlPubSelf::sDupModified, "Y"},
    {"Only Common", &mdlPubSelf::sDupOnlyCommon, "Y"},
    {"Least Size", &mdlPubSelf::sDupLeastSize, "10"},
    {"Need Least", &mdlPubSelf::sDupNeedLeast, "Y"},
    {"Method", &mdlPubSelf::sCleaningMethod, "D"},
    {"Backup Folder", &mdlPubSelf::sBackupFolder, "C:\\KVOBak"},
    {"Interface Size", &mdlPubSelf::sInterfaceSize, "Small"},
    {"Last Accessed File", &mdlPubSelf::sLastAccessedFileDays, "365"},
    {"Last Accessed Prefetch", &mdlPubSelf::sLastAccessedPrefetchDays, "30"},
    {"Except Folders", &mdlPubSelf::sExceptFolders, kExceptDefault},
};

class Settings : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    plat::posix::SetEnv("WinDir", "C:\\WINNT");
    plat::posix::SetEnv("TEMP", "C:\\Tmp\\Me");
    plat::posix::SetSpecialFolder(plat::kFolderInternetCache, "C:\\Cache\\TIF");
    plat::posix::SetSpecialFolder(plat::kFolderCookies, "C:\\Cache\\Cookies");
  }
  static void ExpectDefaults() {
    for (const Var& v : kVars) EXPECT_EQ(Mod().*v.member, v.defaultValue) << v.key;
  }
  // Section headers and key names of the settings file in file order.
  static std::vector<std::string> Layout() {
    std::vector<std::string> out;
    std::string text = Read(kSettingsFile);
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t e = text.find("\r\n", pos);
      if (e == std::string::npos) e = text.size();
      std::string line = text.substr(pos, e - pos);
      out.push_back(line.substr(0, line.find('=')));
      pos = e + 2;
    }
    return out;
  }
};

TEST_F(Settings, FirstStartLeavesExactlyTheDefaults) {
  Start();
  ExpectDefaults();
  EXPECT_EQ(Mod().sExceptFolders.rfind("Recycle Bin/All Recycle Bins|", 0), 0u);
  EXPECT_EQ(Layout(), (std::vector<std::string>{"[Duplicate Files]", "Size", "Modified", "Only Common",
                                                "Least Size", "Need Least", "Common Types",
                                                "[One-click Clean/Repair]", "Functions", "[Cleaning Method]",
                                                "Method", "Backup Folder", "[Other Options]", "Interface Size",
                                                "Last Accessed File", "Last Accessed Prefetch",
                                                "Except Folders"}))
      << "the defaults are written in their fixed order";
}

TEST_F(Settings, OnlyABlankCommonTypesRewritesEverything) {
  const std::string others =
      "[One-click Clean/Repair]\r\nFunctions=|iec|\r\n[Cleaning Method]\r\nMethod=R\r\nBackup Folder=D:\\B\r\n"
      "[Other Options]\r\nInterface Size=Big\r\nExcept Folders=\r\n";
  struct Case {
    const char* name;
    std::string duplicates;
  } cases[] = {
      {"missing key", "[Duplicate Files]\r\nSize=N\r\n"},
      {"missing section", ""},
      {"empty value", "[Duplicate Files]\r\nCommon Types=\r\nSize=N\r\n"},
      {"blanks only", "[Duplicate Files]\r\nCommon Types=    \r\nSize=N\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_TRUE(plat::CreateDir(kDataRoot) && plat::CreateDir(kData));
    ASSERT_TRUE(Write(kSettingsFile, c.duplicates + others));
    Start();
    ExpectDefaults();
    TearDown();
  }
}

TEST_F(Settings, PresentCommonTypesKeepsTheFileAsItIs) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::pair<std::string mdlPubSelf::*, std::string>> expected;  // everything else empty
  } cases[] = {
      {"only common types", "[Duplicate Files]\r\nCommon Types=*.abc\r\n", {{&mdlPubSelf::sDupCommonTypes, "*.abc"}}},
      {"values untrimmed", "[Duplicate Files]\r\nCommon Types=  *.a;*.b  \r\nSize= Y\r\n",
       {{&mdlPubSelf::sDupCommonTypes, "  *.a;*.b  "}, {&mdlPubSelf::sDupSize, " Y"}}},
      {"garbage lines",
       "garbage\r\n=\r\n\r\n[Duplicate Files]\r\nno key here\r\nCommon Types=*.x\r\n  \r\n[Other Options]\r\n"
       "Interface Size=Huge=Big\r\n",
       {{&mdlPubSelf::sDupCommonTypes, "*.x"}, {&mdlPubSelf::sInterfaceSize, "Huge=Big"}}},
      {"binary bytes",
       "\x01\xff\xfe\r\n[Duplicate Files]\r\nCommon Types=*.x\r\nSize=Y\x01\xe9\r\n\x00\x00\x7f\r\n"s,
       {{&mdlPubSelf::sDupCommonTypes, "*.x"}, {&mdlPubSelf::sDupSize, plat::AnsiToUtf8("Y\x01\xe9")}}},
      {"very long line", "[Duplicate Files]\r\nCommon Types=*.x\r\n[Other Options]\r\nExcept Folders=" +
                             std::string(300000, 'f') + "/d\r\n",
       {{&mdlPubSelf::sDupCommonTypes, "*.x"}, {&mdlPubSelf::sExceptFolders, std::string(300000, 'f') + "/d"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_TRUE(plat::CreateDir(kDataRoot) && plat::CreateDir(kData));
    ASSERT_TRUE(Write(kSettingsFile, c.file));
    Start();
    for (const Var& v : kVars) {
      std::string want;
      for (const auto& [member, value] : c.expected)
        if (member == v.member) want = value;
      EXPECT_EQ(Mod().*v.member, want) << v.key << ": no default is filled in";
    }
    EXPECT_EQ(Read(kSettingsFile), c.file) << "nothing is written";
    TearDown();
  }
}

TEST_F(Settings, NoSectionsAtAllCountsAsNeverWritten) {
  ASSERT_TRUE(plat::CreateDir(kDataRoot) && plat::CreateDir(kData));
  ASSERT_TRUE(Write(kSettingsFile, "Common Types=*.x\r\nSize=N\r\n\x80\x81\r\n"));
  Start();
  ExpectDefaults();
}

TEST_F(Settings, DataFolderThatCannotBeMadeLeavesSettingsEmpty) {
  // A file where the data root should be: every step that needs the folder fails alone.
  ASSERT_TRUE(Write(kDataRoot, "in the way"));
  Start();
  for (const Var& v : kVars) EXPECT_EQ(Mod().*v.member, "") << v.key;
  EXPECT_TRUE(IsDir(kDefaultBackupFolder)) << "the backup folder does not depend on the data folder";
  EXPECT_EQ(Read(kDataRoot), "in the way");
}

}  // namespace
}  // namespace kvo
