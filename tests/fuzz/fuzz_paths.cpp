// Path helpers and the delete guards over any text: normalising settles at once, a
// path the guards let through is below a root with no climbing part, child paths stay
// below their folder, and the file-system object's name operations take anything.
#include "platform/HelperLib.h"
#include "platform/HelperText.h"
#include "tests/fuzz/FuzzInput.h"

namespace text = kvo::text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kvo::fuzz::Fields in(data, size);
  const std::string path = in.Next(), name = in.Rest();
  const std::string n = text::NormalizePath(path);
  KVO_FUZZ_CHECK(text::NormalizePath(n) == n);
  if (text::IsBelowRoot(n)) {
    KVO_FUZZ_CHECK(!text::IsDriveRoot(n));
    std::string_view rest(n);
    if (rest.substr(0, 4) == "\\\\?\\" || rest.substr(0, 4) == "\\\\.\\") rest.remove_prefix(4);
    for (std::size_t pos = 0; pos <= rest.size();) {
      std::size_t end = rest.find('\\', pos);
      if (end == std::string_view::npos) end = rest.size();
      const std::string_view part = rest.substr(pos, end - pos);
      KVO_FUZZ_CHECK(part.empty() || part.find_first_not_of(". ") != std::string_view::npos);
      pos = end + 1;
    }
  }
  if (const auto child = text::ChildPath(n, name)) {
    const std::string c = text::NormalizePath(*child);
    KVO_FUZZ_CHECK(c.size() > n.size() || n.empty());
    // A child of a path below a root is below a root.
    if (text::IsBelowRoot(n)) KVO_FUZZ_CHECK(text::IsBelowRoot(c));
  }
  kvo::FileSystem fso;
  (void)fso.GetParentFolderName(path);
  (void)fso.GetFileName(path);
  (void)fso.BuildPath(path, name);
  (void)kvo::FoldCase(path);
  (void)kvo::EqualsNoCase(path, name);
  KVO_FUZZ_CHECK(text::Utf16LeToUtf8(text::Utf8ToUtf16Le(text::Utf16LeToUtf8(path, false)), false) ==
                 text::Utf16LeToUtf8(path, false));
  return 0;
}
