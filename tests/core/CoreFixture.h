// A fresh portable machine per test, with the module state and the windows reset.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mdlPubSelf.h"
#include "platform/Platform.h"
#include "platform/posix/PosixEnv.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo::coretest {

inline const std::string kData = kDataFolder;
inline const std::string kDupe = kData + "\\DupeFiles";

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::posix::ResetEnvironment();
    Mod() = mdlPubSelf{};
  }
  void TearDown() override {
    OptionsForm().Unload();
    TypeForm().Unload();
    AboutForm().Unload();
    DestroyMainForm();
    Mod() = mdlPubSelf{};
  }

  // The program's start as the entry point runs it.
  static frmPubMain& Start() {
    frmPubMain& f = CreateMainForm();
    f.Load();
    return f;
  }

  static bool Write(const std::string& path, const std::string& bytes) { return plat::WriteFileBytes(path, bytes); }
  static std::string Read(const std::string& path) { return plat::ReadFileBytes(path).value_or("<missing>"); }
  static bool IsDir(const std::string& path) {
    auto st = plat::Stat(path);
    return st && st->IsDir();
  }
  static bool IsFile(const std::string& path) {
    auto st = plat::Stat(path);
    return st && !st->IsDir();
  }
  // Hidden, system, read-only bits of an entry; 0xFF when it is absent.
  static unsigned Hsr(const std::string& path) {
    auto st = plat::Stat(path);
    return st ? (st->attributes & 7u) : 0xFFu;
  }
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    if (auto l = plat::ListDir(folder))
      for (const auto& e : *l) out.push_back(e.name + (e.IsDir() ? "\\" : ""));
    return out;
  }
};

}  // namespace kvo::coretest
