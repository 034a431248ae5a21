// The junk-type files: any default and user file load without loss. Every line is a
// type entry marked with its file, and the packed lists hold every line's pattern,
// in order, each list begun only once the one before it passed the packing bound.
#include <algorithm>

#include "advanced/JunkTypes.h"
#include "advanced/TextLines.h"
#include "core/mdlPubSelf.h"
#include "platform/posix/PosixEnv.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvo::plat::posix::ResetEnvironment();
  kvo::plat::IgnoreResult(kvo::plat::CreateDir("C:\\ORVEDataPath"));
  kvo::plat::IgnoreResult(kvo::plat::CreateDir("C:\\ORVEDataPath\\KVO"));
  return 0;
}

namespace {
// The second TAB field of a line with blanks off both ends; false without a TAB.
bool PatternOf(const std::string& line, std::string& pattern) {
  const std::size_t b = line.find_first_not_of(' ');
  const std::string t = b == std::string::npos ? "" : line.substr(b, line.find_last_not_of(' ') - b + 1);
  const std::size_t tab = t.find('\t');
  if (tab == std::string::npos) return false;
  pattern = t.substr(tab + 1, t.find('\t', tab + 1) - tab - 1);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kvo::fuzz::Fields in(data, size);
  const std::string def = in.Next(), user = in.Rest();
  if (!kvo::plat::WriteFileBytes(kvo::kDefaultJunkFile, def)) return 0;
  if (!kvo::plat::WriteFileBytes(kvo::kUserJunkFile, user)) return 0;
  kvo::LoadJunkTypes();
  const kvo::mdlPubSelf& m = kvo::Mod();

  // A default file of 20 bytes or more is never written.
  if (def.size() >= static_cast<std::size_t>(kvo::kJunkFileLeastBytes))
    KVO_FUZZ_CHECK(kvo::plat::ReadFileBytes(kvo::kDefaultJunkFile) == def);
  std::vector<std::string> lines = kvo::ReadTextLines(kvo::kDefaultJunkFile);
  const std::size_t defLines = lines.size();
  for (std::string& l : kvo::ReadTextLines(kvo::kUserJunkFile)) lines.push_back(std::move(l));
  KVO_FUZZ_CHECK(m.sJunkTypes.size() == std::max<std::size_t>(1, lines.size()));

  std::string patterns;
  bool any = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& e = m.sJunkTypes[i];
    KVO_FUZZ_CHECK(e.size() >= 2 && e.compare(e.size() - 2, 2, i < defLines ? "|D" : "|U") == 0);
    KVO_FUZZ_CHECK(e.find('\t') == std::string::npos);
    std::string p;
    if (PatternOf(lines[i], p)) {
      patterns += (any ? ";" : "") + p;
      any = true;
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < m.sJunkPatterns.size(); ++i) {
    joined += (i ? ";" : "") + m.sJunkPatterns[i];
    if (i + 1 < m.sJunkPatterns.size()) KVO_FUZZ_CHECK(m.sJunkPatterns[i].size() + 1 > kvo::kJunkPatternPack);
  }
  KVO_FUZZ_CHECK(joined == patterns);
  return 0;
}
