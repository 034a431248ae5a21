// The file that a command line or a registry value names, so that the registry
// checks can ask whether it still exists.
#pragma once

#include <functional>
#include <string>

namespace kvo {

// The path of the program or library that `value` names (quotes, switches, "%1"
// placeholders, "@" resource references and trailing arguments removed), or ""
// when no path can be taken from it. Existence is asked of the shared file system
// object: a value that names an existing file as a whole is taken as it is, and
// words after the last "\" or text after a marker are dropped only while what is
// left names no existing file, so folder and file names holding blanks or " - "
// stay whole. A quoted part that names no file and holds a whole command is read
// again inside its quotes, a partly quoted path without its quotes, and a file of any
// extension keeps its name before a "," or a blank. The reading makes at most a
// small fixed number of existence tests and cuts, so it costs time linear in the
// value's length whatever the value holds; a value that would need more names
// nothing (""). Environment references are not expanded here.
std::string GetPathFromCommandLine(std::string value);

// The same rules with the existence test given (tests and fuzzing).
using FileExistsTest = std::function<bool(const std::string& path)>;
std::string GetPathFromCommandLine(const std::string& value, const FileExistsTest& fileExists);

}  // namespace kvo
