// Stored day counts: any text read as a 16-bit whole number gives a value whose own
// decimal text reads back the same, and blanks around a text change nothing.
#include <string>

#include "engine/WholeNumber.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto v = kvo::WholeNumber16(text);
  KVO_FUZZ_CHECK(kvo::WholeNumber16(" " + text + "\t") == v);
  if (v) {
    const std::string shown = std::to_string(*v);
    KVO_FUZZ_CHECK(kvo::WholeNumber16(shown) == v);
    KVO_FUZZ_CHECK(kvo::WholeNumber16(shown + ".0e0") == v);
  }
  return 0;
}
