// The generated tree the walk benchmarks share: 100 folders of 199 subfolders each
// (20,000 folders), the same 10 small files in every one (200,000 files).
#pragma once

#include <functional>
#include <string>

namespace kvo::bench {

void MakeBenchTree(const std::string& top);
// Every folder of the tree below top (in the folder separator `sep` given), parents first.
void ForEachBenchFolder(const std::string& top, char sep, const std::function<void(const std::string&)>& visit);
// The name of file k (0 to 9) of every folder.
std::string BenchTreeFileName(int k);

}  // namespace kvo::bench
