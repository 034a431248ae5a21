// Runs every benchmark, or those named on the command line ("registry", ...);
// each prints its figures as "name: value" lines.
#include <cstring>

void BenchResultList();
void BenchPlatform();
void BenchToolkit();
void BenchScanners();
void BenchSystem();
void BenchClean();
void BenchRegistry();
void BenchAdvanced();

int main(int argc, char** argv) {
  const struct {
    const char* name;
    void (*run)();
  } benches[] = {{"resultlist", BenchResultList}, {"platform", BenchPlatform}, {"toolkit", BenchToolkit},
                 {"scanners", BenchScanners},     {"system", BenchSystem},     {"clean", BenchClean},
                 {"registry", BenchRegistry},     {"advanced", BenchAdvanced}};
  for (const auto& b : benches) {
    bool wanted = argc < 2;
    for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], b.name) == 0;
    if (wanted) b.run();
  }
  return 0;
}
