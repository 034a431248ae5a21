// Environment references in texts read from the registry and from shell links.
#include "platform/HelperLib.h"

namespace kvo {

std::optional<std::string> ExpandEnvironment(const std::string& s) {
  std::string out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t a = s.find('%', pos);
    if (a == std::string::npos) break;
    const std::size_t b = s.find('%', a + 1);
    if (b == std::string::npos) break;
    out.append(s, pos, a - pos);
    const std::string name = s.substr(a + 1, b - a - 1);
    const std::string value = name.empty() ? std::string() : plat::GetEnv(name);
    if (value.empty()) return std::nullopt;
    out += value;
    pos = b + 1;
  }
  out.append(s, pos, std::string::npos);
  return out;
}

}  // namespace kvo
