// Reads the target path out of a shell-link (.lnk) file's bytes.
//
// Layout: a 76-byte header (size 0x4C, the link class id, flags), then as the
// flags say: the target's item-id list, the link info (local base path and
// common path suffix, ANSI and optionally Unicode; or a network share), the
// string data (name, relative path, working folder, arguments, icon), and extra
// data blocks, among them the environment-variable block whose target holds
// "%VAR%" references.
//
// The target is taken, in this order, from: the environment-variable block (when
// the flags say the link uses it and every variable expands), the link info,
// then the item-id list (a drive item followed by file-system items, each with
// its long Unicode name from its 0xBEEF0004 extension block). Installer
// ("advertised") links and links whose target is a shell object rather than a
// file give nullopt: there is nothing we could test.
//
// Every read is bounds-checked; a truncated or inconsistent file gives nullopt.
#include <array>
#include <cstring>
#include <string_view>

#include "platform/HelperLib.h"
#include "platform/HelperText.h"

namespace kvo {
namespace {

constexpr std::uint32_t kHasIdList = 0x1, kHasLinkInfo = 0x2, kHasName = 0x4, kHasRelativePath = 0x8,
                        kHasWorkingDir = 0x10, kHasArguments = 0x20, kHasIconLocation = 0x40, kIsUnicode = 0x80,
                        kForceNoLinkInfo = 0x100, kHasExpString = 0x200, kHasDarwinId = 0x1000;
constexpr std::uint32_t kEnvironmentBlock = 0xA0000001u;
constexpr std::uint32_t kBeef0004 = 0xBEEF0004u;

constexpr std::array<unsigned char, 16> kLinkClsid = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// The "computer" root of the shell namespace: the items below it are drives.
constexpr std::array<unsigned char, 16> kComputerClsid = {0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10,
                                                          0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};

class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool Has(std::size_t off, std::size_t n) const { return off <= b_.size() && n <= b_.size() - off; }
  std::optional<std::uint32_t> U16(std::size_t off) const {
    if (!Has(off, 2)) return std::nullopt;
    return Byte(off) | (Byte(off + 1) << 8);
  }
  std::optional<std::uint32_t> U32(std::size_t off) const {
    if (!Has(off, 4)) return std::nullopt;
    return Byte(off) | (Byte(off + 1) << 8) | (Byte(off + 2) << 16) | (std::uint32_t(Byte(off + 3)) << 24);
  }
  // A NUL-terminated 8-bit string at off, within limit bytes; nullopt without a NUL.
  std::optional<std::string> Ansi(std::size_t off, std::size_t limit) const {
    if (!Has(off, 0)) return std::nullopt;
    const std::size_t end = std::min(b_.size(), off + std::min(limit, b_.size()));
    for (std::size_t i = off; i < end; ++i)
      if (b_[i] == '\0') return plat::AnsiToUtf8(std::string(b_.substr(off, i - off)));
    return std::nullopt;
  }
  // A NUL-terminated UTF-16LE string at off, within limit bytes.
  std::optional<std::string> Wide(std::size_t off, std::size_t limit) const {
    if (!Has(off, 0)) return std::nullopt;
    const std::size_t end = std::min(b_.size(), off + std::min(limit, b_.size()));
    for (std::size_t i = off; i + 1 < end; i += 2)
      if (b_[i] == '\0' && b_[i + 1] == '\0') return text::Utf16LeToUtf8(b_.substr(off, i - off), false);
    return std::nullopt;
  }
  std::string_view View(std::size_t off, std::size_t n) const { return Has(off, n) ? b_.substr(off, n) : ""; }
  std::size_t Size() const { return b_.size(); }

 private:
  std::uint32_t Byte(std::size_t i) const { return static_cast<unsigned char>(b_[i]); }
  std::string_view b_;
};

bool SameBytes(std::string_view v, const std::array<unsigned char, 16>& id) {
  return v.size() == 16 && std::memcmp(v.data(), id.data(), 16) == 0;
}

// The name of a file-system item: the long Unicode name of its 0xBEEF0004
// extension when there is one, else its short name.
std::optional<std::string> FileItemName(const Reader& item) {
  const auto type = item.View(2, 1);
  if (type.empty()) return std::nullopt;
  const bool wideShort = (static_cast<unsigned char>(type[0]) & 0x04) != 0;
  constexpr std::size_t kShortName = 14;  // size, type, pad, file size, DOS time, attributes
  std::optional<std::string> shortName;
  std::size_t after = kShortName;
  if (wideShort) {
    shortName = item.Wide(kShortName, item.Size());
    if (shortName) after = kShortName + text::Utf8ToUtf16Le(*shortName).size() + 2;
  } else {
    shortName = item.Ansi(kShortName, item.Size());
    if (shortName) after = kShortName + plat::Utf8ToAnsi(*shortName).size() + 1;
  }
  // Extension blocks start at an even offset after the short name. The item's
  // last two bytes give the offset of the first one; use that when it is sane.
  std::size_t ext = (after + 1) & ~std::size_t(1);
  if (const auto lastOff = item.U16(item.Size() - 2); lastOff && *lastOff >= kShortName && *lastOff + 8 <= item.Size())
    if (item.U32(*lastOff + 4) == kBeef0004) ext = *lastOff;
  const auto extSize = item.U16(ext), version = item.U16(ext + 2), signature = item.U32(ext + 4);
  // Some writers (Wine's shell among them) store the same block with version and
  // signature left zero; its Unicode name sits where version 3 keeps it.
  const bool unsigned0 = signature && version && *signature == 0 && *version == 0 && extSize && *extSize >= 22;
  if (extSize && version && signature && (*signature == kBeef0004 || unsigned0) && *extSize >= 8 &&
      item.Has(ext, *extSize)) {
    std::size_t nameOff = 0;
    if (unsigned0) {
      nameOff = 20;
    } else if (*version >= 9) {
      nameOff = 46;
    } else if (*version == 8) {
      nameOff = 42;
    } else if (*version == 7) {
      nameOff = 38;
    } else if (*version >= 3) {
      nameOff = 20;
    }
    if (nameOff != 0 && nameOff < *extSize) {
      const Reader block(item.View(ext, *extSize));
      if (auto longName = block.Wide(nameOff, *extSize - nameOff); longName && !longName->empty()) return longName;
    }
  }
  if (shortName && !shortName->empty()) return shortName;
  return std::nullopt;
}

// Path from the item-id list: computer root, drive, then folders and the file.
std::optional<std::string> PathFromIdList(const Reader& r, std::size_t begin, std::size_t end) {
  std::string path;
  bool haveDrive = false;
  std::size_t pos = begin;
  while (pos + 2 <= end) {
    const auto size = r.U16(pos);
    if (!size) return std::nullopt;
    if (*size == 0) break;
    if (*size < 3 || pos + *size > end) return std::nullopt;
    const Reader item(r.View(pos, *size));
    const unsigned type = static_cast<unsigned char>(item.View(2, 1)[0]);
    if (!haveDrive) {
      if (type == 0x1F) {
        // Only the computer root leads to drives; another root is a shell object.
        if (!SameBytes(item.View(4, 16), kComputerClsid)) return std::nullopt;
      } else if ((type & 0x70) == 0x20) {
        auto drive = item.Ansi(3, *size - 3);
        if (!drive || drive->size() < 2 || (*drive)[1] != ':') return std::nullopt;
        path = drive->substr(0, 2) + "\\";
        haveDrive = true;
      } else {
        return std::nullopt;
      }
    } else {
      if ((type & 0x70) != 0x30) return std::nullopt;  // not a file-system item
      auto name = FileItemName(item);
      if (!name) return std::nullopt;
      path = text::JoinPath(path, *name);
    }
    pos += *size;
  }
  if (!haveDrive) return std::nullopt;
  return path;
}

// Path from the link info: local base path + common path suffix, or the network
// share + suffix.
std::optional<std::string> PathFromLinkInfo(const Reader& r, std::size_t at) {
  const auto size = r.U32(at), headerSize = r.U32(at + 4), flags = r.U32(at + 8);
  if (!size || !headerSize || !flags || *size < 0x1C || !r.Has(at, *size) || *headerSize > *size) return std::nullopt;
  const Reader info(r.View(at, *size));
  const auto localOff = info.U32(16), netOff = info.U32(20), suffixOff = info.U32(24);
  std::optional<std::uint32_t> localOffW, suffixOffW;
  if (*headerSize >= 0x24) {
    localOffW = info.U32(28);
    suffixOffW = info.U32(32);
  }
  std::optional<std::string> suffix;
  if (suffixOffW && *suffixOffW) suffix = info.Wide(*suffixOffW, *size);
  if (!suffix && suffixOff && *suffixOff) suffix = info.Ansi(*suffixOff, *size);
  if (*flags & 0x1) {
    std::optional<std::string> base;
    if (localOffW && *localOffW) base = info.Wide(*localOffW, *size);
    if (!base && localOff && *localOff) base = info.Ansi(*localOff, *size);
    if (base && !base->empty()) return text::JoinPath(*base, suffix.value_or(""));
  }
  if ((*flags & 0x2) && netOff && *netOff) {
    const std::size_t n = *netOff;
    const auto netSize = info.U32(n), netNameOff = info.U32(n + 8);
    if (netSize && netNameOff && info.Has(n, *netSize)) {
      const Reader net(info.View(n, *netSize));
      std::optional<std::string> share;
      if (*netNameOff > 0x14) {
        if (const auto wideOff = net.U32(0x14); wideOff && *wideOff) share = net.Wide(*wideOff, *netSize);
      }
      if (!share) share = net.Ansi(*netNameOff, *netSize);
      if (share && !share->empty()) return text::JoinPath(*share, suffix.value_or(""));
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ShortcutTarget(const std::string& bytes) {
  const Reader r(bytes);
  if (!r.Has(0, 0x4C) || r.U32(0) != 0x4Cu || !SameBytes(r.View(4, 16), kLinkClsid)) return std::nullopt;
  const std::uint32_t flags = *r.U32(20);
  if (flags & kHasDarwinId) return std::nullopt;
  std::size_t pos = 0x4C;

  std::optional<std::string> fromIdList, fromLinkInfo, fromEnvironment;
  if (flags & kHasIdList) {
    const auto listSize = r.U16(pos);
    if (!listSize || !r.Has(pos + 2, *listSize)) return std::nullopt;
    fromIdList = PathFromIdList(r, pos + 2, pos + 2 + *listSize);
    pos += 2 + *listSize;
  }
  if (flags & kHasLinkInfo) {
    const auto infoSize = r.U32(pos);
    if (!infoSize || *infoSize < 4 || !r.Has(pos, *infoSize)) return std::nullopt;
    if (!(flags & kForceNoLinkInfo)) fromLinkInfo = PathFromLinkInfo(r, pos);
    pos += *infoSize;
  }
  // String data: walked over to reach the extra data.
  const std::size_t charSize = (flags & kIsUnicode) ? 2 : 1;
  for (std::uint32_t bit : {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation}) {
    if (!(flags & bit)) continue;
    const auto count = r.U16(pos);
    if (!count || !r.Has(pos + 2, *count * charSize)) return std::nullopt;
    pos += 2 + *count * charSize;
  }
  // Extra data blocks, up to the terminal block (size below 4). A damaged block
  // list only ends the search; what was found before it stands.
  while (true) {
    const auto blockSize = r.U32(pos);
    if (!blockSize || *blockSize < 8 || !r.Has(pos, *blockSize)) break;
    if (r.U32(pos + 4) == kEnvironmentBlock && (flags & kHasExpString) && *blockSize >= 0x314) {
      const Reader block(r.View(pos, *blockSize));
      auto target = block.Wide(268, 520);
      if (!target || target->empty()) target = block.Ansi(8, 260);
      if (target && !target->empty()) fromEnvironment = ExpandEnvironment(*target);
    }
    pos += *blockSize;
  }

  // An 8-bit link info (the only kind some writers store) turns every character
  // outside the code page into "?", which no real path holds: then the item-id
  // list, whose names are Unicode, is the better source.
  if (fromLinkInfo && fromLinkInfo->find('?') != std::string::npos && fromIdList && !fromIdList->empty())
    fromLinkInfo.reset();
  for (auto* candidate : {&fromEnvironment, &fromLinkInfo, &fromIdList})
    if (*candidate && !(*candidate)->empty()) return *candidate;
  return std::nullopt;
}

}  // namespace kvo
