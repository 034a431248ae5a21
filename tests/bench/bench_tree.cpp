#include "tests/bench/BenchTree.h"

#include <sys/stat.h>

#include <fstream>

#include "platform/posix/PosixEnv.h"

namespace kvo::bench {

std::string BenchTreeFileName(int k) {
  static const char* const ext[] = {".tmp", ".log", ".txt", ".dat", ".chk", ".htm", ".gif", ".js", ".css", ".bin"};
  return "file" + std::to_string(k) + ext[k];
}

void MakeBenchTree(const std::string& top) {
  const std::string host = plat::posix::HostPath(top);
  ::mkdir(host.c_str(), 0777);
  auto files = [&](const std::string& dir) {
    for (int k = 0; k < 10; ++k) std::ofstream(dir + "/" + BenchTreeFileName(k)) << "data";
  };
  for (int a = 0; a < 100; ++a) {
    const std::string da = host + "/Folder" + std::to_string(a);
    ::mkdir(da.c_str(), 0777);
    files(da);
    for (int b = 0; b < 199; ++b) {
      const std::string db = da + "/Sub" + std::to_string(b);
      ::mkdir(db.c_str(), 0777);
      files(db);
    }
  }
}

}  // namespace kvo::bench
