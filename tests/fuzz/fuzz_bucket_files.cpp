// The duplicate comparison over any bucket file: every row names a file that is
// there, no file is shown twice, each group's first row is its only unchecked one,
// and the work area is empty afterwards. The fields after the bucket name files to
// create (below C:\F), so bucket lines can name real files.
#include <set>

#include "advanced/AdvancedPaths.h"
#include "advanced/DuplicateFinder.h"
#include "core/mdlPubSelf.h"
#include "engine/EngineView.h"
#include "platform/HelperLib.h"
#include "platform/HelperText.h"
#include "platform/posix/PosixEnv.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

kvo::ModelView gView;

bool AreaEmpty() {
  for (const char* area : {kvo::kScannedArea, kvo::kComparedArea})
    for (const auto& b : kvo::plat::ListDir(area).value_or(std::vector<kvo::plat::DirEntry>{}))
      if (!kvo::plat::ListDir(kvo::ChildPath(area, b.name)).value_or(std::vector<kvo::plat::DirEntry>{}).empty())
        return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvo::plat::posix::ResetEnvironment();
  kvo::mdlPubSelf& m = kvo::Mod();
  m.CreateSharedObjects();
  kvo::CreateDataFolders();
  kvo::SetView(&gView);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kvo::fuzz::Fields in(data, size);
  const std::string settings = in.Next();
  kvo::Mod().sDupSize = settings.size() > 0 && settings[0] == 'Y' ? "Y" : "N";
  kvo::Mod().sDupModified = settings.size() > 1 && settings[1] == 'Y' ? "Y" : "N";
  const std::string bucket = in.Next();
  for (std::string f = in.Next(); !f.empty(); f = in.Next()) {
    if (!kvo::text::IsChildName(f)) continue;
    kvo::plat::IgnoreResult(kvo::plat::CreateDir("C:\\F"));
    kvo::plat::IgnoreResult(kvo::plat::WriteFileBytes("C:\\F\\" + f, f.substr(0, f.size() % 3)));
  }
  if (!kvo::plat::WriteFileBytes(kvo::BucketFileOf("a.txt"), bucket)) return 0;
  gView.list.Clear();
  kvo::CompareDuplicateFiles();
  KVO_FUZZ_CHECK(AreaEmpty());

  std::set<std::string> shown;
  bool headSeen = false;
  for (int i = 1; i <= gView.list.Count(); ++i) {
    const kvo::ui::ListItem& r = gView.list.Row(i);
    KVO_FUZZ_CHECK(r.Text == "Duplicate File");
    const std::string path = kvo::ChildPath(r.SubItems.at(2), r.SubItems.at(0));
    KVO_FUZZ_CHECK(kvo::plat::Stat(path).has_value());
    KVO_FUZZ_CHECK(shown.insert(kvo::FoldCase(path)).second);
    // A group is a head (unchecked, coloured) and one or more checked rows.
    if (!r.Checked) {
      KVO_FUZZ_CHECK(r.ForeColor == kvo::kDuplicateHeadColour);
      headSeen = true;
    } else {
      KVO_FUZZ_CHECK(headSeen);
    }
  }
  if (gView.list.Count() > 0) KVO_FUZZ_CHECK(gView.list.Row(gView.list.Count()).Checked);
  kvo::FileSystem().DeleteFolder("C:\\F", true);
  return 0;
}
