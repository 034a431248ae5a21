#include "tests/bench/BenchTree.h"

#include <sys/stat.h>

#include <fstream>

#include "platform/posix/PosixEnv.h"

namespace kvo::bench {

std::string BenchTreeFileName(int k) {
  static const char* const ext[] = {".tmp", ".log", ".txt", ".dat", ".chk", ".htm", ".gif", ".js", ".css", ".bin"};
  return "file" + std::to_string(k) + ext[k];
}

void ForEachBenchFolder(const std::string& top, char sep, const std::function<void(const std::string&)>& visit) {
  for (int a = 0; a < 100; ++a) {
    const std::string da = top + sep + "Folder" + std::to_string(a);
    visit(da);
    for (int b = 0; b < 199; ++b) visit(da + sep + "Sub" + std::to_string(b));
  }
}

void MakeBenchTree(const std::string& top) {
  const std::string host = plat::posix::HostPath(top);
  ::mkdir(host.c_str(), 0777);
  ForEachBenchFolder(host, '/', [](const std::string& dir) {
    ::mkdir(dir.c_str(), 0777);
    for (int k = 0; k < 10; ++k) std::ofstream(dir + "/" + BenchTreeFileName(k)) << "data";
  });
}

}  // namespace kvo::bench
