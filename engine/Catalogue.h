// The clean/repair functions: identity, category, caption, position, one-click default.
#pragma once

#include <string>
#include <vector>

namespace kvo {

enum class FunctionCategory { Privacy, System, Registry, Advanced };

struct CleanFunction {
  FunctionCategory category;
  std::string group;     // "ie"/"we" for Privacy, "" otherwise
  int position;          // 1-based within group or list
  std::string id;        // FunctionId ("ietif", "Empty Recycle Bin"); Advanced: its caption
  std::string caption;   // Advanced row 4 holds the template "Last Accessed %s Days Before"
  bool oneClickDefault;
  bool listAll;          // rows added unchecked
};

const std::vector<CleanFunction>& Catalogue();
std::vector<const CleanFunction*> FunctionsOf(FunctionCategory category);
const CleanFunction* FindFunction(const std::string& id);  // exact, case-sensitive
// "|ietif|iec|...|" of the default one-click functions, in catalogue order.
std::string DefaultOneClickList();
// The Advanced row 4 caption for a day count text.
std::string LastAccessedCaption(const std::string& days);
// The caption a function list shows for f (row 4 of the Advanced list built from days).
std::string ListCaption(const CleanFunction& f, const std::string& days);

}  // namespace kvo
