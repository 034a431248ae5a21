// The Registry functions over any registry: every case runs without harm, each row
// names a key or value that the registry holds, and a repair of every row removes
// each key and value the rows named, except those whose rows it leaves in the list
// and counts as not repaired (an entry the merged classes view shows anew).
#include <algorithm>

#include "core/mdlPubSelf.h"
#include "engine/Clean.h"
#include "engine/EngineView.h"
#include "engine/ScanFunction.h"
#include "platform/HelperLib.h"
#include "platform/posix/PosixEnv.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using namespace kvo;

bool Present(const ActionTag& tag) {
  const RegTarget& t = tag.targets.at(0);
  const auto hive = HiveFromName(t.hive);
  if (!hive) return false;
  return tag.kind == "RK" ? plat::RegKeyExists(*hive, t.key) : plat::RegReadValue(*hive, t.key, t.value).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    plat::posix::ResetEnvironment();
    Mod().CreateSharedObjects();
    Mod().sCleaningMethod = "D";
    return true;
  }();
  (void)ready;
  plat::posix::ClearRegistry();
  plat::posix::LoadRegText(std::string(reinterpret_cast<const char*>(data), size));
  ui::ListView& list = View().ResultList();
  list.Clear();
  Mod().bCancel = false;
  for (const ScanCase& c : RegistryScanCases()) ScanFunction(c.id);

  std::vector<ActionTag> tags;
  for (int i = 1; i <= list.Count(); ++i) {
    const ActionTag tag = ActionTag::From(list.Row(i));
    KVO_FUZZ_CHECK((tag.kind == "RK" || tag.kind == "RI") && tag.targets.size() == 1);
    KVO_FUZZ_CHECK(!tag.targets[0].key.empty());
    KVO_FUZZ_CHECK(Present(tag));
    list.SetChecked(i, true);
    tags.push_back(tag);
  }
  const CleanTotals totals = CleanCheckedRows();
  KVO_FUZZ_CHECK(totals.count + totals.notRepaired == static_cast<std::int64_t>(tags.size()));
  KVO_FUZZ_CHECK(list.Count() == totals.notRepaired);
  std::vector<std::string> left;
  for (int i = 1; i <= list.Count(); ++i) left.push_back(ActionTag::From(list.Row(i)).Notation());
  for (const ActionTag& tag : tags)
    KVO_FUZZ_CHECK(!Present(tag) || std::find(left.begin(), left.end(), tag.Notation()) != left.end());
  return 0;
}
