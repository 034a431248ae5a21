// The lines of an 8-bit text file (system code page), as UTF-8. Lines end in
// CR LF, LF or CR; the empty piece after a final line end is no line.
#pragma once

#include <string>
#include <vector>

namespace kvo {

// Empty when the file is missing or cannot be read.
std::vector<std::string> ReadTextLines(const std::string& file);
// The same split over bytes already read (no code-page conversion).
std::vector<std::string> SplitTextLines(const std::string& bytes);

}  // namespace kvo
