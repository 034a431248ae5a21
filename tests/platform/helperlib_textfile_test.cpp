#include <gtest/gtest.h>

#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"

namespace kvo {
namespace {

class TextFile : public ::testing::Test {
 protected:
  void SetUp() override { plat::posix::ResetEnvironment(); }
  TextFileHelper tf;
  const std::string file = "C:\\junk.dll";
};

TEST_F(TextFile, AppendLineCreatesAndAppends) {
  tf.AppendLine(file, "one");
  tf.AppendLine(file, "two");
  EXPECT_EQ(*plat::ReadFileBytes(file), "one\r\ntwo\r\n");
  tf.AppendLine(file, "three\r\nfour");
  EXPECT_EQ(*plat::ReadFileBytes(file), "one\r\ntwo\r\nthree\r\nfour\r\n");
}

TEST_F(TextFile, CountLines) {
  struct {
    std::string content;
    int expected;
  } cases[] = {
      {"", 0},
      {"a", 1},
      {"a\r\n", 2},
      {"a\r\nb\r\n", 3},  // the empty piece after the final line end counts
      {"a\nb\rc", 3},
      {"\r\n\r\n", 3},
  };
  EXPECT_EQ(tf.CountLines("C:\\missing.txt"), 0);
  for (const auto& c : cases) {
    ASSERT_TRUE(plat::WriteFileBytes(file, c.content));
    EXPECT_EQ(tf.CountLines(file), c.expected) << c.content;
  }
}

TEST_F(TextFile, DeleteLinesByField) {
  struct {
    std::string content;
    const char* value;
    const char* separator;
    int field;
    std::string expected;
  } cases[] = {
      {"Logs|*.log\r\nTemp|*.tmp\r\nLogs2|*.log\r\n", "*.log", "|", 1, "Temp|*.tmp\r\n"},
      {"Logs|*.log\r\nTemp|*.tmp\r\n", "Temp", "|", 0, "Logs|*.log\r\n"},
      {"a|b\nc|d\r\ne|f", "f", "|", 1, "a|b\nc|d\r\n"},              // line ends kept as they were
      {"a|b\r\nc\r\n", "b", "|", 1, "c\r\n"},
      {"a|bb\r\nc\r\n", "b", "|", 1, "a|bb\r\nc\r\n"},  // the whole field must equal the value
      {"a|b\r\nc\r\n", "c", "|", 1, "a|b\r\nc\r\n"},  // a line without that field stays
      {"x<>y<>z\r\n", "z", "<>", 2, ""},               // separators longer than one character
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(plat::WriteFileBytes(file, c.content));
    tf.DeleteLinesByField(file, c.value, c.separator, c.field);
    EXPECT_EQ(*plat::ReadFileBytes(file), c.expected) << c.content;
  }
  tf.DeleteLinesByField("C:\\missing.txt", "x", "|", 0);
  EXPECT_FALSE(plat::Stat("C:\\missing.txt"));
}

}  // namespace
}  // namespace kvo
