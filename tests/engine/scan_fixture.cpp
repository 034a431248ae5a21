#include "tests/engine/scan_fixture.h"

#include <cstdlib>
#include <ctime>

namespace kvo::test {

using namespace std::string_literals;

plat::FileTime Utc(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  const std::time_t t = timegm(&tm);
  return (static_cast<plat::FileTime>(t) + 11644473600LL) * 10000000LL;
}

void MakeDir(const std::string& path) {
  for (std::size_t i = 3; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\') plat::IgnoreResult(plat::CreateDir(path.substr(0, i)));
  }
}

void Put(const std::string& path, const std::string& bytes) {
  MakeDir(path.substr(0, path.find_last_of('\\')));
  ASSERT_TRUE(plat::WriteFileBytes(path, bytes)) << path;
}

bool Exists(const std::string& path) { return plat::Stat(path).has_value(); }

namespace {
std::string U16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string U32(unsigned v) { return U16(v & 0xFFFF) + U16(v >> 16); }
}  // namespace

std::string ShortcutTo(const std::string& target) {
  const std::string clsid = "\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"s;
  const std::string header = U32(0x4C) + clsid + U32(0x2 /* link info */) + U32(0x20) + std::string(24, '\0') +
                             U32(0) + U32(0) + U32(1) + U16(0) + std::string(10, '\0');
  const std::string volume = U32(0x11) + U32(3) + U32(0x1234) + U32(0x10) + "\0"s;
  const unsigned volumeOff = 0x1C, baseOff = volumeOff + unsigned(volume.size());
  const unsigned suffixOff = baseOff + unsigned(target.size()) + 1;
  const std::string body = U32(0x1C) + U32(0x1) + U32(volumeOff) + U32(baseOff) + U32(0) + U32(suffixOff) + volume +
                           target + "\0"s + "\0"s;
  return header + U32(unsigned(body.size()) + 4) + body + U32(0);
}

std::string Describe(const ui::ListItem& row) {
  std::string s = row.Text;
  for (std::size_t i = 0; i < 4; ++i) s += "|" + (i < row.SubItems.size() ? row.SubItems[i] : "<none>"s);
  s += "|" + ActionTag::From(row).Notation();
  s += row.Checked ? "|checked" : "|unchecked";
  return s;
}

std::vector<std::string> RowNames() {
  std::vector<std::string> out;
  for (const ui::ListItem& r : View().ResultList().Rows()) out.push_back(r.SubItems.empty() ? "" : r.SubItems[0]);
  return out;
}

std::vector<std::string> RowDescriptions() {
  std::vector<std::string> out;
  for (const ui::ListItem& r : View().ResultList().Rows()) out.push_back(Describe(r));
  return out;
}

Strings CallsBesideLocking() {
  Strings out;
  for (const std::string& c : posix::CallLog())
    if (c.rfind("LockWindowUpdate", 0) != 0) out.push_back(c);
  return out;
}

void RecordingPeer::Sync(ui::Control& c, ui::Prop what) {
  if (what == ui::Prop::Caption) captions.push_back(c.Caption());
  if (what == ui::Prop::Geometry) widths.push_back(c.Width());
}

void ScanTest::SetUp() {
  setenv("TZ", "UTC", 1);
  tzset();
  root_ = posix::ResetEnvironment();
  posix::SetSpecialFolder(plat::kFolderInternetCache, kCache);
  posix::SetSpecialFolder(plat::kFolderCookies, kCookies);
  posix::SetSpecialFolder(plat::kFolderHistory, kHistory);
  posix::SetSpecialFolder(8, kRecent);
  SetView(&view_);
  mdlPubSelf& m = Mod();
  m.CreateSharedObjects();
  m.bCancel = false;
  m.sCleaningMethod = "D";
  m.sBackupFolder = kDefaultBackupFolder;
  m.sOneClickFunctions.clear();
  ui::Headless::doEventsHook = nullptr;
  ui::Headless::clockMs = nullptr;
  ui::Headless::msgBoxAnswer = nullptr;
  ui::Headless::msgBoxLog.clear();
}

void ScanTest::TearDown() {
  ui::Headless::doEventsHook = nullptr;
  ui::Headless::clockMs = nullptr;
  ui::Headless::msgBoxAnswer = nullptr;
  posix::SetNow(0);
  mdlPubSelf& m = Mod();
  m.oFileSystem.reset();
  m.oWshShell.reset();
  m.oSystemHelper.reset();
  m.oUtilityHelper.reset();
  m.oRegistryHelper.reset();
  m.oTextFileHelper.reset();
  m.bCancel = false;
  SetView(nullptr);
}

void ScanTest::AddRow(const std::string& type, const std::string& name, const std::string& size,
                      const std::string& location, ActionTag tag, bool checked) {
  ResultRow row;
  row.type = type;
  row.checked = checked;
  row.name = name;
  row.size = size;
  row.location = location;
  row.sortKey = "00000000.0";
  row.tag = std::move(tag);
  AddResultRow(row);
}

}  // namespace kvo::test
