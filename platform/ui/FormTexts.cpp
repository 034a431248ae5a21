// Control texts from "tips.dll" and menu captions from "menus.dll".
//
// Both files are section/key/value text; the section is the form's Name. Keys of
// "tips.dll", names compared without regard to case:
//   "lblTitle"          the control named lblTitle (not in an indexed group)
//   "sbtToolbar(2)"     the control of the indexed group sbtToolbar with Index 2
//   "lsvResult.Column(1)" the caption of a list's column header, counted from 1
//   "Caption"           the form's own caption
// The value becomes the control's Caption (for a text box that is its Text).
// Keys of "menus.dll": a menu item's Name, at any depth of the form's menus.
// A key the file lacks leaves the default text; keys that name nothing are skipped.
// A list whose column captions change is told so with Changed(Prop::Caption).
//
// The helper object is the platform's, but these two members work on the toolkit's
// forms, so they are built with the toolkit (the ui library), one layer up.
#include <cstdlib>
#include <functional>

#include "platform/HelperLib.h"
#include "platform/ui/Controls.h"

namespace kvo {
namespace {

std::vector<std::pair<std::string, std::string>> SectionOfFile(const std::string& path, const std::string& section) {
  const auto bytes = plat::ReadFileBytes(path);
  if (!bytes) return {};
  return IniSectionEntries(plat::AnsiToUtf8(*bytes), section);
}

// "name(i)" -> name and i; anything else -> the key and -1.
std::pair<std::string, int> SplitIndex(const std::string& key) {
  const std::size_t open = key.rfind('(');
  if (open == std::string::npos || open == 0 || key.back() != ')' || open + 2 >= key.size()) return {key, -1};
  const std::string digits = key.substr(open + 1, key.size() - open - 2);
  if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return {key, -1};
  return {key.substr(0, open), std::atoi(digits.c_str())};
}

}  // namespace

void UtilityHelper::LoadFormTexts(ui::Form& form, const std::string& tipsPath) {
  for (const auto& [key, value] : SectionOfFile(tipsPath, form.Name)) {
    const std::size_t dot = key.find('.');
    if (dot != std::string::npos) {
      const auto [member, column] = SplitIndex(key.substr(dot + 1));
      if (!EqualsNoCase(member, "Column") || column < 1) continue;
      auto* list = dynamic_cast<ui::ListView*>(form.FindControl(key.substr(0, dot), -1));
      if (!list || column > static_cast<int>(list->Columns.size())) continue;
      list->Columns[column - 1].Caption = value;
      list->Changed(ui::Prop::Caption);
      continue;
    }
    const auto [name, index] = SplitIndex(key);
    if (auto* c = form.FindControl(name, index)) {
      c->SetCaption(value);
    } else if (index < 0 && EqualsNoCase(name, "Caption")) {
      form.Caption = value;
      form.Changed(ui::Prop::Caption);
    }
  }
}

void UtilityHelper::LoadMenuTexts(ui::Form& form, const std::string& menusPath) {
  const auto entries = SectionOfFile(menusPath, form.Name);
  if (entries.empty()) return;
  std::function<void(ui::Menu&)> apply = [&](ui::Menu& m) {
    for (const auto& [key, value] : entries)
      if (EqualsNoCase(m.Name, key)) m.Caption = value;
    for (auto& item : m.Items)
      if (item) apply(*item);
  };
  for (ui::Menu* m : form.Menus)
    if (m) apply(*m);
}

}  // namespace kvo
