// Pop-up menus built from the model's menu tree.
#include <vector>

#include "platform/win32/UiWin32.h"

namespace kvo::ui::win32 {

namespace {
void BuildMenu(HMENU h, Menu& m, std::vector<Menu*>& byId) {
  for (auto& item : m.Items) {
    if (!item->Visible) continue;
    if (item->Caption == "-") {
      ::AppendMenuW(h, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING | (item->Enabled ? 0 : MF_GRAYED);
    std::wstring text = Widen(item->Caption.empty() ? item->Name : item->Caption);
    if (!item->Items.empty()) {
      HMENU sub = ::CreatePopupMenu();
      BuildMenu(sub, *item, byId);
      ::AppendMenuW(h, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
    } else {
      byId.push_back(item.get());
      ::AppendMenuW(h, flags, byId.size(), text.c_str());
    }
  }
}
}  // namespace

void FormWindow::PopupMenu(Menu& menu, int xTwips, int yTwips) {
  if (!hwnd_) return;
  HMENU h = ::CreatePopupMenu();
  std::vector<Menu*> byId;
  BuildMenu(h, menu, byId);
  POINT p{PxX(xTwips), PxY(yTwips)};
  if (xTwips < 0 || yTwips < 0) ::GetCursorPos(&p);
  else ::ClientToScreen(hwnd_, &p);
  ::SetForegroundWindow(hwnd_);
  UINT cmd = static_cast<UINT>(
      ::TrackPopupMenu(h, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, p.x, p.y, 0, hwnd_, nullptr));
  ::DestroyMenu(h);
  if (cmd >= 1 && cmd <= byId.size() && byId[cmd - 1]->Click) byId[cmd - 1]->Click();
}

}  // namespace kvo::ui::win32
