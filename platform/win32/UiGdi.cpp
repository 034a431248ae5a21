// Colours and the cached brushes, fonts and bitmaps the peers draw with.
#include "platform/win32/UiWin32.h"

namespace kvo::ui::win32 {

namespace {
// The cached objects, freed when the program ends. Made before main (or at their
// first use, should that come sooner), so they go after every form made later,
// whose windows use them; none stays selected into a DC past a paint. A window
// still destroyed after them (a form held by a constant-initialised global) gets
// no cached object any more.
bool gCachesGone = false;
struct Caches {
  std::map<std::uint32_t, GdiObject<HBRUSH>> brushes;
  std::map<std::string, GdiObject<HBITMAP>> bitmaps;  // nullptr: no such resource
  std::map<std::string, GdiObject<HFONT>> fonts;
  ~Caches() { gCachesGone = true; }
};
Caches& Cached() {
  static Caches caches;
  return caches;
}
[[maybe_unused]] const bool gCachesMadeEarly = (Cached(), true);
}  // namespace

COLORREF Colour(std::uint32_t c) {
  if (IsSystemColour(c)) return ::GetSysColor(SystemColourIndex(c));
  return static_cast<COLORREF>(c & 0x00FFFFFFu);
}

HBRUSH ColourBrush(std::uint32_t c) {
  if (IsSystemColour(c)) return ::GetSysColorBrush(SystemColourIndex(c));
  if (gCachesGone) return nullptr;
  auto& brushes = Cached().brushes;
  auto it = brushes.find(c);
  if (it == brushes.end()) it = brushes.emplace(c, GdiObject<HBRUSH>(::CreateSolidBrush(Colour(c)))).first;
  return it->second.get();
}

HBITMAP ResourceBitmap(const std::string& name) {
  if (name.empty() || gCachesGone) return nullptr;
  auto& bitmaps = Cached().bitmaps;
  auto it = bitmaps.find(name);
  if (it == bitmaps.end()) {
    auto* bmp = static_cast<HBITMAP>(
        ::LoadImageW(Instance(), Widen(name).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    it = bitmaps.emplace(name, GdiObject<HBITMAP>(bmp)).first;
  }
  return it->second.get();
}

HFONT Font(const std::string& name, int points, bool bold, bool underline) {
  if (gCachesGone) return nullptr;
  auto& fonts = Cached().fonts;
  std::string key = name + "|" + std::to_string(points) + (bold ? "b" : "") + (underline ? "u" : "");
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second.get();
  LOGFONTW lf{};
  lf.lfHeight = -::MulDiv(points, DpiY(), 72);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = underline ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  std::wstring w = Widen(name.empty() ? std::string("Tahoma") : name);
  wcsncpy(lf.lfFaceName, w.c_str(), LF_FACESIZE - 1);
  return fonts.emplace(key, GdiObject<HFONT>(::CreateFontIndirectW(&lf))).first->second.get();
}

HFONT DefaultFont() { return Font("Tahoma", 8, false, false); }

}  // namespace kvo::ui::win32
