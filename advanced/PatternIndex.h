// A ";"-joined wildcard list read once for matching many names, as WildcardList
// matches them, with the common "*<literal>" pieces ("*.tmp", "*errorlog.txt")
// looked up by their ending instead of matched one by one.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/HelperLib.h"

namespace kvo {

class PatternIndex {
 public:
  explicit PatternIndex(const std::string& patternList);
  bool Matches(const std::string& name) const;

 private:
  std::vector<std::size_t> lengths_;         // of the endings, each once
  std::unordered_set<std::string> endings_;  // folded literals after the "*"
  WildcardList rest_;
  bool hasRest_ = false;
};

}  // namespace kvo
