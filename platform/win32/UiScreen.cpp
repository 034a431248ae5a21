// Screen metrics: twips to pixels through the screen's resolution, or a test's screen.
#include "platform/win32/UiWin32.h"

namespace kvo::ui {

using namespace win32;

namespace {
int gScreenW = 0, gScreenH = 0, gTwipsOverride = 0;  // tests' screen; 0: the real one
}  // namespace

int App::TwipsPerPixelX() { return gTwipsOverride ? gTwipsOverride : 1440 / DpiX(); }
int App::TwipsPerPixelY() { return gTwipsOverride ? gTwipsOverride : 1440 / DpiY(); }
int App::ScreenWidthTwips() {
  return gScreenW ? gScreenW * TwipsPerPixelX() : TwipsX(::GetSystemMetrics(SM_CXSCREEN));
}
int App::ScreenHeightTwips() {
  return gScreenH ? gScreenH * TwipsPerPixelY() : TwipsY(::GetSystemMetrics(SM_CYSCREEN));
}
void App::SetScreen(int widthPixels, int heightPixels, int twipsPerPixel) {
  if (widthPixels <= 0 || heightPixels <= 0 || twipsPerPixel <= 0) {
    gScreenW = gScreenH = gTwipsOverride = 0;
    return;
  }
  gScreenW = widthPixels, gScreenH = heightPixels, gTwipsOverride = twipsPerPixel;
}

namespace win32 {

namespace {
int ScreenDpi(int index) {
  static int dpi[2] = {0, 0};
  int& d = dpi[index == LOGPIXELSX ? 0 : 1];
  if (d == 0) {
    WindowDC screen(nullptr);
    d = screen ? ::GetDeviceCaps(screen.get(), index) : 96;
    if (d <= 0) d = 96;
  }
  return d;
}
}  // namespace

int DpiX() { return gTwipsOverride ? 1440 / gTwipsOverride : ScreenDpi(LOGPIXELSX); }
int DpiY() { return gTwipsOverride ? 1440 / gTwipsOverride : ScreenDpi(LOGPIXELSY); }
int PxX(int twips) { return ::MulDiv(twips, DpiX(), 1440); }
int PxY(int twips) { return ::MulDiv(twips, DpiY(), 1440); }
int TwipsX(int px) { return ::MulDiv(px, 1440, DpiX()); }
int TwipsY(int px) { return ::MulDiv(px, 1440, DpiY()); }

}  // namespace win32
}  // namespace kvo::ui
