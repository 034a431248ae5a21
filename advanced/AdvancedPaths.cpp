#include "advanced/AdvancedPaths.h"

namespace kvo {

std::string ChildPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

std::string WithFinalSlash(const std::string& folder) {
  if (!folder.empty() && folder.back() == '\\') return folder;
  return folder + "\\";
}

std::string WithoutFinalSlash(const std::string& folder) {
  std::string p = folder;
  while (p.size() > 1 && p.back() == '\\' && !(p.size() == 3 && p[1] == ':')) p.pop_back();
  if (p.size() == 2 && p[1] == ':') p += "\\";
  return p;
}

std::string NameOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  if (slash == std::string::npos) return {};
  return WithoutFinalSlash(path.substr(0, slash + 1));
}

}  // namespace kvo
