// The installed texts of the two dialogs name their controls, and the dialog shows them.
#include <algorithm>
#include <initializer_list>

#include "tests/options/OptionsFixture.h"

namespace kvo {
namespace {

using optionstest::OptionsTest;
using optionstest::SourceFile;

TEST(OptionsTexts, EveryKeyNamesAControlOrAColumn) {
  const std::string tips = SourceFile("res/tips.dll");
  for (ui::Form* form : std::initializer_list<ui::Form*>{&OptionsForm(), &TypeForm()}) {
    const auto entries = IniSectionEntries(tips, form->Name);
    EXPECT_FALSE(entries.empty()) << form->Name;
    for (const auto& [key, value] : entries) {
      if (key == "Caption") continue;
      const std::size_t dot = key.find('.');
      const std::string name = key.substr(0, std::min(dot, key.find('(')));
      int index = -1;
      if (dot == std::string::npos && key.find('(') != std::string::npos) index = std::stoi(key.substr(key.find('(') + 1));
      EXPECT_NE(form->FindControl(name, index), nullptr) << form->Name << " " << key;
    }
  }
  // Messages of the dialog's own checks.
  for (const char* key : {"DESC_ERR", "EXCEPT_DESC_ERR"}) EXPECT_NE(IniRead(tips, "Message & Text", key), "") << key;
}

class OptionsShown : public OptionsTest {};

TEST_F(OptionsShown, TheDialogShowsTheInstalledTexts) {
  frmPubOptions& d = Open(2);
  EXPECT_EQ(d.Caption, "Klarvo Options");
  EXPECT_EQ(d.lsvJF.Columns[1].Caption, "Pattern");
  EXPECT_EQ(d.sbtJF[3]->Caption(), "Check A&ll");
  EXPECT_EQ(d.sbtSave.Caption(), "&Save");
}

}  // namespace
}  // namespace kvo
