// Shell-link files built byte by byte, parsed, and judged against the file system.
#include <gtest/gtest.h>

#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"

namespace kvo {
namespace {

using namespace std::string_literals;

std::string U16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string U32(unsigned v) { return U16(v & 0xFFFF) + U16(v >> 16); }
// UTF-8 (up to three-byte sequences) to UTF-16LE.
std::string Wide(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    unsigned cp = b;
    if (b >= 0xE0) {
      cp = ((b & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      i += 3;
    } else if (b >= 0xC0) {
      cp = ((b & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      i += 2;
    } else {
      ++i;
    }
    out += U16(cp);
  }
  return out;
}
std::string WideZ(const std::string& utf8) { return Wide(utf8) + "\0\0"s; }
std::string Padded(std::string s, std::size_t n) { s.resize(n, '\0'); return s; }

const std::string kLinkClsid = "\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"s;
const std::string kComputerClsid = "\xE0\x4F\xD0\x20\xEA\x3A\x69\x10\xA2\xD8\x08\x00\x2B\x30\x30\x9D"s;
const std::string kControlPanelClsid = "\x20\x20\xEC\x21\xEA\x3A\x69\x10\xA2\xDD\x08\x00\x2B\x30\x30\x9D"s;

enum : unsigned {
  kIdList = 0x1, kLinkInfo = 0x2, kRelPath = 0x8, kWorkDir = 0x10, kUnicode = 0x80, kExpString = 0x200,
  kDarwin = 0x1000,
};

// A small builder of the parts of a link file.
struct Link {
  unsigned flags = kUnicode;
  std::string idList, linkInfo, strings, extra;

  std::string Bytes() const {
    std::string b = U32(0x4C) + kLinkClsid + U32(flags) + U32(0x20) + std::string(24, '\0') + U32(0) + U32(0) +
                    U32(1) + U16(0) + std::string(10, '\0');
    if (flags & kIdList) b += U16(static_cast<unsigned>(idList.size())) + idList;
    if (flags & kLinkInfo) b += linkInfo;
    b += strings + extra + U32(0);
    return b;
  }
};

std::string Item(const std::string& body) { return U16(static_cast<unsigned>(body.size() + 2)) + body; }
std::string ComputerItem() { return Item("\x1F\x50"s + kComputerClsid); }
std::string DriveItem(const std::string& root) { return Item("\x2F"s + Padded(root, 22)); }
// A file-system item (0x31 folder, 0x32 file) with its long name in a version-9 extension.
std::string FsItem(unsigned type, const std::string& shortName, const std::string& longName) {
  std::string body = std::string(1, char(type)) + "\0"s + U32(0) + U32(0) + U16(0x10) + shortName + "\0"s;
  if ((body.size() + 2) % 2) body += "\0"s;
  const std::size_t extOffset = body.size() + 2;
  std::string ext = U16(0) + U16(9) + U32(0xBEEF0004) + U32(0) + U32(0) + U16(0x2E) + U16(0) +
                    std::string(8, '\0') + std::string(8, '\0') + U16(0) + U32(0) + U32(0) + WideZ(longName) +
                    U16(static_cast<unsigned>(extOffset));
  ext.replace(0, 2, U16(static_cast<unsigned>(ext.size())));
  return Item(body + ext);
}
// The same item as Wine's shell writes it: the extension carries no version or
// signature, and the long name follows 16 bytes of times.
std::string UnsignedFsItem(unsigned type, const std::string& shortName, const std::string& longName) {
  std::string body = std::string(1, char(type)) + "\0"s + U32(0) + U32(0) + U16(0x10) + shortName + "\0"s;
  if ((body.size() + 2) % 2) body += "\0"s;
  const std::size_t extOffset = body.size() + 2;
  std::string ext = U16(0) + U16(0) + U32(0) + U32(0x12345678) + U32(0x12345678) + U32(0) + WideZ(longName) +
                    U16(static_cast<unsigned>(extOffset));
  ext.replace(0, 2, U16(static_cast<unsigned>(ext.size())));
  return Item(body + ext);
}
std::string EndOfList() { return U16(0); }

// Link info with an ANSI local base path (and the Unicode one when given).
std::string LinkInfo(const std::string& base, const std::string& wideBase = "") {
  const unsigned header = wideBase.empty() ? 0x1C : 0x24;
  const std::string volume = U32(0x11) + U32(3) + U32(0x1234) + U32(0x10) + "\0"s;
  const unsigned volumeOff = header, baseOff = volumeOff + unsigned(volume.size());
  const unsigned suffixOff = baseOff + unsigned(base.size()) + 1;
  const unsigned wideOff = suffixOff + 1;
  std::string tail = volume + base + "\0"s + "\0"s;
  if (!wideBase.empty()) tail += WideZ(wideBase) + WideZ("");
  std::string head = U32(header) + U32(0x1) + U32(volumeOff) + U32(baseOff) + U32(0) + U32(suffixOff);
  if (!wideBase.empty()) head += U32(wideOff) + U32(wideOff + unsigned(WideZ(wideBase).size()));
  const std::string body = head + tail;
  return U32(unsigned(body.size()) + 4) + body;
}

std::string NetworkLinkInfo(const std::string& share, const std::string& suffix) {
  const std::string net = U32(0x14 + unsigned(share.size()) + 1) + U32(0) + U32(0x14) + U32(0) + U32(0) + share + "\0"s;
  const unsigned netOff = 0x1C, suffixOff = netOff + unsigned(net.size());
  const std::string body = U32(0x1C) + U32(0x2) + U32(0) + U32(0) + U32(netOff) + U32(suffixOff) + net + suffix + "\0"s;
  return U32(unsigned(body.size()) + 4) + body;
}

std::string StringData(const std::string& ascii) { return U16(unsigned(ascii.size())) + Wide(ascii); }

std::string EnvironmentBlock(const std::string& target) {
  return U32(0x314) + U32(0xA0000001) + Padded(target, 260) + Padded(Wide(target), 520);
}

TEST(ShortcutParse, Targets) {
  Link local;
  local.flags |= kLinkInfo | kWorkDir;
  local.linkInfo = LinkInfo("C:\\Program Files\\App\\app.exe");
  local.strings = StringData("C:\\Program Files\\App");

  Link unicode = local;
  unicode.linkInfo = LinkInfo("C:\\PROGRA~1\\APP.EXE", "C:\\Program Files\\App\\app.exe");

  Link idOnly;
  idOnly.flags |= kIdList;
  idOnly.idList = ComputerItem() + DriveItem("D:\\") + FsItem(0x31, "DOCUME~1", "Documents and Settings") +
                  FsItem(0x32, "LONGFI~1.TXT", "Long file name.txt") + EndOfList();

  Link both = idOnly;  // the link info wins over the item list
  both.flags |= kLinkInfo | kRelPath;
  both.linkInfo = LinkInfo("C:\\real.txt");
  both.strings = StringData("..\\real.txt");

  Link unsignedItems;
  unsignedItems.flags |= kIdList;
  unsignedItems.idList = ComputerItem() + DriveItem("C:\\") + UnsignedFsItem(0x31, "PRFUNG~1", "Pr\xC3\xBC" "fung \xE6\x97\xA5") +
                         UnsignedFsItem(0x32, "DOC~1.TXT", "doc.txt") + EndOfList();

  Link lossyLinkInfo = unsignedItems;  // 8-bit link info that lost characters: the items win
  lossyLinkInfo.flags |= kLinkInfo;
  lossyLinkInfo.linkInfo = LinkInfo("C:\\Pr?fung ??\\doc.txt");

  Link environment = local;
  environment.flags |= kExpString;
  environment.extra = EnvironmentBlock("%KVOTESTROOT%\\tool.exe");

  Link unknownVariable = local;  // a variable we cannot expand: fall back to the link info
  unknownVariable.flags |= kExpString;
  unknownVariable.extra = EnvironmentBlock("%KVO_NOT_SET%\\tool.exe");

  Link network;
  network.flags |= kLinkInfo;
  network.linkInfo = NetworkLinkInfo("\\\\server\\share", "dir\\file.doc");

  Link shellObject;  // a Control Panel item: no file behind it
  shellObject.flags |= kIdList;
  shellObject.idList = Item("\x1F\x50"s + kControlPanelClsid) + EndOfList();

  Link advertised = local;
  advertised.flags |= kDarwin;

  plat::posix::ResetEnvironment();
  plat::posix::SetEnv("KVOTESTROOT", "C:\\Tools");
  struct {
    const char* what;
    std::string bytes;
    std::optional<std::string> expected;
  } cases[] = {
      {"local path", local.Bytes(), "C:\\Program Files\\App\\app.exe"},
      {"unicode local path", unicode.Bytes(), "C:\\Program Files\\App\\app.exe"},
      {"item list only", idOnly.Bytes(), "D:\\Documents and Settings\\Long file name.txt"},
      {"link info and item list", both.Bytes(), "C:\\real.txt"},
      {"items without signature", unsignedItems.Bytes(), "C:\\Pr\xC3\xBC" "fung \xE6\x97\xA5\\doc.txt"},
      {"link info that lost characters", lossyLinkInfo.Bytes(), "C:\\Pr\xC3\xBC" "fung \xE6\x97\xA5\\doc.txt"},
      {"environment block", environment.Bytes(), "C:\\Tools\\tool.exe"},
      {"unknown variable", unknownVariable.Bytes(), "C:\\Program Files\\App\\app.exe"},
      {"network", network.Bytes(), "\\\\server\\share\\dir\\file.doc"},
      {"shell object", shellObject.Bytes(), std::nullopt},
      {"advertised", advertised.Bytes(), std::nullopt},
      {"empty", "", std::nullopt},
      {"header only", local.Bytes().substr(0, 0x4C), std::nullopt},
      {"truncated link info", local.Bytes().substr(0, 0x4C + 20), std::nullopt},
      {"truncated item list", idOnly.Bytes().substr(0, 0x4C + 40), std::nullopt},
      {"not a link", std::string(200, 'x'), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortcutTarget(c.bytes), c.expected) << c.what;
  }
  // Any prefix of a valid link parses without crashing.
  const std::string full = both.Bytes();
  for (std::size_t n = 0; n < full.size(); ++n) (void)ShortcutTarget(full.substr(0, n));
}

class ShortcutExists : public ::testing::Test {
 protected:
  void SetUp() override { plat::posix::ResetEnvironment(); }
  static void WriteLink(const std::string& path, const std::string& target) {
    Link l;
    l.flags |= kLinkInfo;
    l.linkInfo = LinkInfo(target);
    ASSERT_TRUE(plat::WriteFileBytes(path, l.Bytes()));
  }
  UtilityHelper util;
};

TEST_F(ShortcutExists, JudgesOnlyWhatItCanKnow) {
  ASSERT_TRUE(plat::CreateDir("C:\\App"));
  ASSERT_TRUE(plat::WriteFileBytes("C:\\App\\app.exe", "MZ"));
  WriteLink("C:\\present.lnk", "C:\\App\\app.exe");
  WriteLink("C:\\folder.lnk", "C:\\App");
  WriteLink("C:\\missing.lnk", "C:\\App\\gone.exe");
  WriteLink("C:\\nodrive.lnk", "Q:\\gone.exe");  // a drive that is not there: cannot judge
  ASSERT_TRUE(plat::WriteFileBytes("C:\\garbage.lnk", "not a link at all"));
  Link net;
  net.flags |= kLinkInfo;
  net.linkInfo = NetworkLinkInfo("\\\\server\\share", "gone.doc");
  ASSERT_TRUE(plat::WriteFileBytes("C:\\network.lnk", net.Bytes()));

  EXPECT_TRUE(util.ShortcutTargetExists("C:\\present.lnk"));
  EXPECT_TRUE(util.ShortcutTargetExists("C:\\folder.lnk"));
  EXPECT_FALSE(util.ShortcutTargetExists("C:\\missing.lnk"));
  EXPECT_TRUE(util.ShortcutTargetExists("C:\\nodrive.lnk"));
  EXPECT_TRUE(util.ShortcutTargetExists("C:\\garbage.lnk"));
  EXPECT_TRUE(util.ShortcutTargetExists("C:\\network.lnk"));
  EXPECT_TRUE(util.ShortcutTargetExists("C:\\no such.lnk"));
}

// A folder the user may not read hides what is in it: its files cannot be judged.
// Nor is the real system folder judged by the one a 32-bit program is shown.
TEST_F(ShortcutExists, TargetsInFoldersThatCannotBeListedAreNotJudged) {
  ASSERT_TRUE(plat::CreateDir("C:\\Private"));
  ASSERT_TRUE(plat::CreateDir("C:\\Private\\Sub"));
  ASSERT_TRUE(plat::WriteFileBytes("C:\\Private\\app.exe", "MZ"));
  ASSERT_TRUE(plat::WriteFileBytes("C:\\file", "x"));
  plat::posix::DenyListing("C:\\Private");
  ASSERT_TRUE(plat::CreateDir("C:\\WINDOWS\\Sysnative"));
  ASSERT_TRUE(plat::WriteFileBytes("C:\\WINDOWS\\Sysnative\\only64.exe", "MZ"));
  struct {
    const char* target;
    bool exists;
  } cases[] = {
      {"C:\\Private\\app.exe", true},       // there, but only a listing could show it
      {"C:\\Private\\Sub\\a\\b.exe", true},  // below the unreadable folder
      {"C:\\Public\\gone\\b.exe", false},    // the nearest folder there can be listed
      {"C:\\file\\b.exe", false},             // a file stands where its folder should
      {"C:\\WINDOWS\\system32\\only64.exe", true},  // in the real system folder only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    WriteLink("C:\\t.lnk", c.target);
    EXPECT_EQ(util.ShortcutTargetExists("C:\\t.lnk"), c.exists);
  }
}

TEST_F(ShortcutExists, CdRomTargetsAreNotJudged) {
  plat::posix::MapDrive('E', plat::posix::HostPath("C:\\") + "/cdrom", plat::DriveType::CdRom);
  WriteLink("C:\\setup.lnk", "E:\\setup.exe");
  EXPECT_TRUE(util.ShortcutTargetExists("C:\\setup.lnk"));
}

TEST_F(ShortcutExists, NonAsciiTargets) {
  const std::string folder = "C:\\Dokumente\\J\xC3\xBCrgen";
  ASSERT_TRUE(plat::CreateDir("C:\\Dokumente"));
  ASSERT_TRUE(plat::CreateDir(folder));
  ASSERT_TRUE(plat::WriteFileBytes(folder + "\\\xC3\xA4.txt", "x"));
  Link l;
  l.flags |= kIdList;
  l.idList = ComputerItem() + DriveItem("C:\\") + FsItem(0x31, "DOKUME~1", "Dokumente") +
             FsItem(0x31, "JRGEN~1", "J\xC3\xBCrgen") + FsItem(0x32, "A~1.TXT", "\xC3\xA4.txt") + EndOfList();
  ASSERT_TRUE(plat::WriteFileBytes("C:\\umlaut.lnk", l.Bytes()));
  EXPECT_EQ(ShortcutTarget(l.Bytes()), folder + "\\\xC3\xA4.txt");
  EXPECT_TRUE(util.ShortcutTargetExists("C:\\umlaut.lnk"));
  ASSERT_TRUE(plat::DeleteFileForced(folder + "\\\xC3\xA4.txt"));
  EXPECT_FALSE(util.ShortcutTargetExists("C:\\umlaut.lnk"));
}

}  // namespace
}  // namespace kvo
