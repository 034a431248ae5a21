// Windows peers of the list controls: the check list, the check-box tree and the
// virtual report list.
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "platform/HelperLib.h"
#include "platform/win32/UiWin32.h"

namespace kvo::ui::win32 {

namespace {

HWND MakeCommon(FormWindow& form, const wchar_t* cls, DWORD style, Control& c) {
  style |= WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | (c.Shown() ? WS_VISIBLE : 0) | (c.Enabled() ? 0 : WS_DISABLED);
  return ::CreateWindowExW(WS_EX_CLIENTEDGE, cls, L"", style, PxX(c.AbsLeft()), PxY(c.AbsTop()), PxX(c.Width()),
                           PxY(c.Height()), form.hwnd(), nullptr, Instance(), nullptr);
}

bool IsDefaultWindow(std::uint32_t c) { return c == kSystemWindow; }
bool IsDefaultText(std::uint32_t c) { return c == kSystemWindowText; }

int StateImage(bool checked) { return checked ? 2 : 1; }

// Mouse moves over a list or tree reach the control's MouseMove (twips). The left
// button counts as held only once the mouse leaves the system's drag rectangle
// around the press, so a click that trembles stays a click (a mark, a selection).
class HeldMoves {
 public:
  void Press(LPARAM lp) {
    press_ = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    pressed_ = true;
    away_ = false;
  }
  void Move(Control& c, WPARAM wp, LPARAM lp) {
    if (!(wp & MK_LBUTTON)) pressed_ = false;
    if (!c.MouseMove) return;
    POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    int held = (wp & MK_LBUTTON ? kLeftButton : 0) | (wp & MK_RBUTTON ? kRightButton : 0) | (wp & MK_MBUTTON ? kMiddleButton : 0);
    if ((held & kLeftButton) && pressed_ && !away_) {
      away_ = std::abs(p.x - press_.x) > ::GetSystemMetrics(SM_CXDRAG) / 2 ||
              std::abs(p.y - press_.y) > ::GetSystemMetrics(SM_CYDRAG) / 2;
      if (!away_) held &= ~kLeftButton;
    }
    if (held & kLeftButton) away_ = true;
    c.MouseMove(held, ShiftState(), TwipsX(p.x), TwipsY(p.y));
  }
  // A list that sees the drag itself (its own loop took the moves) says so.
  void DragBegun(Control& c, HWND h) {
    // Not once more after a move that told it already, nor with the button up
    // (the window would follow the mouse until the next click).
    bool told = away_;
    away_ = true;
    if (told || !c.MouseMove || ::GetKeyState(VK_LBUTTON) >= 0) return;
    POINT p;
    ::GetCursorPos(&p);
    ::ScreenToClient(h, &p);
    c.MouseMove(kLeftButton, ShiftState(), TwipsX(p.x), TwipsY(p.y));
  }
  // Feeds a subclass's mouse messages in.
  void See(Control& c, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) Press(lp);
    else if (msg == WM_LBUTTONUP) pressed_ = false;
    else if (msg == WM_MOUSEMOVE) Move(c, wp, lp);
  }

 private:
  POINT press_{0, 0};
  bool pressed_ = false, away_ = false;
};

// The helper's row stripe: a light tint of its colour over the other one, so the
// list's own text stays readable on both.
COLORREF Tint(COLORREF colour, COLORREF over, int percent) {
  auto mix = [percent](int a, int b) { return (a * percent + b * (100 - percent) + 50) / 100; };
  return RGB(mix(GetRValue(colour), GetRValue(over)), mix(GetGValue(colour), GetGValue(over)),
             mix(GetBValue(colour), GetBValue(over)));
}

// ------------------------------------------------------------------ check list
class CheckListPeer : public ChildPeer {
 public:
  // With check boxes the marks are the rows' Selected states and the selection is the
  // ListIndex; a plain list shows its Selected rows as the selection.
  CheckListPeer(Control& c, FormWindow& f)
      : ChildPeer(c, MakeCommon(f, WC_LISTVIEWW, Style(static_cast<ListBox&>(c)), c)) {
    if (!hwnd_) return;
    const bool checks = static_cast<ListBox&>(c).Checkboxes;
    ListView_SetExtendedListViewStyle(hwnd_, (checks ? LVS_EX_CHECKBOXES : 0) | LVS_EX_FULLROWSELECT);
    LVCOLUMNW col{};
    col.mask = LVCF_WIDTH;
    col.cx = ColumnWidth();
    ListView_InsertColumn(hwnd_, 0, &col);
    Colours();
    Fill();
    ::SetWindowSubclass(hwnd_, &CheckListPeer::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~CheckListPeer() override {
    if (hwnd_) ::RemoveWindowSubclass(hwnd_, &CheckListPeer::Subclass, 1);
  }
  void Sync(Control& c, Prop what) override {
    switch (what) {
      case Prop::Items: Fill(); break;
      case Prop::ItemState: States(); break;
      case Prop::Colour: Colours(); break;
      case Prop::Geometry:
        ChildPeer::Sync(c, what);
        if (hwnd_) ListView_SetColumnWidth(hwnd_, 0, ColumnWidth());
        break;
      default: ChildPeer::Sync(c, what); break;
    }
  }
  bool OnNotify(NMHDR* nm, LRESULT& result) override {
    if (nm->code == LVN_BEGINDRAG) {
      moves_.DragBegun(control_, hwnd_);
      result = 0;
      return true;
    }
    if (nm->code != LVN_ITEMCHANGED) return false;
    result = 0;
    if (syncing_) return true;
    auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
    auto& list = static_cast<ListBox&>(control_);
    if (!list.Checkboxes) {
      if (!(lv->uChanged & LVIF_STATE)) return true;
      const bool sel = (lv->uNewState & LVIS_SELECTED) != 0;
      if ((lv->uNewState ^ lv->uOldState) & LVIS_SELECTED) {
        // -1: every row.
        for (int i = lv->iItem < 0 ? 0 : lv->iItem; i < list.ListCount() && (lv->iItem < 0 || i == lv->iItem); ++i)
          if (list.Selected(i) != sel) list.SetSelected(i, sel);
      }
      if (lv->iItem >= 0 && (lv->uNewState & LVIS_FOCUSED) && !(lv->uOldState & LVIS_FOCUSED) &&
          list.ListIndex() != lv->iItem)
        list.SetListIndex(lv->iItem);
      return true;
    }
    if (lv->iItem < 0 || lv->iItem >= list.ListCount() || !(lv->uChanged & LVIF_STATE)) return true;
    if ((lv->uNewState ^ lv->uOldState) & LVIS_STATEIMAGEMASK) {
      bool checked = ((lv->uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2;
      if (checked != list.Selected(lv->iItem)) list.SetSelected(lv->iItem, checked);  // raises ItemCheck
    }
    if ((lv->uNewState & LVIS_SELECTED) && !(lv->uOldState & LVIS_SELECTED) && list.ListIndex() != lv->iItem)
      list.SetListIndex(lv->iItem);  // raises ClickItem
    return true;
  }

 private:
  static DWORD Style(ListBox& list) {
    return LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS |
           (list.Checkboxes || !list.MultiSelect ? LVS_SINGLESEL : 0);
  }
  static LRESULT CALLBACK Subclass(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<CheckListPeer*>(data);
    try {
      self->moves_.See(self->control_, msg, wp, lp);
      auto& list = static_cast<ListBox&>(self->control_);
      if (msg == WM_KEYUP && list.KeyUp) list.KeyUp(static_cast<int>(wp), ShiftState());
    } catch (...) {
      plat::GoOnRegardless("a check list's mouse or keys");
    }
    return ::DefSubclassProc(h, msg, wp, lp);
  }
  int ColumnWidth() const {
    RECT r{};
    if (hwnd_) ::GetClientRect(hwnd_, &r);
    return std::max<LONG>(r.right - ::GetSystemMetrics(SM_CXVSCROLL), 20);
  }
  void Colours() {
    if (!hwnd_) return;
    ListView_SetBkColor(hwnd_, Colour(control_.BackColor()));
    ListView_SetTextBkColor(hwnd_, Colour(control_.BackColor()));
    ListView_SetTextColor(hwnd_, Colour(control_.ForeColor()));
    ::InvalidateRect(hwnd_, nullptr, TRUE);
  }
  void Fill() {
    if (!hwnd_) return;
    auto& list = static_cast<ListBox&>(control_);
    syncing_ = true;
    ::SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(hwnd_);
    for (int i = 0; i < list.ListCount(); ++i) {
      std::wstring text = Widen(list.List(i));
      LVITEMW it{};
      it.mask = LVIF_TEXT;
      it.iItem = i;
      it.pszText = text.data();
      ListView_InsertItem(hwnd_, &it);
    }
    syncing_ = false;
    States();
    ::SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
  }
  void States() {
    if (!hwnd_) return;
    auto& list = static_cast<ListBox&>(control_);
    syncing_ = true;
    for (int i = 0; i < list.ListCount(); ++i) {
      std::wstring text = Widen(list.List(i));
      ListView_SetItemText(hwnd_, i, 0, text.data());
      if (!list.Checkboxes) {
        UINT state = (list.Selected(i) ? LVIS_SELECTED : 0) | (i == list.ListIndex() ? LVIS_FOCUSED : 0);
        ListView_SetItemState(hwnd_, i, state, LVIS_SELECTED | LVIS_FOCUSED);
        continue;
      }
      ListView_SetItemState(hwnd_, i, INDEXTOSTATEIMAGEMASK(StateImage(list.Selected(i))), LVIS_STATEIMAGEMASK);
      UINT sel = i == list.ListIndex() ? (LVIS_SELECTED | LVIS_FOCUSED) : 0;
      ListView_SetItemState(hwnd_, i, sel, LVIS_SELECTED | LVIS_FOCUSED);
    }
    syncing_ = false;
  }

  HeldMoves moves_;
};

// ------------------------------------------------------------------ tree
class TreePeer : public ChildPeer {
 public:
  TreePeer(Control& c, FormWindow& f)
      : ChildPeer(c, MakeCommon(f, WC_TREEVIEWW,
                                TVS_HASLINES | TVS_HASBUTTONS | TVS_SHOWSELALWAYS |
                                    (static_cast<TreeView&>(c).LinesAtRoot ? TVS_LINESATROOT : 0),
                                c)),
        form_(f) {
    if (!hwnd_) return;
    auto& tv = static_cast<TreeView&>(control_);
    // Check boxes set after creation: set while the tree is created, their marks draw wrongly.
    if (tv.Checkboxes) ::SetWindowLongW(hwnd_, GWL_STYLE, ::GetWindowLongW(hwnd_, GWL_STYLE) | TVS_CHECKBOXES);
    EnsureImages();
    Colours();
    Rebuild();
    ::SetWindowSubclass(hwnd_, &TreePeer::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~TreePeer() override {
    if (hwnd_) ::RemoveWindowSubclass(hwnd_, &TreePeer::Subclass, 1);
    DestroyWindowNow();
    if (images_) ImageList_Destroy(images_);
  }

  void Sync(Control& c, Prop what) override {
    if (!hwnd_) return;
    auto& tv = static_cast<TreeView&>(control_);
    switch (what) {
      case Prop::Items:
        if (tv.changedNode && tv.removingNode) Delete(tv.changedNode);
        else if (tv.changedNode) Insert(tv.changedNode);
        else Rebuild();
        break;
      case Prop::ItemState:
        if (tv.changedNode) Update(tv.changedNode);
        else for (TreeNode* n : tv.AllNodes()) Update(n);
        break;
      case Prop::Colour: Colours(); break;
      default: ChildPeer::Sync(c, what); break;
    }
  }

  bool OnNotify(NMHDR* nm, LRESULT& result) override {
    auto& tv = static_cast<TreeView&>(control_);
    result = 0;
    switch (nm->code) {
      case NM_CUSTOMDRAW: {
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(nm);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
          result = CDRF_NOTIFYITEMDRAW;
        } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
          auto* n = reinterpret_cast<TreeNode*>(cd->nmcd.lItemlParam);
          if (n && !(cd->nmcd.uItemState & CDIS_SELECTED)) {
            if (!IsDefaultText(n->ForeColor)) cd->clrText = Colour(n->ForeColor);
            if (!IsDefaultWindow(n->BackColor)) cd->clrTextBk = Colour(n->BackColor);
          }
          result = CDRF_DODEFAULT;
        }
        return true;
      }
      case NM_CLICK: {
        // Where the press was (the subclass saw it): the tree changes the mark or the
        // selection after this notice, so look afterwards.
        if (pressed_) Look(pressedOnMark_ ? kMsgAfterClick : kMsgNodeClick, pressed_);
        return true;
      }
      case TVN_KEYDOWN: {
        auto* kd = reinterpret_cast<NMTVKEYDOWN*>(nm);
        if (kd->wVKey == VK_SPACE && tv.Checkboxes)
          if (HTREEITEM item = TreeView_GetSelection(hwnd_)) Look(kMsgAfterClick, item);
        return true;
      }
      case TVN_SELCHANGEDW: {
        auto* v = reinterpret_cast<NMTREEVIEWW*>(nm);
        if (!syncing_ && v->action == TVC_BYKEYBOARD)
          if (auto* n = reinterpret_cast<TreeNode*>(v->itemNew.lParam)) tv.UserClick(n);
        return true;
      }
      case TVN_BEGINDRAGW:
      case TVN_BEGINDRAGA: moves_.DragBegun(control_, hwnd_); return true;
      case TVN_ITEMEXPANDINGW: {
        auto* v = reinterpret_cast<NMTREEVIEWW*>(nm);
        auto* n = reinterpret_cast<TreeNode*>(v->itemNew.lParam);
        if (!syncing_ && n) {
          if (v->action & TVE_EXPAND) tv.UserExpand(n);
          else if (v->action & TVE_COLLAPSE) n->Expanded = false;
        }
        return true;
      }
      default: return false;
    }
  }

  void OnPrivate(UINT msg, WPARAM, LPARAM) override {
    auto& tv = static_cast<TreeView&>(control_);
    HTREEITEM& slot = msg == kMsgAfterClick ? lookCheck_ : lookClick_;
    HTREEITEM item = slot;
    slot = nullptr;
    TreeNode* n = NodeOf(item);
    if (!n) return;
    if (msg == kMsgAfterClick) {
      bool native = (TreeView_GetItemState(hwnd_, item, TVIS_STATEIMAGEMASK) >> 12) == 2;
      if (native != n->Checked) tv.UserCheck(n);  // the user's change: the model follows, NodeCheck
    } else if (msg == kMsgNodeClick) {
      tv.UserClick(n);
    }
  }

 private:
  // Sees the mouse press with its own position (the notices carry none), and looks
  // at the mark once the tree has dealt with the press and with the release.
  static LRESULT CALLBACK Subclass(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<TreePeer*>(data);
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
      TVHITTESTINFO hit{};
      hit.pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      HTREEITEM item = TreeView_HitTest(h, &hit);
      self->pressed_ = (hit.flags & (TVHT_ONITEMSTATEICON | TVHT_ONITEM)) ? item : nullptr;
      self->pressedOnMark_ = (hit.flags & TVHT_ONITEMSTATEICON) != 0;
    }
    try {
      self->moves_.See(self->control_, msg, wp, lp);
    } catch (...) {
      plat::GoOnRegardless("a tree's mouse");
    }
    LRESULT r = ::DefSubclassProc(h, msg, wp, lp);  // handlers it reaches catch their own
    if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_LBUTTONDBLCLK) && self->pressed_ && self->pressedOnMark_)
      self->Look(kMsgAfterClick, self->pressed_);
    return r;
  }
  // Asks for a look at an item once the tree is done with the input. Items are kept
  // here, not in the message, so a node removed meanwhile is never looked at.
  void Look(UINT msg, HTREEITEM item) {
    HTREEITEM& slot = msg == kMsgAfterClick ? lookCheck_ : lookClick_;
    slot = item;
    ::PostMessageW(form_.hwnd(), msg, reinterpret_cast<WPARAM>(hwnd_), 0);
  }
  void ForgetPending() { pressed_ = lookCheck_ = lookClick_ = nullptr; }

  // All mask colour: an image the tree's image lists copy, made once.
  static HBITMAP Blank() {
    static const GdiObject<HBITMAP> b = [] {
      WindowDC screen(nullptr);
      GdiObject<HBITMAP> bmp(::CreateCompatibleBitmap(screen.get(), 16, 16));
      MemoryDC mem(screen.get());
      SelectedObject canvas(mem.get(), bmp.get());
      RECT r{0, 0, 16, 16};
      GdiObject<HBRUSH> magenta(::CreateSolidBrush(RGB(255, 0, 255)));
      ::FillRect(mem.get(), &r, magenta.get());
      return bmp;
    }();
    return b.get();
  }
  TreeNode* NodeOf(HTREEITEM item) const {
    if (!item) return nullptr;
    TVITEMW it{};
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = item;
    if (!TreeView_GetItem(hwnd_, &it)) return nullptr;
    auto* n = reinterpret_cast<TreeNode*>(it.lParam);
    // Only nodes still in the model: a click may arrive after its node went.
    auto& tv = static_cast<TreeView&>(control_);
    return n && tv.Find(n->Key) == n ? n : nullptr;
  }
  void Colours() {
    auto& tv = static_cast<TreeView&>(control_);
    std::uint32_t back = !IsDefaultWindow(tv.TreeBackColor) ? tv.TreeBackColor : tv.BackColor();
    if (auto recorded = TreeBackColourOf(reinterpret_cast<HWND_T>(hwnd_))) back = *recorded;
    TreeView_SetBkColor(hwnd_, IsDefaultWindow(back) ? static_cast<COLORREF>(-1) : Colour(back));
    if (!IsDefaultText(tv.ForeColor())) TreeView_SetTextColor(hwnd_, Colour(tv.ForeColor()));
  }
  // The node images as the model names them now (they may be named after the window).
  void EnsureImages() {
    auto& tv = static_cast<TreeView&>(control_);
    if (tv.ImageList == imageNames_) return;
    imageNames_ = tv.ImageList;
    HIMAGELIST old = images_;
    images_ = nullptr;
    if (!imageNames_.empty()) {
      images_ = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, static_cast<int>(imageNames_.size()), 0);
      for (const auto& name : imageNames_) {
        // The list blackens the mask colour in the bitmap it is given: a copy goes in,
        // so the shared picture keeps its mask colour for the next tree and button.
        HBITMAP shared = ResourceBitmap(name);
        GdiObject<HBITMAP> copy(static_cast<HBITMAP>(
            ::CopyImage(shared ? shared : Blank(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        if (copy) ImageList_AddMasked(images_, copy.get(), RGB(255, 0, 255));
        else ImageList_SetImageCount(images_, ImageList_GetImageCount(images_) + 1);  // keeps the indexes
      }
    }
    TreeView_SetImageList(hwnd_, images_, TVSIL_NORMAL);
    if (old) ImageList_Destroy(old);
  }
  int ImageIndex(int img) const { return images_ && img > 0 ? img - 1 : I_IMAGENONE; }
  int ImageIndex(const TreeNode* n) const { return ImageIndex(n->Image); }
  int SelectedImageIndex(const TreeNode* n) const { return ImageIndex(n->SelectedImage > 0 ? n->SelectedImage : n->Image); }
  void Insert(TreeNode* n) {
    auto& tv = static_cast<TreeView&>(control_);
    EnsureImages();
    if (n->Parent && !n->Parent->nativeItem) return;  // placed with its parent
    syncing_ = true;
    std::wstring text = Widen(n->Text);
    TVINSERTSTRUCTW ins{};
    ins.hParent = n->Parent ? reinterpret_cast<HTREEITEM>(n->Parent->nativeItem) : TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    ins.item.pszText = text.data();
    ins.item.lParam = reinterpret_cast<LPARAM>(n);
    ins.item.iImage = ImageIndex(n);
    ins.item.iSelectedImage = SelectedImageIndex(n);
    ins.item.stateMask = TVIS_BOLD | (tv.Checkboxes ? TVIS_STATEIMAGEMASK : 0);
    ins.item.state = (n->Bold ? TVIS_BOLD : 0) | (tv.Checkboxes ? INDEXTOSTATEIMAGEMASK(StateImage(n->Checked)) : 0);
    HTREEITEM item = TreeView_InsertItem(hwnd_, &ins);
    n->nativeItem = reinterpret_cast<std::uintptr_t>(item);
    if (item && tv.Checkboxes)  // the mark again: some trees take no state image on insert
      TreeView_SetItemState(hwnd_, item, INDEXTOSTATEIMAGEMASK(StateImage(n->Checked)), TVIS_STATEIMAGEMASK);
    for (auto& c : n->Children) Insert(c.get());
    if (item && n->Expanded) ExpandInPlace(item, TVE_EXPAND);
    syncing_ = false;
  }
  // A program's expand leaves the view where it was (the tree would scroll to the
  // children it shows).
  void ExpandInPlace(HTREEITEM item, UINT how) {
    HTREEITEM top = TreeView_GetFirstVisible(hwnd_);
    TreeView_Expand(hwnd_, item, how);
    if (top && TreeView_GetFirstVisible(hwnd_) != top) TreeView_Select(hwnd_, top, TVGN_FIRSTVISIBLE);
  }
  void Forget(TreeNode* n) {
    n->nativeItem = 0;
    for (auto& c : n->Children) Forget(c.get());
  }
  void Delete(TreeNode* n) {
    ForgetPending();
    syncing_ = true;
    if (n->nativeItem) TreeView_DeleteItem(hwnd_, reinterpret_cast<HTREEITEM>(n->nativeItem));
    Forget(n);
    syncing_ = false;
  }
  void Rebuild() {
    auto& tv = static_cast<TreeView&>(control_);
    syncing_ = true;
    ::SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    ForgetPending();
    TreeView_DeleteAllItems(hwnd_);
    for (auto& r : tv.Roots()) Forget(r.get());
    for (auto& r : tv.Roots()) Insert(r.get());
    syncing_ = true;
    if (tv.SelectedItem() && tv.SelectedItem()->nativeItem)
      TreeView_SelectItem(hwnd_, reinterpret_cast<HTREEITEM>(tv.SelectedItem()->nativeItem));
    ::SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
    syncing_ = false;
  }
  void Update(TreeNode* n) {
    auto& tv = static_cast<TreeView&>(control_);
    EnsureImages();
    if (!n->nativeItem) return;
    auto item = reinterpret_cast<HTREEITEM>(n->nativeItem);
    syncing_ = true;
    std::wstring text = Widen(n->Text);
    TVITEMW it{};
    it.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = item;
    it.pszText = text.data();
    it.iImage = ImageIndex(n);
    it.iSelectedImage = SelectedImageIndex(n);
    it.stateMask = TVIS_BOLD | (tv.Checkboxes ? TVIS_STATEIMAGEMASK : 0);
    it.state = (n->Bold ? TVIS_BOLD : 0) | (tv.Checkboxes ? INDEXTOSTATEIMAGEMASK(StateImage(n->Checked)) : 0);
    TreeView_SetItem(hwnd_, &it);
    bool open = (TreeView_GetItemState(hwnd_, item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    if (open != n->Expanded) ExpandInPlace(item, n->Expanded ? TVE_EXPAND : TVE_COLLAPSE);
    if (tv.SelectedItem() == n && TreeView_GetSelection(hwnd_) != item) TreeView_SelectItem(hwnd_, item);
    RECT r;
    if (TreeView_GetItemRect(hwnd_, item, &r, FALSE)) ::InvalidateRect(hwnd_, &r, TRUE);  // colours
    syncing_ = false;
  }

  FormWindow& form_;
  HIMAGELIST images_ = nullptr;
  std::vector<std::string> imageNames_;  // what images_ holds
  HTREEITEM pressed_ = nullptr;  // the item under the last left press
  HTREEITEM lookCheck_ = nullptr, lookClick_ = nullptr;
  bool pressedOnMark_ = false;
  HeldMoves moves_;
};

// ------------------------------------------------------------------ virtual report list
class ReportPeer : public ChildPeer {
 public:
  ReportPeer(Control& c, FormWindow& f)
      : ChildPeer(c, MakeCommon(f, WC_LISTVIEWW,
                                LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS |
                                    (static_cast<ListView&>(c).MultiSelect ? 0 : LVS_SINGLESEL),
                                c)),
        form_(f) {
    if (!hwnd_) return;
    auto& lv = static_cast<ListView&>(control_);
    DWORD ex = LVS_EX_FULLROWSELECT | (lv.Checkboxes ? LVS_EX_CHECKBOXES : 0);
    ListView_SetExtendedListViewStyle(hwnd_, ex);
    // The marks live in the model; the list asks for them with the texts.
    if (lv.Checkboxes) ListView_SetCallbackMask(hwnd_, LVIS_STATEIMAGEMASK);
    EnsureColumns();
    Colours();
    Count();
    ::SetWindowSubclass(hwnd_, &ReportPeer::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~ReportPeer() override {
    if (hwnd_) ::RemoveWindowSubclass(hwnd_, &ReportPeer::Subclass, 1);
  }

  void Sync(Control& c, Prop what) override {
    if (!hwnd_) return;
    switch (what) {
      case Prop::Items:
      case Prop::Sort:
        // Once the message loop runs: a scan adds rows one at a time, and the
        // list's own work per change would cost more than the rows.
        QueueRefresh();
        break;
      case Prop::ItemState: QueueRefresh(); break;  // marks and selection, drawn and matched at once
      case Prop::Caption:
      case Prop::Redraw:
        EnsureColumns();  // the form's texts give the columns their captions
        ChildPeer::Sync(c, what);
        break;
      case Prop::Colour: Colours(); break;
      default: ChildPeer::Sync(c, what); break;
    }
  }

  bool OnNotify(NMHDR* nm, LRESULT& result) override {
    auto& lv = static_cast<ListView&>(control_);
    result = 0;
    switch (nm->code) {
      case LVN_GETDISPINFOW: {
        auto* di = reinterpret_cast<NMLVDISPINFOW*>(nm);
        int row = di->item.iItem;
        if (row < 0 || row >= lv.Count()) return true;
        const ListItem& r = lv.Row(row + 1);
        if ((di->item.mask & LVIF_TEXT) && di->item.pszText && di->item.cchTextMax > 0) {
          // A text longer than the list's buffer is cut to it (a failed conversion
          // would show nothing at all).
          const std::wstring w = Widen(ListView::SortText(r, di->item.iSubItem));
          const std::size_t n = std::min<std::size_t>(w.size(), static_cast<std::size_t>(di->item.cchTextMax - 1));
          std::wmemcpy(di->item.pszText, w.data(), n);
          di->item.pszText[n] = L'\0';
        }
        if ((di->item.mask & LVIF_STATE) && lv.Checkboxes) {
          di->item.state = (di->item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(StateImage(r.Checked));
          di->item.stateMask |= LVIS_STATEIMAGEMASK;
        }
        return true;
      }
      case LVN_ODCACHEHINT:
      case LVN_ODFINDITEMW:
        result = nm->code == LVN_ODFINDITEMW ? -1 : 0;
        return true;
      case NM_CUSTOMDRAW: {
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
          result = CDRF_NOTIFYITEMDRAW;
        } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
          int row = static_cast<int>(cd->nmcd.dwItemSpec);
          if (row >= 0 && row < lv.Count() && (ListView_GetItemState(hwnd_, row, LVIS_SELECTED) & LVIS_SELECTED)) {
            // The selection in the system's colours; while the list is not active, a
            // deeper tint of the stripe (the list would grey it, close to a plain row).
            // Drawn as a plain item, or the list puts its own colours back.
            cd->nmcd.uItemState &= ~CDIS_SELECTED;
            if (::GetFocus() == hwnd_) {
              cd->clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
              cd->clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
            } else {
              auto rows = ListColoursOf(reinterpret_cast<HWND_T>(hwnd_));
              COLORREF base = rows && rows->on ? Colour(rows->first) : ::GetSysColor(COLOR_HIGHLIGHT);
              cd->clrText = Colour(lv.ListForeColor);
              cd->clrTextBk = Tint(base, RGB(255, 255, 255), 45);
            }
          } else if (row >= 0 && row < lv.Count()) {
            std::uint32_t fore = lv.Row(row + 1).ForeColor;
            cd->clrText = Colour(IsDefaultText(fore) ? lv.ListForeColor : fore);
            // The helper's row colouring: the first colour, as a tint, on the 1st, 3rd, ... row.
            if (auto rows = ListColoursOf(reinterpret_cast<HWND_T>(hwnd_)); rows && rows->on)
              cd->clrTextBk = row % 2 == 0 ? Tint(Colour(rows->first), Colour(rows->second), 16) : Colour(rows->second);
          }
          result = CDRF_NEWFONT;
        }
        return true;
      }
      case LVN_ITEMCHANGED: {
        if (syncing_) return true;
        auto* v = reinterpret_cast<NMLISTVIEW*>(nm);
        if ((v->uChanged & LVIF_STATE) && ((v->uNewState ^ v->uOldState) & LVIS_FOCUSED) && v->iItem >= 0 &&
            v->iItem < lv.Count())
          lv.Row(v->iItem + 1).Focused = (v->uNewState & LVIS_FOCUSED) != 0;
        if (!(v->uChanged & LVIF_STATE) || !((v->uNewState ^ v->uOldState) & LVIS_SELECTED)) return true;
        bool sel = (v->uNewState & LVIS_SELECTED) != 0;
        if (v->iItem < 0) {
          for (int i = 1; i <= lv.Count(); ++i) lv.Row(i).Selected = sel;
        } else if (v->iItem < lv.Count()) {
          lv.Row(v->iItem + 1).Selected = sel;
        }
        // Keys move the selection without a click: the form hears of every change.
        if (lv.SelectionChange) lv.SelectionChange();
        return true;
      }
      case LVN_ODSTATECHANGED: {
        if (syncing_) return true;
        auto* v = reinterpret_cast<NMLVODSTATECHANGE*>(nm);
        if (!((v->uNewState ^ v->uOldState) & LVIS_SELECTED)) return true;
        bool sel = (v->uNewState & LVIS_SELECTED) != 0;
        for (int i = std::max(0, v->iFrom); i <= v->iTo && i < lv.Count(); ++i) lv.Row(i + 1).Selected = sel;
        if (lv.SelectionChange) lv.SelectionChange();
        return true;
      }
      case LVN_BEGINDRAG: moves_.DragBegun(control_, hwnd_); return true;
      case LVN_COLUMNCLICK: {
        auto* v = reinterpret_cast<NMLISTVIEW*>(nm);
        if (lv.ColumnClick) lv.ColumnClick(v->iSubItem + 1);
        return true;
      }
      case NM_CLICK: {
        auto* ia = reinterpret_cast<NMITEMACTIVATE*>(nm);
        if (lv.ItemClick && ia->iItem >= 0 && ia->iItem < lv.Count()) lv.ItemClick(ia->iItem + 1);
        return true;
      }
      case NM_DBLCLK:
        if (lv.DblClick) lv.DblClick();
        return true;
      case LVN_KEYDOWN: {
        auto* kd = reinterpret_cast<NMLVKEYDOWN*>(nm);
        if (lv.KeyDown) lv.KeyDown(kd->wVKey, ShiftState());
        return true;
      }
      case NM_RCLICK: {
        // The list reports a right click once the button is up.
        auto* ia = reinterpret_cast<NMITEMACTIVATE*>(nm);
        if (lv.MouseUp) lv.MouseUp(kRightButton, ShiftState(), TwipsX(ia->ptAction.x), TwipsY(ia->ptAction.y));
        return true;
      }
      default: return false;
    }
  }

  void OnPrivate(UINT msg, WPARAM, LPARAM) override {
    if (msg != kMsgSyncSelection) return;
    refreshQueued_ = false;
    auto& lv = static_cast<ListView&>(control_);
    EnsureColumns();
    if (ListView_GetItemCount(hwnd_) != lv.Count()) Count();
    ::InvalidateRect(hwnd_, nullptr, FALSE);
    // The rows may have moved: the selection follows the model.
    // Only the differences: a list may report a change of every row one by one.
    syncing_ = true;
    const int count = lv.Count();
    for (int i = ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(hwnd_, i, LVNI_SELECTED))
      if (i >= count || !lv.Row(i + 1).Selected) ListView_SetItemState(hwnd_, i, 0, LVIS_SELECTED);
    for (int i = 1; i <= count; ++i)
      if (lv.Row(i).Selected && !(ListView_GetItemState(hwnd_, i - 1, LVIS_SELECTED) & LVIS_SELECTED))
        ListView_SetItemState(hwnd_, i - 1, LVIS_SELECTED, LVIS_SELECTED);
    syncing_ = false;
  }

 private:
  // The marks live in the model alone, so the peer toggles them itself: a press on a
  // row's mark or the space bar, kept from the list (which would toggle it again).
  static LRESULT CALLBACK Subclass(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<ReportPeer*>(data);
    auto& lv = static_cast<ListView&>(self->control_);
    try {
      self->moves_.See(lv, msg, wp, lp);
      if (lv.Checkboxes && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)) {
        LVHITTESTINFO hit{};
        hit.pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        int row = ListView_HitTest(h, &hit);
        if (row >= 0 && row < lv.Count() && (hit.flags & LVHT_ONITEMSTATEICON)) {
          ::SetFocus(h);
          lv.UserCheck(row + 1);
          return 0;
        }
      }
      if (lv.Checkboxes && msg == WM_KEYDOWN && wp == VK_SPACE) {
        int focused = ListView_GetNextItem(h, -1, LVNI_FOCUSED);
        if (focused >= 0 && focused < lv.Count()) {
          // Every selected row takes the new mark of the focused one.
          bool mark = !lv.Row(focused + 1).Checked;
          lv.UserCheck(focused + 1);
          for (int i = ListView_GetNextItem(h, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(h, i, LVNI_SELECTED))
            if (i != focused && i < lv.Count() && lv.Row(i + 1).Checked != mark) lv.UserCheck(i + 1);
        }
        return 0;
      }
    } catch (...) {
      plat::GoOnRegardless("a report list's mouse or keys");
      return 0;
    }
    return ::DefSubclassProc(h, msg, wp, lp);
  }
  void Count() {
    auto& lv = static_cast<ListView&>(control_);
    syncing_ = true;
    ListView_SetItemCountEx(hwnd_, lv.Count(), LVSICF_NOSCROLL);
    syncing_ = false;
  }
  // The columns as the model has them now (captions and widths may come after the
  // window, from the form's texts).
  void EnsureColumns() {
    auto& lv = static_cast<ListView&>(control_);
    std::vector<std::pair<std::string, int>> want;
    for (const auto& c : lv.Columns) want.emplace_back(c.Caption, c.Width);
    if (want == columns_) return;
    for (int i = static_cast<int>(columns_.size()) - 1; i >= static_cast<int>(want.size()); --i) ListView_DeleteColumn(hwnd_, i);
    for (std::size_t i = 0; i < want.size(); ++i) {
      std::wstring caption = Widen(want[i].first);
      LVCOLUMNW col{};
      col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      col.pszText = caption.data();
      col.cx = PxX(want[i].second);
      col.iSubItem = static_cast<int>(i);
      if (i < columns_.size()) {
        if (columns_[i] != want[i]) ListView_SetColumn(hwnd_, static_cast<int>(i), &col);
      } else {
        ListView_InsertColumn(hwnd_, static_cast<int>(i), &col);
      }
    }
    columns_ = std::move(want);
  }
  void QueueRefresh() {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    ::PostMessageW(form_.hwnd(), kMsgSyncSelection, reinterpret_cast<WPARAM>(hwnd_), 0);
  }
  void Colours() {
    auto& lv = static_cast<ListView&>(control_);
    ListView_SetBkColor(hwnd_, Colour(lv.ListBackColor));
    ListView_SetTextBkColor(hwnd_, Colour(lv.ListBackColor));
    ListView_SetTextColor(hwnd_, Colour(lv.ListForeColor));
    ::InvalidateRect(hwnd_, nullptr, TRUE);
  }

  FormWindow& form_;
  bool refreshQueued_ = false;
  std::vector<std::pair<std::string, int>> columns_;  // as the window has them
  HeldMoves moves_;
};

}  // namespace

std::unique_ptr<Peer> MakeListPeer(Control& c, FormWindow& form) {
  if (dynamic_cast<ListBox*>(&c)) return std::make_unique<CheckListPeer>(c, form);
  if (dynamic_cast<TreeView*>(&c)) return std::make_unique<TreePeer>(c, form);
  if (dynamic_cast<ListView*>(&c)) return std::make_unique<ReportPeer>(c, form);
  return nullptr;
}

}  // namespace kvo::ui::win32
