// The registry primitives against Wine's registry, on scratch keys of both hives.
#include <algorithm>
#include <map>

#include "tests/wine/WineSupport.h"

namespace kvo {
namespace {
using namespace winetest;

class Registry : public ::testing::TestWithParam<plat::Hive> {
 protected:
  ScratchKey key{GetParam()};
  plat::Hive hive() const { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Hives, Registry, ::testing::Values(plat::Hive::CurrentUser, plat::Hive::LocalMachine),
                         [](const auto& info) { return std::string(HiveLabel(info.param)); });

std::string Le32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

TEST_P(Registry, ValuesOfEveryTypeRoundTrip) {
  const std::string longText = Utf16Bytes(std::wstring(100000, L'w'));
  const std::string bigBinary(300000, '\x5A');
  const plat::RegValue values[] = {
      {"", plat::kRegSz, Utf16Bytes(L"the default")},
      {"Sz", plat::kRegSz, Utf16Bytes(W(kOddName))},
      {"a, b: c", plat::kRegSz, Utf16Bytes(L"x, y: z")},
      {kOddName, plat::kRegExpandSz, Utf16Bytes(L"%WinDir%\\Temp")},
      {"Binary", plat::kRegBinary, std::string("\x00\x01\xFF\x7F", 4)},
      {"EmptyBinary", plat::kRegBinary, ""},
      {"Dword", plat::kRegDword, Le32(0xDEADBEEF)},
      {"BigEndian", plat::kRegDwordBigEndian, std::string("\x01\x02\x03\x04", 4)},
      {"Multi", plat::kRegMultiSz, Utf16Bytes(std::wstring(L"one\0two\0", 8))},
      {"Qword", plat::kRegQword, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
      {"None", plat::kRegNone, "raw"},
      {"Long text", plat::kRegSz, longText},
      {"Big binary", plat::kRegBinary, bigBinary},
      {std::string(300, 'N'), plat::kRegSz, Utf16Bytes(L"long name")},
  };
  for (const auto& v : values) ASSERT_TRUE(plat::RegWriteValue(hive(), key.key(), v)) << v.name.substr(0, 40);

  for (const auto& v : values) {
    SCOPED_TRACE(v.name.substr(0, 40));
    auto read = plat::RegReadValue(hive(), key.key(), v.name);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, v.type);
    EXPECT_EQ(read->data, v.data);
  }
  auto listed = plat::RegEnumValues(hive(), key.key());
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), std::size(values));
  std::map<std::string, plat::RegValue> byName;
  for (const auto& v : *listed) byName[v.name] = v;
  for (const auto& v : values) {
    SCOPED_TRACE(v.name.substr(0, 40));
    ASSERT_TRUE(byName.count(v.name)) << "enumerated under its own name";
    EXPECT_EQ(byName[v.name].type, v.type);
    EXPECT_EQ(byName[v.name].data, v.data);
  }
}

TEST_P(Registry, KeysAreCreatedListedAndDeletedAsTrees) {
  const std::string nested = key / (std::string("one\\") + kOddName + "\\three");
  ASSERT_TRUE(plat::RegCreateKey(hive(), nested));
  ASSERT_TRUE(plat::RegCreateKey(hive(), key / "two"));
  ASSERT_TRUE(plat::RegWriteValue(hive(), nested, {"v", plat::kRegSz, Utf16Bytes(L"deep")}));

  auto subs = plat::RegEnumKeys(hive(), key.key());
  ASSERT_TRUE(subs);
  std::sort(subs->begin(), subs->end());
  EXPECT_EQ(*subs, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(plat::RegEnumKeys(hive(), key / "one"), (std::vector<std::string>{kOddName}));
  EXPECT_EQ(plat::RegEnumKeys(hive(), nested), std::vector<std::string>{}) << "a leaf lists nothing";
  EXPECT_EQ(plat::RegEnumValues(hive(), key / "two")->size(), 0u);
  EXPECT_TRUE(plat::RegKeyExists(hive(), std::string("\\") + key.key() + "\\ONE\\")) << "names ignore case and outer separators";

  EXPECT_TRUE(plat::RegDeleteTree(hive(), key / "one"));
  EXPECT_FALSE(plat::RegKeyExists(hive(), nested));
  EXPECT_FALSE(plat::RegKeyExists(hive(), key / "one"));
  EXPECT_TRUE(plat::RegKeyExists(hive(), key / "two")) << "the sibling stays";
  EXPECT_FALSE(plat::RegDeleteTree(hive(), key / "one")) << "already gone";
}

TEST_P(Registry, DeletingAValueLeavesTheOthers) {
  ASSERT_TRUE(plat::RegWriteValue(hive(), key.key(), {"", plat::kRegSz, Utf16Bytes(L"d")}));
  ASSERT_TRUE(plat::RegWriteValue(hive(), key.key(), {"keep", plat::kRegDword, Le32(1)}));
  EXPECT_TRUE(plat::RegDeleteValue(hive(), key.key(), ""));
  EXPECT_FALSE(plat::RegReadValue(hive(), key.key(), ""));
  EXPECT_FALSE(plat::RegDeleteValue(hive(), key.key(), "never there"));
  EXPECT_TRUE(plat::RegReadValue(hive(), key.key(), "keep"));
}

TEST(RegistryBadInput, FailsWithoutHarm) {
  ScratchKey key(plat::Hive::CurrentUser);
  ASSERT_TRUE(plat::RegCreateKey(key.hive(), key.key()));
  const std::string missing = key / "missing\\deeper";
  EXPECT_FALSE(plat::RegEnumKeys(key.hive(), missing));
  EXPECT_FALSE(plat::RegEnumValues(key.hive(), missing));
  EXPECT_FALSE(plat::RegReadValue(key.hive(), missing, ""));
  EXPECT_FALSE(plat::RegReadValue(key.hive(), key.key(), "no value"));
  EXPECT_FALSE(plat::RegDeleteValue(key.hive(), missing, "x"));
  EXPECT_FALSE(plat::RegDeleteTree(key.hive(), missing));
  EXPECT_FALSE(plat::RegKeyExists(static_cast<plat::Hive>(0x12345678u), "Software"));
  EXPECT_FALSE(plat::RegWriteValue(static_cast<plat::Hive>(0x80000009u), "Software", {"x", 1, ""}));
  // A NUL would silently address a shorter name.
  EXPECT_FALSE(plat::RegWriteValue(key.hive(), key.key(), {std::string("a\0b", 3), plat::kRegSz, ""}));
  EXPECT_FALSE(plat::RegKeyExists(key.hive(), std::string("Software\0x", 10)));
  // A key name past the registry's limit.
  EXPECT_FALSE(plat::RegCreateKey(key.hive(), key / std::string(20000, 'k')));
  // Never the whole hive.
  EXPECT_FALSE(plat::RegDeleteTree(key.hive(), ""));
  EXPECT_FALSE(plat::RegDeleteTree(key.hive(), "\\"));
  EXPECT_TRUE(plat::RegKeyExists(key.hive(), "Software"));
}

TEST(RegistryRealKeys, SystemKeysReadAsOnWindows) {
  auto run = plat::RegEnumKeys(plat::Hive::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion");
  ASSERT_TRUE(run);
  EXPECT_FALSE(run->empty());
  auto classes = plat::RegEnumKeys(plat::Hive::ClassesRoot, "");
  ASSERT_TRUE(classes);
  EXPECT_GT(classes->size(), 10u) << "the hive root itself can be listed";
}

}  // namespace
}  // namespace kvo
