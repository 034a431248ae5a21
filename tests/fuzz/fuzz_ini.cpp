// The section/key/value reader and writer: any text, section, key and value; what a
// write stores reads back (line breaks dropped), and a refused name leaves the text.
#include "platform/HelperLib.h"
#include "platform/HelperText.h"
#include "tests/fuzz/FuzzInput.h"

namespace {
bool Storable(const std::string& section, const std::string& key) {
  const std::string_view s = kvo::text::TrimBlanksAndTabs(section), k = kvo::text::TrimBlanksAndTabs(key);
  if (s.empty() || k.empty()) return false;
  if (s.find_first_of("\r\n]") != std::string_view::npos) return false;
  return k.find_first_of("\r\n=") == std::string_view::npos && k.front() != '[';
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kvo::fuzz::Fields in(data, size);
  const std::string section = in.Next(), key = in.Next(), value = in.Next(), text = in.Rest();
  (void)kvo::IniRead(text, section, key);
  (void)kvo::IniSectionEntries(text, section);
  const std::string written = kvo::IniWrite(text, section, key, value);
  if (!Storable(section, key)) {
    KVO_FUZZ_CHECK(written == text);
    return 0;
  }
  std::string expected;
  for (const char c : value)
    if (c != '\r' && c != '\n') expected += c;
  KVO_FUZZ_CHECK(kvo::IniRead(written, section, key) == expected);
  // Writing the same again changes nothing more.
  KVO_FUZZ_CHECK(kvo::IniWrite(written, section, key, value) == written);
  return 0;
}
