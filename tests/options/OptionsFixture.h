// A fresh portable machine with the program's texts installed and its settings
// written, and the Options dialog opened on a page.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "advanced/JunkTypes.h"
#include "core/mdlPubSelf.h"
#include "options/frmPubOptions.h"
#include "options/frmPubType.h"
#include "platform/Platform.h"
#include "platform/posix/PosixEnv.h"

namespace kvo::optionstest {

inline std::string SourceFile(const std::string& relative) {
  std::string here = __FILE__;  // .../tests/options/OptionsFixture.h
  here.resize(here.rfind("tests/options/"));
  std::ifstream in(here + relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::posix::ResetEnvironment();
    Mod() = mdlPubSelf{};
    Mod().CreateSharedObjects();
    plat::IgnoreResult(plat::WriteFileBytes(plat::ProgramFolder() + "\\tips.dll", SourceFile("res/tips.dll")));
    plat::IgnoreResult(plat::WriteFileBytes(plat::ProgramFolder() + "\\menus.dll", SourceFile("res/menus.dll")));
    CreateDataFolders();
    WriteDefaultSettings();
    LoadSettings();
    LoadJunkTypes();
    ui::Headless::msgBoxLog.clear();
    ui::Headless::inputBoxLog.clear();
    ui::Headless::msgBoxAnswer = nullptr;
    ui::Headless::inputBoxAnswer = nullptr;
  }
  void TearDown() override {
    TypeForm().Unload();
    OptionsForm().Unload();
    OptionsForm().lastAccessedCaptionChanged = nullptr;
    ui::Headless::msgBoxAnswer = nullptr;
    ui::Headless::inputBoxAnswer = nullptr;
    Mod() = mdlPubSelf{};
  }

  // Opens the dialog as the main window does (the settings as they are now).
  frmPubOptions& Open(int page = 1) {
    frmPubOptions& d = OptionsForm();
    d.Unload();
    d.iStartPage = static_cast<std::int16_t>(page);
    d.ShowModal();
    return d;
  }

  static std::string Setting(const char* section, const char* key) {
    return SystemHelper().ReadIniValue(kSettingsFile, section, key);
  }
  static std::string Read(const std::string& path) { return plat::ReadFileBytes(path).value_or("<missing>"); }
  static std::string Msg(std::size_t i) {
    const auto& log = ui::Headless::msgBoxLog;
    return i < log.size() ? log[i] : "<none>";
  }
  // Answers the input boxes in turn; "" once the list is used up (Cancel).
  static void Answers(std::vector<std::string> answers) {
    auto shared = std::make_shared<std::vector<std::string>>(std::move(answers));
    auto next = std::make_shared<std::size_t>(0);
    ui::Headless::inputBoxAnswer = [shared, next](const std::string&) {
      return *next < shared->size() ? (*shared)[(*next)++] : std::string();
    };
  }
  static int RowOfPattern(const ui::ListView& list, const std::string& pattern) {
    for (int i = 1; i <= list.Count(); ++i)
      if (!list.Row(i).SubItems.empty() && list.Row(i).SubItems[0] == pattern) return i;
    return 0;
  }
};

}  // namespace kvo::optionstest
