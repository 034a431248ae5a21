// The texts installed beside the program: every message has one, and every
// control text names a control that exists.
#include <fstream>
#include <sstream>

#include "tests/core/CoreFixture.h"

namespace kvo {
namespace {

std::string SourceFile(const std::string& relative) {
  std::string here = __FILE__;  // .../tests/core/texts_test.cpp
  here.resize(here.rfind("tests/core/"));
  std::ifstream in(here + relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(InstalledTexts, EveryMessageKeyHasAText) {
  const std::string tips = SourceFile("res/tips.dll");
  ASSERT_FALSE(tips.empty());
  for (const char* key : {"ONE_CLICK", "UPGRADE", "NO_NEWVER", "VERCHECK_FAIL", "NEED_DESC", "NEED_PATTERN", "PATTERN_ERR", "EXIST",
                          "ADD_JUNK", "NO_TYPE_EDIT", "NO_TYPE_DEL", "DEL_TYPE_PROMPT", "INPUT_EXT", "EXT_ERR",
                          "EXCEPT_FOLDER", "INPUT_DESC", "LBOUND_ERR", "NEED_COMM", "OC_REMARK", "JF_REMARK",
                          "DF_REMARK", "CM_REMARK", "OO_REMARK"})
    EXPECT_NE(IniRead(tips, "Message & Text", key), "") << key;
  // The editor's mode is read from its caption, so the texts must never set it.
  EXPECT_EQ(IniRead(tips, "frmPubType", "Caption"), "");
}

TEST(InstalledTexts, MainWindowTextsNameItsControls) {
  const std::string tips = SourceFile("res/tips.dll");
  frmPubMain& f = CreateMainForm();
  for (const auto& [key, value] : IniSectionEntries(tips, "frmPubMain")) {
    if (key == "Caption" || key.rfind("lsvResult.Column(", 0) == 0) continue;
    const std::size_t open = key.find('(');
    const std::string name = key.substr(0, open);
    const int index = open == std::string::npos ? -1 : std::stoi(key.substr(open + 1));
    EXPECT_NE(f.FindControl(name, index), nullptr) << key;
  }
  DestroyMainForm();
}

TEST(InstalledTexts, EveryMenuItemHasACaption) {
  const std::string menus = SourceFile("res/menus.dll");
  const std::pair<const char*, const char*> items[] = {
      {"menrx", "\tCtrl+X"}, {"menro", "\tCtrl+O"}, {"menrp", "\tCtrl+P"}, {"menri", "\tCtrl+I"},
      {"menhh", "\tF1"},     {"menhf", ""},         {"menhw", ""},         {"menhc", ""},
      {"menhl", ""},         {"menha", ""}};
  for (const auto& [item, shortcut] : items) {
    const std::string caption = IniRead(menus, "frmPubType", item);
    EXPECT_NE(caption, "") << item;
    const std::string s = shortcut;
    EXPECT_TRUE(caption.size() >= s.size() && caption.compare(caption.size() - s.size(), s.size(), s) == 0)
        << item << " shows its shortcut";
  }
}

}  // namespace
}  // namespace kvo
