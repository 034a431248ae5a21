#include "advanced/TextLines.h"

#include "platform/Platform.h"

namespace kvo {

std::vector<std::string> SplitTextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t e = bytes.find_first_of("\r\n", pos);
    if (e == std::string::npos) {
      lines.push_back(bytes.substr(pos));
      break;
    }
    lines.push_back(bytes.substr(pos, e - pos));
    pos = e + ((bytes[e] == '\r' && e + 1 < bytes.size() && bytes[e + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::vector<std::string> ReadTextLines(const std::string& file) {
  const auto bytes = plat::ReadFileBytes(file);
  if (!bytes) return {};
  std::vector<std::string> lines = SplitTextLines(*bytes);
  for (std::string& l : lines) l = plat::AnsiToUtf8(l);
  return lines;
}

}  // namespace kvo
