// Paths of the Advanced page's walks: joining listed names onto their folder.
#pragma once

#include <string>

namespace kvo {

// folder + "\" + name; the folder may end in "\" (a drive root does).
std::string ChildPath(const std::string& folder, const std::string& name);
// The folder path with one final "\".
std::string WithFinalSlash(const std::string& folder);
// Without a final "\", except at a drive root ("C:\").
std::string WithoutFinalSlash(const std::string& folder);
// The part after the last "\" and the part before it ("C:\a.txt": "a.txt", "C:\").
std::string NameOfPath(const std::string& path);
std::string FolderOfPath(const std::string& path);

}  // namespace kvo
