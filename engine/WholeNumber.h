// Reading a setting's text as a signed 16-bit whole number, the way the stored day
// counts are read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kvo {

// Accepts, with blanks or tabs around it:
//   - a decimal number: an optional sign, digits with "," between them as thousands
//     separators ("1,000"), an optional "." with a fraction, an optional exponent
//     ("1e2", "2.5E+1"); the value is rounded half to even ("29.5" -> 30, "30.5" -> 30);
//   - "&H" and hexadecimal digits, or "&O" and octal digits ("&H1E" -> 30), taken as
//     an unsigned value.
// nullopt when the text is none of these or the value lies outside -32,768..32,767.
// Exact for any length of digits and exponent (no floating point).
std::optional<std::int16_t> WholeNumber16(std::string_view text);

}  // namespace kvo
