// The Advanced page's drive list and the size texts on Windows itself.
#include <gtest/gtest.h>

#include "core/mdlPubSelf.h"
#include "engine/ResultRow.h"
#include "shell/frmPubMain.h"

namespace kvo {
namespace {

TEST(WinePages, SizeTextsAndSortKeys) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
    const char* key;
  } cases[] = {{0, "0.", "00000000.0"}, {256, "0.2", "00000000.2"}, {1263616, "1,234.", "00001234.0"},
               {1024ull * 123456789, "123,456,789.", "123456789.0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SizeTextOfBytes(c.bytes), c.text);
    EXPECT_EQ(SortKeyOfBytes(c.bytes), c.key);
  }
  EXPECT_EQ(ParseSizeText("1,234.5"), 1234.5);
}

TEST(WinePages, AdvancedPageListsTheReadyLocalDrives) {
  Mod().oFileSystem = std::make_unique<FileSystem>();
  Mod().oUtilityHelper = std::make_unique<UtilityHelper>();
  Mod().sLastAccessedFileDays = "365";
  frmPubMain& f = CreateMainForm();
  f.picAdv_MouseUp(ui::kLeftButton, 0, 0, 0);

  std::string expected;
  for (const auto& d : plat::Drives())
    if (d.ready && d.type != plat::DriveType::CdRom && d.type != plat::DriveType::Network)
      expected += d.path + " (" + d.volumeName + ");";
  ASSERT_EQ(f.trvRes.Roots().size(), 1u);
  std::string shown;
  for (const auto& n : f.trvRes.Roots()[0]->Children) shown += n->Text + ";";
  EXPECT_EQ(shown, expected);
  EXPECT_NE(shown.find("C: ("), std::string::npos) << shown;
  EXPECT_EQ(f.lst.ListCount(), 7);
  DestroyMainForm();
  Mod().oFileSystem.reset();
  Mod().oUtilityHelper.reset();
}

}  // namespace
}  // namespace kvo
