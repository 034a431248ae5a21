// The reading of a stored day count as a signed 16-bit whole number.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/WholeNumber.h"

namespace kvo {
namespace {

TEST(WholeNumber16, ReadsTheFormsOfTheConversionAndNothingOutsideItsRange) {
  constexpr std::optional<int> no = std::nullopt;
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      // Plain, signed, blanks and tabs around.
      {"30", 30}, {" 30 ", 30}, {"\t30\t", 30}, {"+30", 30}, {"-30", -30}, {"0030", 30}, {"-0", 0},
      // Thousands separators between digits only.
      {"1,000", 1000}, {"32,767", 32767}, {"1,0,0", 100}, {",100", no}, {"100,", no}, {"1,,000", no},
      {"1,000.5", 1000},
      // Fractions, rounded half to even.
      {"29.5", 30}, {"30.5", 30}, {"30.51", 31}, {"0.5", 0}, {"1.5", 2}, {"-2.5", -2}, {".6", 1}, {"7.", 7},
      {"0.05", 0}, {"32767.4999999999999999999999", 32767}, {"32767.5", no}, {"-32768.5", -32768},
      {"-32768.500001", no},
      // Exponents.
      {"1e2", 100}, {"1E2", 100}, {"2.5e+1", 25}, {"3e0", 3}, {"1e-1", 0}, {"15e-1", 2}, {"1e5", no},
      {"0e99999999999", 0}, {"1e-99999999999", 0}, {"3.2767e4", 32767}, {"1e", no}, {"e2", no}, {"1e+", no},
      // Hexadecimal and octal.
      {"&H1E", 30}, {"&h1e", 30}, {"&O17", 15}, {" &H7FFF ", 32767}, {"&H8000", no}, {"&HFFFF", no},
      {"&H", no}, {"&O8", no}, {"&HG", no}, {"-&H1E", no}, {"&17", no},
      // The ends of the range.
      {"32767", 32767}, {"32768", no}, {"-32768", -32768}, {"-32769", no}, {"40000", no},
      {"99999999999999999999999999999", no},
      // Not numbers.
      {"", no}, {"   ", no}, {"abc", no}, {"3O", no}, {"- 3", no}, {"+", no}, {".", no}, {"3 0", no},
      {"1.2.3", no}, {"0x1E", no}, {"30d", no},
  };
  for (const Case& c : cases) {
    const auto got = WholeNumber16(c.text);
    EXPECT_EQ(got ? std::optional<int>(*got) : std::nullopt, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace kvo
