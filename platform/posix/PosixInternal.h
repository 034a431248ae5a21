// State shared by the pieces of the portable platform. Private to platform/posix.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Platform.h"

namespace kvo::plat::posix::detail {

// ---------------------------------------------------------------- text
std::u16string Utf8ToUtf16(const std::string& s);
std::string Utf16ToUtf8(const std::u16string& s);
// Upper-cases letters the way Windows compares names (ASCII, Latin, Greek, Cyrillic).
std::string FoldName(const std::string& s);
bool SameName(const std::string& a, const std::string& b);
bool IsValidUtf8(const std::string& s);
// UTF-16LE bytes with the terminating NUL, as the registry stores strings.
std::string ToRegString(const std::string& utf8);
std::string Cp1252ToUtf8(const std::string& s);
std::string Utf8ToCp1252(const std::string& s);

struct FoldLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return FoldName(a) < FoldName(b);
  }
};

// ---------------------------------------------------------------- registry
struct RegKeyNode {
  std::string name;
  std::vector<std::unique_ptr<RegKeyNode>> children;   // creation order
  std::unordered_map<std::string, RegKeyNode*> index;  // folded name -> child
  std::vector<RegValue> values;                        // creation order
  std::unordered_map<std::string, std::size_t> valueIndex;

  RegKeyNode* Child(const std::string& n) const;
  RegKeyNode* AddChild(const std::string& n);
  bool RemoveChild(const std::string& n);
  const RegValue* Value(const std::string& n) const;
  void SetValue(const RegValue& v);
  bool RemoveValue(const std::string& n);
};

// ---------------------------------------------------------------- everything
struct Drive {
  std::string host;
  DriveType type = DriveType::Fixed;
  bool ready = true;
  std::string volume;
  bool accessTimesKept = true;
};

struct Recycled {
  std::string windowsPath;
  std::string hostPath;  // inside the recycle area
  std::int64_t bytes = 0;
};

// Attributes POSIX cannot hold, per host path.
struct SideAttrs {
  bool hasAttrs = false;
  std::uint32_t attrs = 0;  // hidden, system, archive; read-only for folders
  FileTime created = 0;     // 0: take the host's birth time
};

struct State {
  std::string root;
  std::map<char, Drive> drives;
  std::map<std::string, std::string, FoldLess> env;
  std::map<int, std::string> special;
  std::string programFolder;
  std::vector<std::string> log;
  std::map<std::uintptr_t, std::string> windows;
  std::uintptr_t nextWindow = 0x10010;
  std::map<std::string, std::uint32_t, FoldLess> eventLogs;
  std::string browseAnswer;
  std::map<std::string, std::pair<int, std::string>> http;
  bool anotherInstance = false;
  bool systemFolderRedirected = true;
  FileTime now = 0;
  std::map<std::string, SideAttrs> side;
  std::vector<Recycled> recycled;
  std::uint64_t recycleSerial = 0;
  bool recycleAnswerFixed = false;
  std::optional<RecycleInfo> recycleAnswer;
  std::vector<std::string> rebootDeletes;
  std::map<Hive, RegKeyNode> hives;
  std::vector<std::string> deniedHosts;  // folders whose listing is refused
  // Keys (hive, folded parts) below which nothing may be changed or deleted.
  std::vector<std::pair<Hive, std::vector<std::string>>> lockedKeys;
};

State& S();
std::recursive_mutex& Mu();
using Lock = std::lock_guard<std::recursive_mutex>;

void Log(const std::string& line);
// Drops every cached folder listing (the drive map or the root changed).
void ForgetAllDirCaches();
// Removes a host tree without following links. True when gone.
bool RemoveHostTree(const std::string& host);

}  // namespace kvo::plat::posix::detail
