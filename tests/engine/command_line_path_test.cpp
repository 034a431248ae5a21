// Paths taken from command lines and registry values.
#include <set>

#include "engine/CommandLinePath.h"
#include "tests/engine/scan_fixture.h"

namespace kvo::test {
namespace {

struct Case {
  std::string value;
  std::string expected;
  const char* rule;
};

// Runs each case with exactly the given files existing.
void Check(const std::vector<Case>& cases, const std::set<std::string>& files) {
  const FileExistsTest exists = [&](const std::string& p) { return files.count(p) > 0; };
  for (const Case& c : cases) EXPECT_EQ(GetPathFromCommandLine(c.value, exists), c.expected) << c.rule << ": " << c.value;
}

// With no file existing, every rule of the extraction as the table of rules gives it.
TEST(CommandLinePath, RulesWhereNoFileExists) {
  Check(
      {
          {"C:\\Windows\\notepad.exe %1", "C:\\Windows\\notepad.exe", "\" %1\""},
          {"\"C:\\Program Files\\App\\app.exe\" \"%1\"", "C:\\Program Files\\App\\app.exe", "quoted placeholder"},
          {"C:\\App\\setup.exe -uninstall", "C:\\App\\setup.exe", "\" -\""},
          {"C:\\Program Files\\App\\app.exe /s", "C:\\Program Files\\App\\app.exe", "\"/\", then trimmed"},
          {"C:\\App\\app.exe,1", "C:\\App\\app.exe", "program extension"},
          {"\"C:\\Program Files\\App\\app.exe\",1", "C:\\Program Files\\App\\app.exe", "extension, unquoted"},
          {"C:\\App\\tool.exe other words", "C:\\App\\tool.exe", "trailing words"},
          {"C:\\App\\my tool.exe %1", "C:\\App\\my", "trailing word of a missing file"},
          {"@C:\\Windows\\system32\\shell32.dll,-21", "C:\\Windows\\system32\\shell32.dll", "\"@\" and \",-\""},
          {"@%SystemRoot%\\system32\\shell32.dll,-21", "", "no \":\" after the \"@\""},
          {"rundll32.exe shell32.dll,Control_RunDLL", "", "no \":\""},
          {"  C:\\App\\app.exe", "", "\":\" at position 4"},
          {"D:app.exe", "", "no \"\\\""},
          {"C:\\Windows\\system32\\genuinst.exe -q", "", "validation tool"},
          {"C:\\Windows\\system32\\GenuInst.EXE -q", "", "validation tool, any case"},
          {"C:\\Windows\\system32\\genuinst.exe /u", "C:\\Windows\\system32\\genuinst.exe", "\"/\" skips the test"},
          {"/x", "", "cut before the first character"},
          // The marker order wins over the marker's place.
          {"C:\\A\\b.dll,-3 -x", "C:\\A\\b.dll,-3", "\" -\" before \",-\""},
          {"C:\\A\\b.dll,-3 %1", "C:\\A\\b.dll,-3", "\" %1\" before \",-\""},
          {"@\"C:\\Windows\\x.dll\",-21", "C:\\Windows\\x.dll", "\"@\" and a quote"},
          {"@\"%SystemRoot%\\x.dll\",-21", "", "quoted, no drive"},
          {"\"C:\\App\\app.EXE.config\"", "C:\\App\\app.EXE", "extension keeps its case"},
          {"\"rundll32.exe\" shell32.dll,Control_RunDLL", "", "quoted, no drive"},
          {"C:\\Program Files\\App\\app.exe", "C:\\Program Files\\App\\app.exe", "bare missing path"},
          {"C:\\Tools.exe\\x.exe %1", "C:\\Tools.exe", "the first \".exe\", in a folder's name too"},
      },
      {});
}

// A file that exists is never cut short: blanks and " - " inside names stay.
TEST(CommandLinePath, ExistingFilesKeepTheirBlanksAndMarkers) {
  const std::set<std::string> files = {
      "C:\\App\\my tool.exe",
      "C:\\Program Files\\Acme - Tools\\view.exe",
      "C:\\Program Files\\My App\\run it.exe",
      "C:\\Lib\\a -b.dll",
      "C:\\Data\\report one.txt",
      "C:\\Tools.exe\\x.exe",
      "C:\\App\\run.exe.cmd",
  };
  Check(
      {
          {"  \"C:\\App\\my tool.exe\"  ", "C:\\App\\my tool.exe", "the whole value, cleaned"},
          {"C:\\App\\my tool.exe %1", "C:\\App\\my tool.exe", "placeholder after a blank name"},
          {"C:\\App\\my tool.exe other words", "C:\\App\\my tool.exe", "words after a blank name"},
          {"C:\\App\\my tool.exe,0", "C:\\App\\my tool.exe", "icon index after a blank name"},
          {"C:\\App\\my tool.exe /s", "C:\\App\\my tool.exe", "switch after a blank name"},
          {"C:\\App\\my tool.exe -s more", "C:\\App\\my tool.exe", "switch, then words"},
          {"\"C:\\Program Files\\Acme - Tools\\view.exe\" \"%1\"", "C:\\Program Files\\Acme - Tools\\view.exe",
           "marker inside the quotes"},
          {"\"C:\\Program Files\\Acme - Tools\\view.exe\" -x %1", "C:\\Program Files\\Acme - Tools\\view.exe",
           "quoted, then a switch"},
          {"C:\\Program Files\\Acme - Tools\\view.exe %1", "C:\\Program Files\\Acme - Tools\\view.exe",
           "marker inside an unquoted folder"},
          {"C:\\Program Files\\Acme - Tools\\view.exe -s -t", "C:\\Program Files\\Acme - Tools\\view.exe",
           "several markers, the second names it"},
          {"C:\\Program Files\\Acme - Tools\\view.exe other", "C:\\Program Files\\Acme - Tools\\view.exe",
           "no later marker: the whole value"},
          {"C:\\Lib\\a -b.dll,-12", "C:\\Lib\\a -b.dll", "marker inside a file name"},
          {"\"C:\\Program Files\\My App\\run it.exe\" other words", "C:\\Program Files\\My App\\run it.exe",
           "quoted path with blanks, words after"},
          {"C:\\Data\\report one.txt", "C:\\Data\\report one.txt", "a document, whole"},
          // The first ".exe" ends only a path that names nothing.
          {"C:\\Tools.exe\\x.exe %1", "C:\\Tools.exe\\x.exe", "\".exe\" in an existing file's folder"},
          {"\"C:\\Tools.exe\\x.exe\" \"%1\"", "C:\\Tools.exe\\x.exe", "the same, quoted"},
          {"C:\\App\\run.exe.cmd -q", "C:\\App\\run.exe.cmd", "\".exe\" inside an existing file's name"},
          // Still missing: the preferred cut, as before.
          {"C:\\Program Files\\Acme - Gone\\view.exe %1", "C:\\Program Files\\Acme", "nothing exists at any cut"},
      },
      files);
}

TEST(CommandLinePath, EmptyOverlongAndOddInput) {
  const std::set<std::string> files = {"C:\\A\\b.exe"};
  const std::string longFolder(40000, 'd');
  Check(
      {
          {"", "", "empty"},
          {"   ", "", "blanks"},
          {"\"", "", "a lone quote"},
          {"\"\"", "", "empty quotes"},
          {"\"C:\\A\\b.exe", "C:\\A\\b.exe", "unclosed quote: the whole value"},
          {"\"C:\\A\\b", "C:\\A\\b", "unclosed quote, a missing file"},
          {"@", "", "a lone \"@\""},
          {"@%", "", "\"@%\""},
          {"C:\\A\\b.exe \"%1\"", "C:\\A\\b.exe", "quoted placeholder"},
          {"C:\\" + longFolder + "\\b.exe %1", "", "overlong"},
          {"C:\\" + std::string(32000, 'd') + "\\b.exe %1", "C:\\" + std::string(32000, 'd') + "\\b.exe",
           "long but in range"},
          {"\xc3\xa9:\\caf\xc3\xa9\\x.exe %1", "\xc3\xa9:\\caf\xc3\xa9\\x.exe", "a non-ASCII drive character"},
          {"\xc3\xa9\xc3\xa9:\\x.exe %1", "\xc3\xa9\xc3\xa9:\\x.exe", "\":\" at the third character"},
          {"\xc3\xa9\xc3\xa9\xc3\xa9:\\x.exe %1", "", "\":\" at the fourth character"},
      },
      files);
}

// Environment references are the caller's to expand: raw, they carry no drive.
TEST(CommandLinePath, EnvironmentReferencesAndRundllForms) {
  const std::set<std::string> files = {"C:\\Windows\\system32\\shell32.dll", "C:\\Windows\\system32\\rundll32.exe"};
  Check(
      {
          {"%SystemRoot%\\system32\\shell32.dll", "", "raw reference"},
          {"\"%ProgramFiles%\\App\\app.exe\" %1", "", "quoted raw reference"},
          {"rundll32", "", "a lone rundll32"},
          {"rundll32.exe", "", "a lone rundll32.exe"},
          {"rundll32.exe shell32.dll,Control_RunDLL desk.cpl", "", "rundll32 and its library"},
          {"C:\\Windows\\system32\\rundll32.exe shell32.dll,Control_RunDLL", "C:\\Windows\\system32\\rundll32.exe",
           "rundll32 by its path"},
          {"C:\\Windows\\system32\\shell32.dll", "C:\\Windows\\system32\\shell32.dll", "expanded reference"},
      },
      files);
}

// Quotes that hold a whole command or only part of a path, and files of any
// extension followed by an index, are read to the file they name.
TEST(CommandLinePath, QuotedCommandsPartlyQuotedPathsAndIndexedFiles) {
  const std::set<std::string> files = {"C:\\App\\tool.cmd", "C:\\Program Files\\App\\app.exe", "C:\\App\\a b\\c d.dll",
                                       "C:\\App\\gone.exe"};
  Check(
      {
          {"\"C:\\App\\tool.cmd /q\"", "C:\\App\\tool.cmd", "the quotes hold the whole command"},
          {"\"C:\\App\\gone.cmd /q\"", "C:\\App\\gone.cmd", "the same, missing: the command's file"},
          {"\"C:\\Kvo Apps\\Acme - Tools\\gone.exe\" /min", "C:\\Kvo Apps\\Acme - Tools\\gone.exe",
           "a marker in a quoted folder's name, missing"},
          {"\"C:\\Acme - Tools\\gone.exe\" \"%1\"", "C:\\Acme - Tools\\gone.exe", "the same, placeholder after"},
          {"\"C:\\Acme - Tools\\gone.exe -q\"", "C:\\Acme - Tools\\gone.exe", "a marker in the quotes, nothing there"},
          {"\"C:\\Program Files\\App\"\\app.exe %1", "C:\\Program Files\\App\\app.exe", "partly quoted"},
          {"\"C:\\Program Files\\Gone\"\\app.exe %1", "C:\\Program Files\\Gone\\app.exe", "partly quoted, missing"},
          {"C:\\App\\a b\\c d.dll,1", "C:\\App\\a b\\c d.dll", "a file of any extension before an index"},
          {"\"C:\\App\\gone.exe\" \"%1\" %*", "C:\\App\\gone.exe", "placeholders after a quoted program"},
          {"C:\\App\\gone.exe %~1 %L %V", "C:\\App\\gone.exe", "other placeholders"},
      },
      files);
}

// However a value is made, its reading makes a bounded number of existence tests;
// one that would need more names nothing.
TEST(CommandLinePath, HostileValuesCostABoundedNumberOfTests) {
  auto repeat = [](const std::string& piece, std::size_t length) {
    std::string s;
    while (s.size() + piece.size() <= length) s += piece;
    return s;
  };
  const std::size_t n = 32767;
  const struct {
    std::string value;
    const char* what;
  } cases[] = {
      {"C:\\a" + repeat("\" -", n - 4), "quote-switch pairs"},
      {"C:\\a" + repeat(" ", n - 5) + "x", "blanks"},
      {"C:\\a\\" + repeat("w ", n - 5), "words"},
      {"C:\\a" + repeat("\"", n - 4), "quotes"},
      {"C:\\a" + repeat(" -x", n - 4), "switches"},
      {"C:" + repeat("\\a -", n - 2), "folders and switches"},
      {"\"C:\\a" + repeat(" /q -", n - 5) + "\"", "a quoted command of switches"},
  };
  for (const auto& c : cases) {
    ASSERT_LE(c.value.size(), n) << c.what;
    int tests = 0;
    const FileExistsTest exists = [&](const std::string&) { return ++tests, false; };
    const std::string path = GetPathFromCommandLine(c.value, exists);
    EXPECT_LE(tests, 64) << c.what;
    // A value read within the budget names at most a short path.
    if (!path.empty()) EXPECT_LE(path.size(), c.value.size()) << c.what;
  }
  // The budget ends the reading: a value that needs more tests than it allows names nothing.
  int tests = 0;
  const FileExistsTest none = [&](const std::string&) { return ++tests, false; };
  EXPECT_EQ(GetPathFromCommandLine("C:\\a\\b" + repeat(" w", 200), none), "");
  EXPECT_LE(tests, 64);
  EXPECT_GT(tests, 32);
}

// The shared file system object answers the existence test.
class CommandLinePathFiles : public ScanTest {};

TEST_F(CommandLinePathFiles, AsksTheSharedFileSystem) {
  Put("C:\\App\\my tool.exe");
  Put("C:\\Program Files\\Acme - Tools\\view.exe");
  MakeDir("C:\\App\\folder.exe");
  EXPECT_EQ(GetPathFromCommandLine("C:\\App\\my tool.exe %1"), "C:\\App\\my tool.exe");
  EXPECT_EQ(GetPathFromCommandLine("c:\\app\\MY TOOL.exe"), "c:\\app\\MY TOOL.exe");
  EXPECT_EQ(GetPathFromCommandLine("C:\\Program Files\\Acme - Tools\\view.exe -s"),
            "C:\\Program Files\\Acme - Tools\\view.exe");
  EXPECT_EQ(GetPathFromCommandLine("C:\\App\\gone tool.exe %1"), "C:\\App\\gone");
  // A folder is not a file: the words go as for a missing one.
  EXPECT_EQ(GetPathFromCommandLine("C:\\App\\folder.exe x"), "C:\\App\\folder.exe");
  M().oFileSystem.reset();
  EXPECT_EQ(GetPathFromCommandLine("C:\\App\\my tool.exe %1"), "C:\\App\\my");
}

}  // namespace
}  // namespace kvo::test
