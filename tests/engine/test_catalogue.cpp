#include <gtest/gtest.h>

#include "engine/Catalogue.h"

namespace kvo {
namespace {

TEST(Catalogue, CountsPerCategoryAndGroup) {
  EXPECT_EQ(Catalogue().size(), 51u);
  struct Case {
    FunctionCategory category;
    size_t all, oneClick;
  } cases[] = {
      {FunctionCategory::Privacy, 15, 13},
      {FunctionCategory::System, 13, 11},
      {FunctionCategory::Registry, 17, 8},
      {FunctionCategory::Advanced, 6, 0},
  };
  for (const auto& c : cases) {
    const auto fns = FunctionsOf(c.category);
    size_t oneClick = 0;
    for (size_t i = 0; i < fns.size(); ++i) {
      oneClick += fns[i]->oneClickDefault;
      if (c.category != FunctionCategory::Privacy) {
        EXPECT_EQ(fns[i]->position, static_cast<int>(i) + 1);
      }
    }
    EXPECT_EQ(fns.size(), c.all);
    EXPECT_EQ(oneClick, c.oneClick);
  }
  int ie = 0, we = 0;
  for (const auto* f : FunctionsOf(FunctionCategory::Privacy)) (f->group == "ie" ? ie : we) = f->position;
  EXPECT_EQ(ie, 9);
  EXPECT_EQ(we, 6);
}

TEST(Catalogue, DefaultOneClickListReadsExactly) {
  EXPECT_EQ(DefaultOneClickList(),
            "|ietif|iec|ieh|iertu|ieafh|ieaph|ieif|werud|werh|wesh|weurah|weosh|weoem|Temporary Files|Memory "
            "Dumps|CHKDSK File Fragments|Windows System Logs|Invalid Shortcuts in User Folders|Uninstall Files for "
            "Windows Update|Windows Update Source Files|Menu Order Caches|Tray Notifications Cache|Windows Size and "
            "Location Caches|Old Prefetch data|Application Shells Issues|Fonts Issues|Application Paths Issues|Help "
            "Files Issues|Run at Startup Issues|Start Menu Ordering Issues|MUI Cache Issues|Uninstaller Issues|");
}

TEST(Catalogue, IdentifiersAreExact) {
  EXPECT_NE(FindFunction("Old Prefetch data"), nullptr);
  EXPECT_EQ(FindFunction("Old Prefetch Data"), nullptr);
  EXPECT_EQ(FindFunction("Temporary Files "), nullptr);
  EXPECT_EQ(FindFunction("ie"), nullptr);
  EXPECT_EQ(FindFunction(""), nullptr);
  EXPECT_EQ(FindFunction("ietif")->caption, "Temporary Internet Files");
  int listAll = 0;
  for (const auto& f : Catalogue()) listAll += f.listAll;
  EXPECT_EQ(listAll, 4);
  EXPECT_TRUE(FindFunction("Time Zones")->listAll);
}

TEST(Catalogue, LastAccessedRowTakesTheDayCount) {
  EXPECT_EQ(LastAccessedCaption("30"), "Last Accessed 30 Days Before");
  const auto adv = FunctionsOf(FunctionCategory::Advanced);
  EXPECT_EQ(ListCaption(*adv[3], "365"), "Last Accessed 365 Days Before");
  EXPECT_EQ(ListCaption(*adv[5], "365"), "Junk Files");
}

}  // namespace
}  // namespace kvo
