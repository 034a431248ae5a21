// The main window's pop-up menu on the result list.
#include "shell/OtherForms.h"
#include "tests/shell/main_form_fixture.h"

namespace kvo::test {
namespace {

class ResultMenu : public MainFormTest {
 protected:
  Strings Calls() { return CallsBesideLocking(); }
};

TEST_F(ResultMenu, RightClickShowsTheMenuEvenOnAnEmptyList) {
  std::vector<std::string> shown;
  F().popupHook = [&](ui::Menu& m, int, int) { shown.push_back(m.Name); };
  F().lsvResult_MouseUp(ui::kLeftButton, 0, 10, 10);
  F().lsvResult_MouseUp(ui::kRightButton, 0, 10, 10);
  EXPECT_EQ(shown, (Strings{"menr"}));
  // Its items run the commands: nothing to act on here.
  posix::ClearCallLog();
  TypeForm().menrx_Click();
  TypeForm().menro_Click();
  EXPECT_TRUE((Calls()).empty());
}

}  // namespace
}  // namespace kvo::test
