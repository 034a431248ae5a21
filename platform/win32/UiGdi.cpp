// Colours and the cached brushes, fonts and bitmaps the peers draw with.
#include "platform/win32/UiWin32.h"

namespace kvo::ui::win32 {

COLORREF Colour(std::uint32_t c) {
  if (c & 0x80000000u) return ::GetSysColor(static_cast<int>(c & 0xFFu));
  return static_cast<COLORREF>(c & 0x00FFFFFFu);
}

HBRUSH ColourBrush(std::uint32_t c) {
  if (c & 0x80000000u) return ::GetSysColorBrush(static_cast<int>(c & 0xFFu));
  static std::map<std::uint32_t, HBRUSH> brushes;
  auto it = brushes.find(c);
  if (it != brushes.end()) return it->second;
  HBRUSH b = ::CreateSolidBrush(Colour(c));
  brushes.emplace(c, b);
  return b;
}

HBITMAP ResourceBitmap(const std::string& name) {
  if (name.empty()) return nullptr;
  static std::map<std::string, HBITMAP> bitmaps;
  auto it = bitmaps.find(name);
  if (it != bitmaps.end()) return it->second;
  auto* bmp = static_cast<HBITMAP>(
      ::LoadImageW(Instance(), Wide(name).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  bitmaps.emplace(name, bmp);
  return bmp;
}

HFONT Font(const std::string& name, int points, bool bold, bool underline) {
  static std::map<std::string, HFONT> fonts;
  std::string key = name + "|" + std::to_string(points) + (bold ? "b" : "") + (underline ? "u" : "");
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  LOGFONTW lf{};
  lf.lfHeight = -::MulDiv(points, DpiY(), 72);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = underline ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  std::wstring w = Wide(name.empty() ? std::string("Tahoma") : name);
  wcsncpy(lf.lfFaceName, w.c_str(), LF_FACESIZE - 1);
  HFONT f = ::CreateFontIndirectW(&lf);
  fonts.emplace(key, f);
  return f;
}

HFONT DefaultFont() { return Font("Tahoma", 8, false, false); }

}  // namespace kvo::ui::win32
