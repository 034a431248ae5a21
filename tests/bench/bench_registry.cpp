// The two longest Registry walks against a bare enumeration of the same keys and
// values, over 100,000 generated keys, and the reading of the longest hostile values
// a program could write. Each figure is the best of a few rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "core/mdlPubSelf.h"
#include "engine/ScanFunction.h"
#include "engine/ScanRegistry.h"
#include "platform/HelperLib.h"
#include "platform/HelperText.h"
#include "platform/posix/PosixEnv.h"
#include "shell/frmPubMain.h"

namespace {

using namespace kvo;

constexpr int kKeys = 100000;

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

plat::RegValue Text(const std::string& name, const std::string& data) {
  plat::RegValue v;
  v.name = name;
  v.type = plat::kRegSz;
  v.data = text::Utf8ToUtf16Le(data);
  v.data.append(2, '\0');
  return v;
}

std::string Guid(const char* kind, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "{%08X-%s-4000-8000-%012d}", i, kind, i);
  return buf;
}

// The server of class i: 100,000 distinct paths in 400 folders.
std::string ServerPath(int i) { return "C:\\Libs\\d" + std::to_string(i % 400) + "\\lib" + std::to_string(i) + ".dll"; }

// 100,000 classes, each with a server of its own, of which 1 in 100 is gone, and
// 100,000 interfaces over 5,000 registered type libraries plus 50 that are not.
void Generate() {
  const std::string host = plat::posix::HostPath("C:\\Libs");
  ::mkdir(host.c_str(), 0777);
  for (int d = 0; d < 400; ++d) ::mkdir((host + "/d" + std::to_string(d)).c_str(), 0777);
  for (int i = 0; i < kKeys; ++i) {
    if (i % 100 != 99)
      std::ofstream(host + "/d" + std::to_string(i % 400) + "/lib" + std::to_string(i) + ".dll") << "x";
    plat::IgnoreResult(plat::RegWriteValue(plat::Hive::ClassesRoot, "CLSID\\" + Guid("C1A5", i) + "\\InprocServer32",
                        Text("", ServerPath(i))));
  }
  for (int l = 0; l < 5000; ++l) plat::IgnoreResult(plat::RegCreateKey(plat::Hive::ClassesRoot, "TypeLib\\" + Guid("7E1B", l) + "\\1.0"));
  for (int i = 0; i < kKeys; ++i) {
    const int lib = i % 2000 == 0 ? 5000 + i / 2000 : i % 5000;
    const std::string key = "Interface\\" + Guid("1F0C", i);
    plat::IgnoreResult(plat::RegWriteValue(plat::Hive::ClassesRoot, key, Text("", "IThing" + std::to_string(i))));
    plat::IgnoreResult(plat::RegWriteValue(plat::Hive::ClassesRoot, key + "\\TypeLib", Text("", Guid("7E1B", lib))));
    plat::IgnoreResult(plat::RegWriteValue(plat::Hive::ClassesRoot, key + "\\TypeLib", Text("Version", "1.0")));
  }
}

// What any walk of the classes must do: list the keys, read each server value and
// (unless only the registry's part is wanted) look its file up once.
std::size_t WalkClasses(bool lookUp) {
  std::size_t sum = 0;
  const std::pair<plat::Hive, const char*> places[] = {{plat::Hive::ClassesRoot, "CLSID"},
                                                       {plat::Hive::LocalMachine, "Software\\Classes\\CLSID"},
                                                       {plat::Hive::CurrentUser, "Software\\Classes\\CLSID"}};
  for (const auto& [hive, key] : places) {
    for (const std::string& c : plat::RegEnumKeys(hive, key).value_or(std::vector<std::string>{})) {
      if (auto v = plat::RegReadValue(hive, std::string(key) + "\\" + c + "\\InprocServer32", "")) {
        const std::string path = RegistryHelper::DataAsText(*v);
        sum += path.size() + (lookUp && plat::StatUnnamed(path) ? 1 : 0);
      }
    }
  }
  return sum;
}

std::size_t BareClasses() { return WalkClasses(true); }
std::size_t RegistryOnlyClasses() { return WalkClasses(false); }

std::size_t BareTypeLibraries() {
  std::size_t sum = plat::RegEnumKeys(plat::Hive::ClassesRoot, "TypeLib").value_or(std::vector<std::string>{}).size();
  for (const std::string& f : plat::RegEnumKeys(plat::Hive::ClassesRoot, "Interface").value_or(std::vector<std::string>{})) {
    if (auto v = plat::RegReadValue(plat::Hive::ClassesRoot, "Interface\\" + f + "\\TypeLib", ""))
      sum += RegistryHelper::DataAsText(*v).size();
  }
  return sum;
}

// Values of the longest length a registry function reads (32,767 characters), made
// to cost a reading the most: runs of quote-switch pairs, of blanks, of words, of
// quotes. Each is read as an autostart entry is, through the run's existence tests.
void BenchHostileValues() {
  auto repeat = [](const std::string& head, const std::string& piece) {
    std::string s = head;
    while (s.size() + piece.size() <= 32767) s += piece;
    return s;
  };
  const struct {
    const char* name;
    std::string value;
  } values[] = {{"pairs", repeat("C:\\a", "\" -")},
                {"blanks", repeat("C:\\a\\b", " ").substr(0, 32766) + "x"},
                {"words", repeat("C:\\a\\b", " w")},
                {"quotes", repeat("C:\\a", "\"")}};
  for (const auto& v : values) {
    double best = 1e300;
    bool missing = false;
    for (int round = 0; round < 5; ++round) {
      RegistryPaths paths;
      const auto t0 = std::chrono::steady_clock::now();
      missing = paths.ProgramOf(v.value).missing;
      best = std::min(best, MsSince(t0));
    }
    std::printf("registry_hostile_%s_chars: %zu\n", v.name, v.value.size());
    std::printf("registry_hostile_%s_ms: %.3f\n", v.name, best);
    std::printf("registry_hostile_%s_reported: %d\n", v.name, missing ? 1 : 0);
  }
  std::fflush(stdout);
}

}  // namespace

void BenchRegistry() {
  plat::posix::ResetEnvironment();
  DestroyMainForm();
  frmPubMain& f = CreateMainForm();
  f.sbtCancel.SetVisible(false);
  mdlPubSelf& m = Mod();
  m.CreateSharedObjects();
  m.bCancel = false;
  Generate();

  struct Figure {
    const char* name;
    const char* id;
    std::size_t (*bare)();
    double bareMs = 1e300, scanMs = 1e300;
    int rows = 0;
  } figures[] = {{"registry_classes", "ActiveX and Class Issues", BareClasses},
                 {"registry_type_libraries", "Type Libraries Issues", BareTypeLibraries}};
  std::size_t sink = 0;
  for (Figure& fig : figures) sink += fig.bare();  // warms the caches for both alike
  // Rounds of both, each figure the best of its rounds.
  for (int round = 0; round < 5; ++round) {
    for (Figure& fig : figures) {
      auto t0 = std::chrono::steady_clock::now();
      sink += fig.bare();
      fig.bareMs = std::min(fig.bareMs, MsSince(t0));
      f.lsvResult.Clear();
      t0 = std::chrono::steady_clock::now();
      ScanFunction(fig.id);
      fig.scanMs = std::min(fig.scanMs, MsSince(t0));
      fig.rows = f.lsvResult.Count();
    }
  }
  f.lsvResult.Clear();
  for (const Figure& fig : figures) {
    std::printf("%s_keys: %d\n", fig.name, kKeys);
    std::printf("%s_bare_ms: %.1f\n", fig.name, fig.bareMs);
    std::printf("%s_scan_ms: %.1f\n", fig.name, fig.scanMs);
    std::printf("%s_rows: %d\n", fig.name, fig.rows);
    std::printf("%s_ratio: %.2f\n", fig.name, fig.scanMs / fig.bareMs);
  }
  // The registry's part alone, for comparison: the bare walk above adds one lookup per server.
  double registryOnly = 1e300;
  for (int round = 0; round < 5; ++round) {
    const auto t0 = std::chrono::steady_clock::now();
    sink += RegistryOnlyClasses();
    registryOnly = std::min(registryOnly, MsSince(t0));
  }
  std::printf("registry_classes_registry_only_ms: %.1f\n", registryOnly);
  std::printf("registry_bare_checksum: %zu\n", sink % 10);
  std::fflush(stdout);
  DestroyMainForm();
  BenchHostileValues();
}
