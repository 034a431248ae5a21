#include <gtest/gtest.h>

#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"
#include "platform/ui/Controls.h"

namespace kvo {
namespace {

class FormTexts : public ::testing::Test {
 protected:
  void SetUp() override { plat::posix::ResetEnvironment(); }
  UtilityHelper util;
};

TEST_F(FormTexts, ControlTextsFromTips) {
  ui::Form form("frmPubOptions");
  auto& label = form.Make<ui::Label>("lblTitle");
  label.SetCaption("default title");
  auto& untouched = form.Make<ui::Label>("lblKeep");
  untouched.SetCaption("keep");
  auto& b0 = form.Make<ui::SuperButton>("sbtPage", 0);
  auto& b1 = form.Make<ui::SuperButton>("sbtPage", 1);
  auto& text = form.Make<ui::TextBox>("txtDays");
  auto& check = form.Make<ui::CheckBox>("chkSize");
  auto& list = form.Make<ui::ListView>("lsvTypes");
  list.Columns = {{"Description", 100}, {"Pattern", 100}};
  ASSERT_TRUE(plat::WriteFileBytes(
      "C:\\tips.dll",
      plat::Utf8ToAnsi("[frmPubMain]\r\nlblTitle=wrong form\r\n"
                       "[frmPubOptions]\r\n"
                       "Caption=Options\r\n"
                       "LBLTITLE=Einstellungen f\xC3\xBCr Klarvo\r\n"
                       "sbtPage(1)=Second\r\n"
                       "sbtPage(7)=no such button\r\n"
                       "txtDays=365\r\n"
                       "chkSize=Same size\r\n"
                       "lsvTypes.Column(2)=Muster\r\n"
                       "lsvTypes.Column(3)=no such column\r\n"
                       "lblNobody=nothing\r\n")));
  util.LoadFormTexts(form, "C:\\tips.dll");
  EXPECT_EQ(form.Caption, "Options");
  EXPECT_EQ(label.Caption(), "Einstellungen f\xC3\xBCr Klarvo");
  EXPECT_EQ(untouched.Caption(), "keep");
  EXPECT_EQ(b0.Caption(), "");
  EXPECT_EQ(b1.Caption(), "Second");
  EXPECT_EQ(text.Text(), "365");
  EXPECT_EQ(check.Caption(), "Same size");
  EXPECT_EQ(list.Columns[0].Caption, "Description");
  EXPECT_EQ(list.Columns[1].Caption, "Muster");

  util.LoadFormTexts(form, "C:\\missing.dll");  // a missing file changes nothing
  EXPECT_EQ(label.Caption(), "Einstellungen f\xC3\xBCr Klarvo");
}

TEST_F(FormTexts, MenuCaptionsFromMenus) {
  ui::Form form("frmPubType");
  ui::Menu top("menr", "Top");
  ui::Menu* rx = top.AddItem("menrx", "x");
  ui::Menu* ro = top.AddItem("menro", "o");
  form.Menus.push_back(&top);
  ASSERT_TRUE(plat::WriteFileBytes("C:\\menus.dll", "[frmPubType]\r\nmenrx=Delete\r\nMENR=Actions\r\n"));
  util.LoadMenuTexts(form, "C:\\menus.dll");
  EXPECT_EQ(top.Caption, "Actions");
  EXPECT_EQ(rx->Caption, "Delete");
  EXPECT_EQ(ro->Caption, "o");
}

}  // namespace
}  // namespace kvo
