// Folder walks (depth first, iterative) that append one checked file row (tag "F") per file taken.
// Each walk tests the cancel flag on entry to every folder, never descends into a
// junction or symbolic link, and lets the message loop run once per folder.
#pragma once

#include <cstdint>
#include <string>

namespace kvo {

// Every file.
void ScanFolderFiles(const std::string& folder, const std::string& type);
// Every file whose name is not `excluded` (compared without regard to case).
void ScanFolderFilesExcept(const std::string& folder, const std::string& type, const std::string& excluded);
// Every "*.lnk" whose stored target is known and absent.
void ScanInvalidShortcuts(const std::string& folder, const std::string& type);
// Every file matching the ";"-joined wildcard list ("*.*" when empty).
void ScanFolderPattern(const std::string& folder, const std::string& type, const std::string& patterns);
// Every file matching the list and last accessed at least `days` calendar days ago
// (every matching file when days <= 0).
void ScanFolderForOldFiles(const std::string& folder, const std::string& type, const std::string& patterns,
                           std::int16_t days);

}  // namespace kvo
