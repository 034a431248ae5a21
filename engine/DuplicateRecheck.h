// The duplicate groups the result list shows, as they stood when they were formed, so
// that the clean can check a group again right before it deletes one of its files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Platform.h"

namespace kvo {

// What a file was when its group was formed.
struct FormedFile {
  std::uint64_t size = 0;
  plat::FileTime modified = 0;
  std::optional<plat::FileId> id;
};

// Forgets every group: a scan that starts shows none of an earlier one.
void ForgetDuplicateGroups();
// Registers a group: the file kept (shown unchecked) with what it was when the group
// was formed, and the paths of the files shown as its duplicates.
// Each path as the row's Location and Name join to it.
void AddDuplicateGroup(const std::string& keptPath, const FormedFile& kept, std::vector<std::string> duplicates);

// One clean's checks of the file rows, right before each file goes. The identities
// it compares come from one listing per folder, not from opening every file.
class DuplicateRecheck {
 public:
  enum class Verdict {
    Clean,    // the file may go
    Leave,    // the row stays and is not counted
    Handled,  // an earlier row of this clean dealt with the file: nothing more is done
  };
  // A "Duplicate File" row goes only while its group's kept file is there, is another
  // file, and has the size and time the group was formed on. No row deletes a kept
  // file, and no file is acted on twice.
  Verdict Check(const std::string& rowType, const std::string& path);
  // After a row's action: the file is not acted on again in this clean.
  void Acted(const std::string& path);

 private:
  std::optional<plat::FileId> IdentityOf(const std::string& path);
  std::unordered_map<std::string, std::unordered_map<std::string, plat::FileId>> listed_;  // folded folder -> name -> id
  std::unordered_set<std::string> acted_;  // folded paths
};

}  // namespace kvo
