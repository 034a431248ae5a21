// The busy page: reads the page and finds the animation it names.
#include "platform/Platform.h"
#include "platform/ui/Controls.h"

namespace kvo::ui {

void BusyPage::Navigate(const std::string& path) {
  pagePath = path;
  animationPath.clear();
  busy_ = true;
  if (auto html = plat::ReadFileBytes(path, 1u << 20)) {
    std::string src = ImageSource(*html);
    for (char& c : src)
      if (c == '/') c = '\\';
    bool absolute = src.size() >= 2 && (src[1] == ':' || (src[0] == '\\' && src[1] == '\\'));
    if (!src.empty()) {
      if (absolute) {
        animationPath = src;
      } else {
        std::size_t slash = path.find_last_of('\\');
        animationPath = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + src;
      }
    }
  }
  Changed(Prop::Value);
  if (!peer) Complete();  // nothing to wait for without a window
}

}  // namespace kvo::ui
