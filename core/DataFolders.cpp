// Message texts beside the program, and the fixed data area.
#include <string>

#include "core/CoreSupport.h"
#include "core/mdlPubSelf.h"

namespace kvo {

std::string GetText(const std::string& key) {
  // Read afresh every time: the texts are the file's, not the program's.
  std::string text;
  core::Try([&] {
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

// The 27 buckets of each half of the work area, in their order of creation.
std::string Bucket(int i) { return i < 26 ? std::string(1, static_cast<char>('A' + i)) : std::string("other"); }

}  // namespace

void CreateDataFolders() {
  FileSystem* fs = Mod().oFileSystem.get();
  // Each step stands alone: one that fails (or has no file system object) is
  // skipped and the next runs.
  auto step = [](auto&& f) { core::Try(f); };
  auto createIfMissing = [&](const std::string& folder) {
    step([&] { if (fs && !fs->FolderExists(folder)) fs->CreateFolder(folder); });
  };
  auto create = [&](const std::string& folder) { step([&] { if (fs) fs->CreateFolder(folder); }); };

  createIfMissing(kDataRoot);
  createIfMissing(kData);
  createIfMissing(kDefaultBackupFolder);  // always the default one, whatever the settings name
  step([&] { if (fs && fs->FolderExists(kDupe)) fs->DeleteFolder(kDupe, true); });
  create(kDupe);
  create(kScanned);
  create(kCompared);
  for (int i = 0; i < 27; ++i) {
    create(kScanned + "\\" + Bucket(i));
    create(kCompared + "\\" + Bucket(i));
  }
  for (const char* name : {"defjunk.dll", "userjunk.dll", "KVO data folder, please do not delete it"}) {
    const std::string file = kData + "\\" + name;
    step([&] { if (fs && !fs->FileExists(file)) fs->CreateTextFile(file, false); });
  }

  auto hide = [&](const std::string& path) { step([&] { plat::SetAttributes(path, kHiddenSystem); }); };
  hide(kDataRoot);
  hide(kData);
  hide(kDefaultBackupFolder);
  hide(kDupe);
  hide(kScanned);
  hide(kCompared);
  for (int i = 0; i < 27; ++i) {
    hide(kScanned + "\\" + Bucket(i));
    hide(kCompared + "\\" + Bucket(i));
  }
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
