// Pattern matching of the Advanced page's folder exclusions: "*" any run of
// characters, "?" one character, "#" one digit, "[abc]" / "[a-z]" one character of
// the list, "[!abc]" one character not in it. Case-sensitive: callers fold first.
// A "[" without its "]" matches nothing.
#pragma once

#include <string>

namespace kvo {

bool LikeMatch(const std::string& text, const std::string& pattern);

}  // namespace kvo
