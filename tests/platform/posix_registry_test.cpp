// The in-memory registry and its .reg text.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/PosixEnv.h"

namespace plat = kvo::plat;
namespace px = kvo::plat::posix;
using plat::Hive;

namespace {

std::string W(const std::string& ascii) {  // UTF-16LE with the terminating NUL
  std::string out;
  for (char c : ascii) out += std::string{c, '\0'};
  return out + std::string(2, '\0');
}

std::string Bytes(std::initializer_list<int> b) {
  std::string out;
  for (int v : b) out += static_cast<char>(v);
  return out;
}

class PosixRegistry : public ::testing::Test {
 protected:
  void SetUp() override { px::ResetEnvironment(); }
};

const char kFixture[] =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; comment\r\n"
    "[HKEY_CURRENT_USER\\Software\\Test]\r\n"
    "@=\"default\"\r\n"
    "\"Path\"=\"C:\\\\dir\\\\\\\"q\\\"\"\r\n"
    "\"a, b\"=\"comma\"\r\n"
    "\"x: y\"=dword:0000002a\r\n"
    "\"quote\\\"d\"=\"\"\r\n"
    "\"Bin\"=hex:01,ff,00\r\n"
    "\"Empty\"=hex:\r\n"
    "\"Exp\"=hex(2):25,00,54,00,00,00\r\n"
    "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,\\\r\n"
    "  00,00\r\n"
    "\"Q\"=hex(b):01,02,03,04,05,06,07,08\r\n"
    "\"None\"=hex(0):\r\n"
    "\"Gone\"=\"x\"\r\n"
    "\"Gone\"=-\r\n"
    "\r\n"
    "[HKLM\\SOFTWARE\\Doomed\\Child]\r\n"
    "\"v\"=\"1\"\r\n"
    "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Doomed]\r\n";

TEST_F(PosixRegistry, LoadsEveryValueFormAndSavesItBackTheSame) {
  ASSERT_TRUE(px::LoadRegText(kFixture));
  const char* key = "Software\\Test";
  struct Case {
    const char* name;
    std::uint32_t type;
    std::string data;
  } cases[] = {
      {"", plat::kRegSz, W("default")},
      {"Path", plat::kRegSz, W("C:\\dir\\\"q\"")},
      {"a, b", plat::kRegSz, W("comma")},
      {"x: y", plat::kRegDword, Bytes({42, 0, 0, 0})},
      {"quote\"d", plat::kRegSz, W("")},
      {"Bin", plat::kRegBinary, Bytes({1, 0xff, 0})},
      {"Empty", plat::kRegBinary, ""},
      {"Exp", plat::kRegExpandSz, W("%T")},
      {"Multi", plat::kRegMultiSz, Bytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})},
      {"Q", plat::kRegQword, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
      {"None", plat::kRegNone, ""},
  };
  for (const auto& c : cases) {
    const auto v = plat::RegReadValue(Hive::CurrentUser, key, c.name);
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(v->type, c.type) << c.name;
    EXPECT_EQ(v->data, c.data) << c.name;
  }
  const auto values = plat::RegEnumValues(Hive::CurrentUser, key);
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), std::size(cases));  // "Gone" deleted
  for (std::size_t i = 0; i < values->size(); ++i) EXPECT_EQ((*values)[i].name, cases[i].name);
  EXPECT_FALSE(plat::RegKeyExists(Hive::LocalMachine, "SOFTWARE\\Doomed"));
  EXPECT_TRUE(plat::RegKeyExists(Hive::LocalMachine, "SOFTWARE"));

  // A long binary value wraps; saving and loading again changes nothing.
  plat::IgnoreResult(plat::RegWriteValue(Hive::CurrentUser, key, {"Long", plat::kRegBinary, std::string(100, '\x7f')}));
  const std::string saved = px::SaveRegText();
  EXPECT_EQ(saved.rfind("Windows Registry Editor Version 5.00\r\n", 0), 0u);
  EXPECT_NE(saved.find("\"x: y\"=dword:0000002a\r\n"), std::string::npos);
  EXPECT_NE(saved.find(",\\\r\n  7f"), std::string::npos);
  px::ClearRegistry();
  EXPECT_FALSE(plat::RegKeyExists(Hive::CurrentUser, key));
  ASSERT_TRUE(px::LoadRegText(saved));
  EXPECT_EQ(px::SaveRegText(), saved);
  EXPECT_EQ(plat::RegReadValue(Hive::CurrentUser, key, "Long")->data, std::string(100, '\x7f'));
}

TEST_F(PosixRegistry, Regedit4TextIsEightBit) {
  // "é" as one Windows-1252 byte, in a plain string and in an expand-string.
  ASSERT_TRUE(px::LoadRegText("REGEDIT4\n\n[HKCU\\K]\n\"s\"=\"caf\xE9\"\n\"e\"=hex(2):25,e9,00\n"));
  EXPECT_EQ(plat::RegReadValue(Hive::CurrentUser, "K", "s")->data, Bytes({'c', 0, 'a', 0, 'f', 0, 0xe9, 0, 0, 0}));
  EXPECT_EQ(plat::RegReadValue(Hive::CurrentUser, "K", "e")->data, Bytes({'%', 0, 0xe9, 0, 0, 0}));
}

TEST_F(PosixRegistry, RejectsMalformedText) {
  for (const char* text : {"", "[HKCU\\K]\n\"a\"=\"b\"\n", "REGEDIT4\n[HKCU\\K]\n\"a\"=dword:123456789\n",
                           "REGEDIT4\n[HKCU\\K]\n\"a\"=hex:1g\n", "REGEDIT4\n[NOHIVE\\K]\n",
                           "REGEDIT4\n[HKCU\\K]\n\"a\"=\"open\n", "REGEDIT4\n[HKCU\\K]\nnot a value\n"}) {
    EXPECT_FALSE(px::LoadRegText(text)) << text;
  }
}

TEST_F(PosixRegistry, KeysIgnoreCaseKeepSpellingAndOrder) {
  for (const char* k : {"Software\\Zeta", "SOFTWARE\\alpha", "software\\Mid\\Deep"}) {
    ASSERT_TRUE(plat::RegCreateKey(Hive::CurrentUser, k));
  }
  EXPECT_EQ(plat::RegEnumKeys(Hive::CurrentUser, "software"), (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
  ASSERT_TRUE(plat::RegWriteValue(Hive::CurrentUser, "Software\\alpha", {"Name", plat::kRegSz, W("1")}));
  ASSERT_TRUE(plat::RegWriteValue(Hive::CurrentUser, "SOFTWARE\\ALPHA", {"NAME", plat::kRegDword, "\1\0\0\0"}));
  const auto v = plat::RegEnumValues(Hive::CurrentUser, "software\\Alpha");
  ASSERT_EQ(v->size(), 1u);
  EXPECT_EQ((*v)[0].name, "Name");
  EXPECT_EQ((*v)[0].type, plat::kRegDword);

  EXPECT_FALSE(plat::RegEnumKeys(Hive::CurrentUser, "Software\\None"));
  EXPECT_FALSE(plat::RegEnumValues(Hive::CurrentUser, "Software\\None"));
  EXPECT_FALSE(plat::RegReadValue(Hive::CurrentUser, "Software\\alpha", ""));
  EXPECT_FALSE(plat::RegDeleteValue(Hive::CurrentUser, "Software\\alpha", "other"));
  EXPECT_TRUE(plat::RegDeleteValue(Hive::CurrentUser, "Software\\alpha", "name"));
  EXPECT_FALSE(plat::RegDeleteTree(Hive::CurrentUser, ""));
  EXPECT_TRUE(plat::RegDeleteTree(Hive::CurrentUser, "software\\mid"));
  EXPECT_FALSE(plat::RegKeyExists(Hive::CurrentUser, "Software\\Mid\\Deep"));
  EXPECT_EQ(plat::RegEnumKeys(Hive::Users, ""), std::vector<std::string>{});
  ASSERT_TRUE(plat::RegCreateKey(Hive::CurrentUser, "Software\\\xC3\x84rger \xD0\x96"));  // "Ärger Ж"
  EXPECT_TRUE(plat::RegKeyExists(Hive::CurrentUser, "software\\\xC3\xA4RGER \xD0\xB6"));  // "äRGER ж"

  // Classes live under the machine's software key.
  ASSERT_TRUE(plat::RegCreateKey(Hive::ClassesRoot, ".txt"));
  EXPECT_TRUE(plat::RegKeyExists(Hive::LocalMachine, "Software\\Classes\\.TXT"));
  EXPECT_EQ(plat::RegEnumKeys(Hive::ClassesRoot, ""), std::vector<std::string>{".txt"});
}

}  // namespace
