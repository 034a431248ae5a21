#include "advanced/PatternIndex.h"

#include <algorithm>

namespace kvo {

namespace {

// A piece matched by its ending alone: "*" and then only literal characters, and
// none of the endings (".*", ".") the matcher treats specially.
bool IsEnding(const std::string& piece) {
  if (piece.size() < 2 || piece[0] != '*') return false;
  if (piece.find_first_of("*?", 1) != std::string::npos) return false;
  return piece.back() != '.' && !(piece.size() >= 2 && piece.compare(piece.size() - 2, 2, ".*") == 0);
}

std::string RestOf(const std::string& patternList, std::vector<std::string>& endings) {
  std::string rest;
  std::size_t start = 0;
  while (start <= patternList.size()) {
    std::size_t semi = patternList.find(';', start);
    if (semi == std::string::npos) semi = patternList.size();
    const std::string piece = patternList.substr(start, semi - start);
    start = semi + 1;
    if (piece.empty()) continue;
    if (IsEnding(piece)) {
      endings.push_back(FoldCase(piece.substr(1)));
    } else {
      rest += (rest.empty() ? "" : ";") + piece;
    }
  }
  return rest;
}

}  // namespace

PatternIndex::PatternIndex(const std::string& patternList) : rest_("") {
  std::vector<std::string> endings;
  const std::string rest = RestOf(patternList, endings);
  rest_ = WildcardList(rest);
  hasRest_ = !rest.empty();
  for (std::string& e : endings) {
    if (std::find(lengths_.begin(), lengths_.end(), e.size()) == lengths_.end()) lengths_.push_back(e.size());
    endings_.insert(std::move(e));
  }
}

bool PatternIndex::Matches(const std::string& name) const {
  if (!endings_.empty()) {
    const std::string folded = FoldCase(name);
    for (std::size_t len : lengths_)
      if (folded.size() >= len && endings_.count(folded.substr(folded.size() - len))) return true;
  }
  return hasRest_ && rest_.Matches(name);
}

}  // namespace kvo
