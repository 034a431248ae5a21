// The portable platform's own costs, so scan benchmarks can tell them apart:
// filling one large folder, listing it, case-blind lookups, .reg load and save.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/posix/PosixEnv.h"

namespace {
double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

void BenchPlatform() {
  namespace plat = kvo::plat;
  namespace px = kvo::plat::posix;
  constexpr int kFiles = 5000;
  constexpr int kKeys = 20000;
  px::ResetEnvironment();
  plat::IgnoreResult(plat::CreateDir("C:\\Big"));

  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kFiles; ++i) plat::IgnoreResult(plat::WriteFileBytes("C:\\Big\\file" + std::to_string(i) + ".tmp", "x"));
  std::printf("platform write %d files in one folder: %.1f ms\n", kFiles, MsSince(t0));

  t0 = std::chrono::steady_clock::now();
  const auto list = plat::ListDir("C:\\Big");
  std::printf("platform list %zu entries: %.1f ms\n", list ? list->size() : 0, MsSince(t0));

  t0 = std::chrono::steady_clock::now();
  int found = 0;
  for (int i = 0; i < kFiles; ++i) found += plat::Stat("C:\\BIG\\FILE" + std::to_string(i) + ".TMP").has_value();
  std::printf("platform stat %d names in another case: %.1f ms\n", found, MsSince(t0));

  std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n";
  for (int i = 0; i < kKeys; ++i) {
    reg += "[HKEY_CLASSES_ROOT\\.ext" + std::to_string(i) + "]\r\n@=\"file" + std::to_string(i) + "\"\r\n\r\n";
  }
  t0 = std::chrono::steady_clock::now();
  px::LoadRegText(reg);
  std::printf("platform load %d keys of .reg text: %.1f ms\n", kKeys, MsSince(t0));
  t0 = std::chrono::steady_clock::now();
  const std::string saved = px::SaveRegText();
  std::printf("platform save %zu bytes of .reg text: %.1f ms\n", saved.size(), MsSince(t0));
}
