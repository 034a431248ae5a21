// Small pieces shared by the Options dialog's and the type editor's files.
#pragma once

#include <string>
#include <utility>

#include "core/mdlPubSelf.h"
#include "platform/GoOn.h"
#include "platform/Platform.h"
#include "platform/ui/Controls.h"

namespace kvo::options {

// Runs one step of the dialogs under the go-on policy: whatever it throws ends that
// step only (and is recorded), and the dialog goes on with the next.
template <class F>
void Try(F&& step) noexcept {
  plat::GoOnRegardless("Options dialog", std::forward<F>(step));
}

// A header click: the clicked column becomes the sort column and the order flips.
inline void SortByColumn(ui::ListView& list, int column) {
  Try([&] {
    list.SetSortKey(column - 1);
    list.SetSortDescending(!list.SortDescending());
    list.SetSorted(true);
  });
}

// Sections of the settings file that the dialog writes.
inline constexpr const char* kOneClickSection = "One-click Clean/Repair";
inline constexpr const char* kDuplicateSection = "Duplicate Files";
inline constexpr const char* kCleaningSection = "Cleaning Method";
inline constexpr const char* kOtherSection = "Other Options";

// The colour that marks a default junk type's row: the system's grey text.
inline constexpr std::uint32_t kGreyText = 0x80000011u;

// Message box styles of the dialogs.
inline constexpr int kInfo = ui::kMsgInformation;
inline constexpr int kPlain = ui::kMsgOk;  // no icon

inline std::string TipsFile() { return plat::ProgramFolder() + "\\tips.dll"; }
inline std::string MenusFile() { return plat::ProgramFolder() + "\\menus.dll"; }

inline std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

inline std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// One write of the settings file; a write that cannot be made is skipped.
inline void WriteSetting(const char* section, const char* key, const std::string& value) {
  Try([&] {
    if (SystemHelper* sh = Mod().oSystemHelper.get()) sh->WriteIniValue(kSettingsFile, section, key, value);
  });
}

}  // namespace kvo::options
