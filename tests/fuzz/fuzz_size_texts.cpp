// Size texts and action tags: any text read as a size gives texts again, any double
// formats, and a tag's parts survive the row (tag text round trip).
#include <cmath>
#include <cstring>

#include "engine/ResultRow.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kvo::fuzz::Fields in(data, size);
  const std::string sizeText = in.Next();
  if (const auto v = kvo::ParseSizeText(sizeText)) {
    const std::string shown = kvo::SizeText(*v);
    (void)kvo::SortKeyText(*v);
    (void)kvo::PercentText(*v);
    (void)kvo::RoundHalfEven(*v);
    // What SizeText writes reads back as a number.
    KVO_FUZZ_CHECK(kvo::ParseSizeText(shown).has_value());
  }
  if (size >= 8) {
    double d;
    std::memcpy(&d, data, sizeof d);  // every bit pattern: NaN, infinities, denormals
    (void)kvo::SizeText(d);
    (void)kvo::SortKeyText(d);
    (void)kvo::PercentText(d);
    (void)kvo::RoundHalfEven(d);
    std::uint64_t bytes;
    std::memcpy(&bytes, data, sizeof bytes);
    KVO_FUZZ_CHECK(kvo::ParseSizeText(kvo::SizeTextOfBytes(bytes)).has_value());
    (void)kvo::SortKeyOfBytes(bytes);
  }
  kvo::ActionTag tag;
  tag.kind = in.Next();
  tag.data = in.Next();
  for (int i = 0; i < 4; ++i) {
    kvo::RegTarget t{in.Next(), in.Next(), in.Next()};
    if (t.hive.empty() && t.key.empty() && t.value.empty()) break;
    tag.targets.push_back(t);
  }
  (void)tag.Notation();
  kvo::ui::ListItem item;
  tag.StoreIn(item);
  const kvo::ActionTag back = kvo::ActionTag::From(item);
  KVO_FUZZ_CHECK(back.kind == tag.kind && back.data == tag.data && back.targets.size() == tag.targets.size());
  for (std::size_t i = 0; i < tag.targets.size(); ++i) {
    KVO_FUZZ_CHECK(back.targets[i].hive == tag.targets[i].hive && back.targets[i].key == tag.targets[i].key &&
                   back.targets[i].value == tag.targets[i].value);
  }
  // A row holding only the tag text: never more than its bare kind comes back.
  kvo::ui::ListItem textOnly;
  textOnly.Tag = item.Tag;
  (void)kvo::ActionTag::From(textOnly);
  return 0;
}
