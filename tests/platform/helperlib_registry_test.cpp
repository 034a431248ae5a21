#include <gtest/gtest.h>

#include <algorithm>

#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"

namespace kvo {
namespace {

using namespace std::string_literals;

std::vector<std::string> Split(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t p = s.find(sep, pos);
    out.push_back(s.substr(pos, p == std::string::npos ? std::string::npos : p - pos));
    if (p == std::string::npos) break;
    pos = p + sep.size();
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RegistryText, DataAsText) {
  struct {
    std::uint32_t type;
    std::string data;
    const char* expected;
  } cases[] = {
      {plat::kRegSz, "a\0b\0\0\0"s, "ab"},
      {plat::kRegSz, "a\0\0\0z\0"s, "a"},  // stops at the first NUL
      {plat::kRegSz, "a\0b"s, "a"},        // odd length: the last byte is dropped
      {plat::kRegSz, ""s, ""},
      {plat::kRegExpandSz, "%\0T\0%\0\0\0"s, "%T%"},
      {plat::kRegSz, "\xFC\0\x3D\xD8\x00\xDE\0\0"s, "\xC3\xBC\xF0\x9F\x98\x80"},  // u-umlaut, a surrogate pair
      {plat::kRegMultiSz, "a\0\0\0b\0c\0\0\0\0\0"s, "a bc"},
      {plat::kRegMultiSz, "a\0\0\0\0\0b\0\0\0"s, "a"},  // the empty string ends the list
      {plat::kRegDword, "\xFF\xFF\xFF\xFF"s, "4294967295"},
      {plat::kRegDword, "\x2A"s, "42"},
      {plat::kRegQword, "\x00\x00\x00\x00\x01\x00\x00\x00"s, "4294967296"},
      {plat::kRegBinary, "\x01\xAB\xFF"s, "01 ab ff"},
      {plat::kRegNone, ""s, ""},
      {plat::kRegDwordBigEndian, "\x00\x01"s, "00 01"},
  };
  for (const auto& c : cases) {
    plat::RegValue v;
    v.type = c.type;
    v.data = c.data;
    EXPECT_EQ(RegistryHelper::DataAsText(v), c.expected) << "type " << c.type;
  }
}

TEST(RegistryText, HiveNames) {
  for (Hive h : {Hive::ClassesRoot, Hive::CurrentUser, Hive::LocalMachine, Hive::Users, Hive::CurrentConfig}) {
    EXPECT_EQ(HiveFromName(HiveName(h)), h);
  }
  EXPECT_EQ(HiveFromName("HKEY_LOCAL_MACHINE"), Hive::LocalMachine);
  EXPECT_EQ(HiveName(Hive::CurrentConfig), "HKEY_CURRENT_CONFIG");
  EXPECT_FALSE(HiveFromName("HKEY_DYN_DATA"));
  EXPECT_FALSE(HiveFromName(""));
}

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::posix::ResetEnvironment();
    ASSERT_TRUE(plat::posix::LoadRegText(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Test]\r\n"
        "@=\"default\"\r\n"
        "\"Str\"=\"hello\"\r\n"
        "\"Odd, name: x\"=dword:0000002a\r\n"
        "\"Bin\"=hex:01,ab\r\n"
        "\"J\xC3\xBCrgen\"=\"\xC3\xA4\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Test\\Sub, one]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Test\\Sub: two]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Test\\Sub: two\\Deep]\r\n"
        "\"v\"=\"1\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\Test\\\xC3\x9C\x62\x65r]\r\n"
        "[HKEY_CURRENT_USER\\Software\\Empty]\r\n"));
  }
  RegistryHelper reg;
  const Hive hkcu = Hive::CurrentUser;
};

TEST_F(Registry, Lists) {
  EXPECT_EQ(Split(reg.EnumSubKeys(hkcu, "Software\\Test"), "*SK*"),
            (std::vector<std::string>{"Sub, one", "Sub: two", "\xC3\x9C\x62\x65r"}));
  EXPECT_EQ(Split(reg.EnumValueNames(hkcu, "Software\\Test"), "*IS*"),
            (std::vector<std::string>{"", "Bin", "J\xC3\xBCrgen", "Odd, name: x", "Str"}));
  EXPECT_EQ(Split(reg.EnumValues(hkcu, "Software\\Test"), "*IS*"),
            (std::vector<std::string>{"*NDS*default", "Bin*NDS*01 ab", "J\xC3\xBCrgen*NDS*\xC3\xA4",
                                      "Odd, name: x*NDS*42", "Str*NDS*hello"}));
  EXPECT_EQ(reg.CountValues(hkcu, "Software\\Test"), 5);
  for (const char* key : {"Software\\Empty", "Software\\Missing"}) {
    EXPECT_EQ(reg.EnumSubKeys(hkcu, key), "") << key;
    EXPECT_EQ(reg.EnumValues(hkcu, key), "") << key;
    EXPECT_EQ(reg.EnumValueNames(hkcu, key), "") << key;
    EXPECT_EQ(reg.CountValues(hkcu, key), 0) << key;
  }
}

TEST_F(Registry, ReadWriteDelete) {
  EXPECT_EQ(reg.ReadValue(hkcu, "Software\\Test", ""), "default");
  EXPECT_EQ(reg.ReadValue(hkcu, "software\\test", "STR"), "hello");
  EXPECT_EQ(reg.ReadValue(hkcu, "Software\\Test", "Missing"), "");
  EXPECT_EQ(reg.ReadValue(hkcu, "Software\\Missing", "Str"), "");

  const std::string regedit = "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit";
  reg.WriteValue(1, hkcu, regedit, "LastKey", "My Computer\\HKEY_CURRENT_USER\\Software\\Test\\\xC3\x9C\x62\x65r");
  const auto stored = plat::RegReadValue(hkcu, regedit, "LastKey");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, plat::kRegSz);
  EXPECT_EQ(reg.ReadValue(hkcu, regedit, "LastKey"), "My Computer\\HKEY_CURRENT_USER\\Software\\Test\\\xC3\x9C\x62\x65r");

  reg.DeleteValue(hkcu, "Software\\Test", "Odd, name: x");
  EXPECT_EQ(reg.CountValues(hkcu, "Software\\Test"), 4);
  reg.DeleteKey(hkcu, "Software\\Test\\Sub: two");
  EXPECT_FALSE(plat::RegKeyExists(hkcu, "Software\\Test\\Sub: two\\Deep"));
  EXPECT_TRUE(plat::RegKeyExists(hkcu, "Software\\Test\\Sub, one"));
  // An empty key would be the whole hive.
  reg.DeleteKey(hkcu, "");
  reg.DeleteKey(hkcu, "\\");
  EXPECT_TRUE(plat::RegKeyExists(hkcu, "Software\\Test"));
}

}  // namespace
}  // namespace kvo
