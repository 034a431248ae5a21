// File identity on the host: device and inode, as Windows gives volume and index.
#include <sys/stat.h>

#include "platform/Platform.h"
#include "platform/posix/PosixEnv.h"

namespace kvo::plat {

std::optional<FileId> FileIdentity(const std::string& path) {
  if (!Stat(path)) return std::nullopt;  // absent, or inside a folder that may not be read
  const std::string host = posix::HostPath(path);
  struct stat st {};
  if (host.empty() || ::lstat(host.c_str(), &st) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace kvo::plat
