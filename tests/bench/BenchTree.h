// The generated tree the walk benchmarks share: 100 folders of 199 subfolders each
// (20,000 folders), the same 10 small files in every one (200,000 files).
#pragma once

#include <string>

namespace kvo::bench {

void MakeBenchTree(const std::string& top);
// The name of file k (0 to 9) of every folder.
std::string BenchTreeFileName(int k);

}  // namespace kvo::bench
