// Duplicate files: candidates collected by the Advanced scan into bucket files (one
// per file name), compared into group files after the walk, and loaded from the
// group files into result rows, also by the loader timer while the comparison runs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace kvo {

inline constexpr const char* kScannedArea = "C:\\ORVEDataPath\\KVO\\DupeFiles\\scanned";
inline constexpr const char* kComparedArea = "C:\\ORVEDataPath\\KVO\\DupeFiles\\compared";
inline constexpr int kLoaderIntervalMs = 4996;
// The head row of a group (the file to keep) is drawn in this colour (BGR).
inline constexpr std::uint32_t kDuplicateHeadColour = 0xB56D38u;

// "A" to "Z" for a name beginning with that letter in either case, else "other".
std::string BucketFolderOf(const std::string& fileName);
std::string BucketFileOf(const std::string& fileName);

// Records one candidate of a folder's listing (its full path) for its name's bucket,
// with the size and time the listing gave. Lines are held and written in batches;
// FlushDuplicateCandidates writes what is held.
void RecordDuplicateCandidate(const std::string& folderWithSlash, const plat::DirEntry& file);
void FlushDuplicateCandidates();

// Empties the buckets, the group files and the values recorded by an earlier scan
// (cancelled or not): a scan compares only the candidates it recorded itself.
void StartDuplicateCandidates();

// Compares every bucket into group files and deletes the buckets; loads the groups.
void CompareDuplicateFiles();
// Turns every group file into rows (the first file of a group that can still be
// opened unchecked and coloured, the others checked) and deletes it; then writes
// the status line. A call made while a load runs does nothing.
void LoadDuplicateResults();

}  // namespace kvo
