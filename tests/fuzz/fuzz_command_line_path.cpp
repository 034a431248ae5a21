// Paths taken from command lines: any text and any set of existing files give a
// result without quotes that is never longer than the text, the same each time, and
// a value that names an existing file as a whole is taken whole. Inputs run to 32,767
// characters and beyond (tests/fuzz/command_line_path.flags) under a time-out of two
// seconds, which a reading whose cost grew faster than the value's length would miss;
// the existence tests of one reading stay within their fixed budget.
#include <set>

#include "engine/CommandLinePath.h"
#include "engine/ScanFunction.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kvo::fuzz::Fields in(data, size);
  const std::string value = in.Next();
  // The other fields name the files that exist.
  std::set<std::string> files;
  for (std::string f = in.Next(); !f.empty(); f = in.Next()) files.insert(f);
  int tests = 0;
  const kvo::FileExistsTest exists = [&](const std::string& p) { return ++tests, files.count(p) > 0; };

  const std::string r = kvo::GetPathFromCommandLine(value, exists);
  KVO_FUZZ_CHECK(tests <= 64);
  KVO_FUZZ_CHECK(r.size() <= value.size());
  KVO_FUZZ_CHECK(r.find('"') == std::string::npos);
  KVO_FUZZ_CHECK(kvo::GetPathFromCommandLine(value, exists) == r);
  std::string whole = kvo::TrimBlanks(value);
  std::erase(whole, '"');
  if (!whole.empty() && files.count(whole)) KVO_FUZZ_CHECK(r == whole);
  // Nothing existing, or everything: the rules alone.
  (void)kvo::GetPathFromCommandLine(value, [](const std::string&) { return false; });
  const std::string any = kvo::GetPathFromCommandLine(value, [](const std::string&) { return true; });
  KVO_FUZZ_CHECK(any.find('"') == std::string::npos);
  return 0;
}
