// Message texts beside the program, and the fixed data area.
#include <string>
#include <vector>

#include "core/CoreSupport.h"
#include "platform/GoOn.h"
#include "core/mdlPubSelf.h"

namespace kvo {

std::string GetText(const std::string& key) {
  // Read afresh every time: the texts are the file's, not the program's.
  std::string text;
  plat::GoOnRegardless("GetText", [&] {
    if (SystemHelper* sh = Mod().oSystemHelper.get())
      text = sh->ReadIniValue(plat::ProgramFolder() + "\\tips.dll", "Message & Text", key);
  });
  return text;
}

namespace {

constexpr std::uint32_t kHiddenSystem = plat::kAttrHidden | plat::kAttrSystem;  // 6

const std::string kData = kDataFolder;
const std::string kDupe = kData + "\\DupeFiles";
const std::string kScanned = kDupe + "\\scanned";
const std::string kCompared = kDupe + "\\compared";

// The work area's folders in their order of creation: the area, its two halves,
// then each bucket ("A" to "Z", "other") in "scanned" and then in "compared".
std::vector<std::string> WorkAreaFolders() {
  std::vector<std::string> out{kDupe, kScanned, kCompared};
  for (int i = 0; i < 27; ++i) {
    const std::string bucket = i < 26 ? std::string(1, static_cast<char>('A' + i)) : std::string("other");
    out.push_back(kScanned + "\\" + bucket);
    out.push_back(kCompared + "\\" + bucket);
  }
  return out;
}

}  // namespace

void CreateDataFolders() {
  FileSystem* fs = Mod().oFileSystem.get();
  // Each step stands alone: one that fails (or has no file system object) is
  // skipped and the next runs.
  auto step = [](auto&& f) { plat::GoOnRegardless("CreateDataFolders", f); };
  auto createIfMissing = [&](const std::string& folder) {
    step([&] { if (fs && !fs->FolderExists(folder)) fs->CreateFolder(folder); });
  };
  auto create = [&](const std::string& folder) { step([&] { if (fs) fs->CreateFolder(folder); }); };

  createIfMissing(kDataRoot);
  createIfMissing(kData);
  createIfMissing(kDefaultBackupFolder);  // always the default one, whatever the settings name
  step([&] { if (fs && fs->FolderExists(kDupe)) fs->DeleteFolder(kDupe, true); });
  const std::vector<std::string> workArea = WorkAreaFolders();
  for (const std::string& folder : workArea) create(folder);
  for (const char* name : {"defjunk.dll", "userjunk.dll", "KVO data folder, please do not delete it"}) {
    const std::string file = kData + "\\" + name;
    step([&] { if (fs && !fs->FileExists(file)) fs->CreateTextFile(file, false); });
  }

  auto hide = [&](const std::string& path) { step([&] { plat::IgnoreResult(plat::SetAttributes(path, kHiddenSystem)); }); };
  hide(kDataRoot);
  hide(kData);
  hide(kDefaultBackupFolder);
  for (const std::string& folder : workArea) hide(folder);
  // Every file directly in the data folder, read-only ones included. A link is
  // left alone: its attributes would be set on whatever it points at.
  step([&] {
    auto entries = plat::ListDir(kData);
    if (!entries) return;
    for (const auto& e : *entries)
      if (!e.IsDir() && !e.IsReparse()) hide(kData + "\\" + e.name);
  });
}

}  // namespace kvo
