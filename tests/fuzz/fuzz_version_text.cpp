// The published version text from the web server: any bytes are refused or read as
// numbers joined by dots, and the part-by-part order is a consistent one.
#include "core/VersionCheck.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kvo::fuzz::Fields in(data, size);
  const auto a = kvo::ParseVersion(in.Next());
  const auto b = kvo::ParseVersion(in.Next());
  for (const auto* v : {&a, &b}) {
    if (!*v) continue;
    KVO_FUZZ_CHECK(!(*v)->empty());
    for (const std::string& part : **v)
      KVO_FUZZ_CHECK(!part.empty() && part.find_first_not_of("0123456789") == std::string::npos &&
                     (part == "0" || part[0] != '0'));
    KVO_FUZZ_CHECK(kvo::CompareVersions(**v, **v) == 0);
  }
  if (a && b) KVO_FUZZ_CHECK(kvo::CompareVersions(*a, *b) == -kvo::CompareVersions(*b, *a));
  return 0;
}
