// Shared by the fuzz targets: one input cut into fields at NUL bytes (seeds are
// readable text with "\0" between the parts), and a stop that reports a broken
// property as a crash, so libFuzzer keeps the input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kvo::fuzz {

class Fields {
 public:
  Fields(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
  // The next field (up to the next NUL); the last one takes the rest.
  std::string Next() {
    const std::size_t nul = rest_.find('\0');
    std::string out(rest_.substr(0, nul));
    rest_ = nul == std::string_view::npos ? std::string_view() : rest_.substr(nul + 1);
    return out;
  }
  std::string Rest() {
    std::string out(rest_);
    rest_ = {};
    return out;
  }

 private:
  std::string_view rest_;
};

[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}
#define KVO_FUZZ_CHECK(cond) \
  do {                       \
    if (!(cond)) ::kvo::fuzz::Broken(#cond); \
  } while (0)

}  // namespace kvo::fuzz
