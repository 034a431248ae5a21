#include "engine/Catalogue.h"

namespace kvo {

namespace {

constexpr const char* kLastAccessedTemplate = "Last Accessed %s Days Before";

std::vector<CleanFunction> Build() {
  using C = FunctionCategory;
  std::vector<CleanFunction> v;
  auto privacy = [&v](const char* group, const char* id, const char* caption, bool def) {
    int pos = 1;
    for (const auto& f : v)
      if (f.category == C::Privacy && f.group == group) ++pos;
    v.push_back({C::Privacy, group, pos, id, caption, def, false});
  };
  // Rows of the System, Registry and Advanced lists: the caption is the identifier.
  auto row = [&v](C cat, const char* caption, bool def, bool listAll = false) {
    int pos = 1;
    for (const auto& f : v)
      if (f.category == cat) ++pos;
    v.push_back({cat, "", pos, caption, caption, def, listAll});
  };

  privacy("ie", "ietif", "Temporary Internet Files", true);
  privacy("ie", "iec", "Cookies", true);
  privacy("ie", "ieh", "History", true);
  privacy("ie", "iertu", "Recently Typed URLs", true);
  privacy("ie", "ieafh", "Auto-fill Form History", true);
  privacy("ie", "ieaph", "Auto-fill Password History", true);
  privacy("ie", "ietifd", "Temporary Internet Files Detail", false);
  privacy("ie", "iecd", "Cookies Detail", false);
  privacy("ie", "ieif", "Index.dat Files", true);
  privacy("we", "werud", "Recently Used Documents", true);
  privacy("we", "werh", "Run History (in Start menu)", true);
  privacy("we", "wesh", "Search History", true);
  privacy("we", "weurah", "User Ran Applications History", true);
  privacy("we", "weosh", "Open/Save History", true);
  privacy("we", "weoem", "Other Explorer MRUs", true);

  row(C::System, "Empty Recycle Bin", false);
  row(C::System, "Temporary Files", true);
  row(C::System, "Memory Dumps", true);
  row(C::System, "CHKDSK File Fragments", true);
  row(C::System, "Windows Log Files", false);
  row(C::System, "Windows System Logs", true);
  row(C::System, "Invalid Shortcuts in User Folders", true);
  row(C::System, "Uninstall Files for Windows Update", true);
  row(C::System, "Windows Update Source Files", true);
  row(C::System, "Menu Order Caches", true);
  row(C::System, "Tray Notifications Cache", true);
  row(C::System, "Windows Size and Location Caches", true);
  row(C::System, "Old Prefetch data", true);

  row(C::Registry, "Missing Shared DLLs", false);
  row(C::Registry, "ActiveX and Class Issues", false);
  row(C::Registry, "Type Libraries Issues", false);
  row(C::Registry, "Application Shells Issues", true);
  row(C::Registry, "Fonts Issues", true);
  row(C::Registry, "Application Paths Issues", true);
  row(C::Registry, "Help Files Issues", true);
  row(C::Registry, "Redundant Installers", false);
  row(C::Registry, "Obsolete Software", false);
  row(C::Registry, "Run at Startup Issues", true);
  row(C::Registry, "Start Menu Ordering Issues", true);
  row(C::Registry, "MUI Cache Issues", true);
  row(C::Registry, "Uninstaller Issues", true);
  row(C::Registry, "Appearance Schemes", false, true);
  row(C::Registry, "Cursor Schemes", false, true);
  row(C::Registry, "Internet Country Codes", false, true);
  row(C::Registry, "Time Zones", false, true);

  row(C::Advanced, "Invalid Shortcuts", false);
  row(C::Advanced, "Duplicate Files", false);
  row(C::Advanced, "Empty Folders and Files", false);
  row(C::Advanced, kLastAccessedTemplate, false);
  row(C::Advanced, "Redundant DLLs", false);
  row(C::Advanced, "Junk Files", false);
  return v;
}

}  // namespace

const std::vector<CleanFunction>& Catalogue() {
  static const std::vector<CleanFunction> catalogue = Build();
  return catalogue;
}

std::vector<const CleanFunction*> FunctionsOf(FunctionCategory category) {
  std::vector<const CleanFunction*> out;
  for (const auto& f : Catalogue())
    if (f.category == category) out.push_back(&f);
  return out;
}

const CleanFunction* FindFunction(const std::string& id) {
  for (const auto& f : Catalogue())
    if (f.id == id) return &f;
  return nullptr;
}

std::string DefaultOneClickList() {
  std::string s = "|";
  for (const auto& f : Catalogue())
    if (f.oneClickDefault) s += f.id + "|";
  return s;
}

std::string LastAccessedCaption(const std::string& days) {
  return "Last Accessed " + days + " Days Before";
}

std::string ListCaption(const CleanFunction& f, const std::string& days) {
  return f.caption == kLastAccessedTemplate ? LastAccessedCaption(days) : f.caption;
}

}  // namespace kvo
