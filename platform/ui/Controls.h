// The window toolkit: controls are C++ objects that own their state. A control
// may have a native peer (a real window in the Windows build) that is kept in
// step through Changed(); without a peer (native tests) the state is all there is
// and tests fire the events themselves.
//
// Units: positions and sizes are twips. Colours are 0x00BBGGRR; values from
// 0x80000000 up name system colours.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvo::ui {

class Control;
class Form;

// What changed, so a peer can update only that.
enum class Prop {
  Geometry, Visible, Enabled, Caption, Picture, Border, Colour, Font,
  Items,      // rows, nodes, list entries added/removed/cleared
  ItemState,  // check marks, selection, colours of existing items
  Sort, Value, Redraw, Destroy,
  Focus,      // the program gives the control the focus
  Selection   // a text box's selected text
};

class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Sync(Control& c, Prop what) = 0;
  virtual std::uintptr_t Handle() const = 0;
};

// Mouse buttons as the handlers receive them.
enum MouseButton { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

// System colours: the peer shows the system's current colour of that element,
// the one whose index the low byte holds.
inline constexpr std::uint32_t kSystemColourFlag = 0x80000000u;
inline constexpr std::uint32_t kSystemWindow = 0x80000005u;
inline constexpr std::uint32_t kSystemWindowFrame = 0x80000006u;
inline constexpr std::uint32_t kSystemWindowText = 0x80000008u;
inline constexpr std::uint32_t kSystemButtonFace = 0x8000000Fu;
constexpr bool IsSystemColour(std::uint32_t c) { return (c & kSystemColourFlag) != 0; }
constexpr int SystemColourIndex(std::uint32_t c) { return static_cast<int>(c & 0xFFu); }

// Border styles of a control (a page picture with a border is the current page).
inline constexpr int kBorderNone = 0;
inline constexpr int kBorderFixedSingle = 1;

// How a label sets its caption in its box.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 1;
inline constexpr int kAlignCentre = 2;

// A form's window state.
inline constexpr int kWindowNormal = 0;
inline constexpr int kWindowMinimised = 1;
inline constexpr int kWindowMaximised = 2;

// Mouse pointers over a control.
inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerCustom = 99;  // the hand

// Message box styles (buttons + icon) and the answers MsgBox returns.
inline constexpr int kMsgOk = 0;
inline constexpr int kMsgOkCancelQuestion = 33;
inline constexpr int kMsgYesNoCancelQuestion = 35;
inline constexpr int kMsgExclamation = 48;
inline constexpr int kMsgInformation = 64;
inline constexpr int kMsgYesNoInformation = 68;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

using MouseHandler = std::function<void(int button, int shift, int x, int y)>;
using SimpleHandler = std::function<void()>;

class Control {
 public:
  explicit Control(std::string name, int index = -1) : Name(std::move(name)), Index(index) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  std::string Name;
  int Index;  // position in an indexed group, -1 when not in one
  Form* Parent = nullptr;
  std::unique_ptr<Peer> peer;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { left_ = v; Changed(Prop::Geometry); }
  void SetTop(int v) { top_ = v; Changed(Prop::Geometry); }
  void SetWidth(int v) { width_ = v; Changed(Prop::Geometry); }
  void SetHeight(int v) { height_ = v; Changed(Prop::Geometry); }
  void Move(int l, int t) { left_ = l; top_ = t; Changed(Prop::Geometry); }
  void Move(int l, int t, int w, int h) { left_ = l; top_ = t; width_ = w; height_ = h; Changed(Prop::Geometry); }

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; Changed(Prop::Visible); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; Changed(Prop::Enabled); }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; Changed(Prop::Caption); }

  std::uint32_t BackColor() const { return back_; }
  std::uint32_t ForeColor() const { return fore_; }
  void SetBackColor(std::uint32_t c) { back_ = c; Changed(Prop::Colour); }
  void SetForeColor(std::uint32_t c) { fore_ = c; Changed(Prop::Colour); }

  int BorderStyle() const { return border_; }
  void SetBorderStyle(int b) { border_ = b; Changed(Prop::Border); }

  // A bitmap resource name ("SYS_STTC"); "" for none.
  const std::string& Picture() const { return picture_; }
  void SetPicture(const std::string& resource) { picture_ = resource; Changed(Prop::Picture); }
  // A peer puts back the picture it still shows when the new one fails to load.
  void KeepPicture(const std::string& resource) { picture_ = resource; }

  std::uintptr_t hWnd() const { return peer ? peer->Handle() : 0; }
  void Refresh() { Changed(Prop::Redraw); }

  // The frame that holds the control: its Left and Top are then inside the frame,
  // and it shows only while the frame (and the frame's own frame) shows.
  Control* Container() const { return container_; }
  void SetContainer(Control* frame);
  int AbsLeft() const { return left_ + (container_ ? container_->AbsLeft() : 0); }
  int AbsTop() const { return top_ + (container_ ? container_->AbsTop() : 0); }
  bool Shown() const { return visible_ && (!container_ || container_->Shown()); }

  // Focus: GotFocus and LostFocus run when the focus arrives and leaves, the
  // program's own SetFocus included (see Form::MoveFocus).
  void SetFocus();
  bool HasFocus() const;
  SimpleHandler GotFocus, LostFocus;

  // Events (set by the owning form).
  MouseHandler MouseDown, MouseMove, MouseUp;
  SimpleHandler Click;

  void Changed(Prop p);

 protected:
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true, enabled_ = true;
  std::string caption_;
  std::uint32_t back_ = kSystemWindow, fore_ = kSystemWindowText;
  int border_ = 0;
  std::string picture_;
  Control* container_ = nullptr;
  bool holdsControls_ = false;  // some control names this one as its container
};

class Label : public Control {
 public:
  using Control::Control;
  std::string FontName = "Tahoma";
  int FontSize = 8;
  bool FontBold = false;
  bool FontUnderline = false;
  int Alignment = kAlignLeft;
  int MousePointer = kPointerDefault;
  bool BackStyleOpaque = false;
  // The width follows the caption, on one line (set before the window is shown).
  bool AutoSize = false;
  // "&" marks the access key (underlined); "&&" shows one "&".
  bool UseMnemonic = false;
  // A caption too long for the box at FontSize is drawn up to kShrinkPoints smaller,
  // at the largest size at which it fits.
  bool ShrinkToFit = false;
  static constexpr int kShrinkPoints = 2;
};

class PictureBox : public Control {
 public:
  using Control::Control;
};

// The picture push button of every window.
class SuperButton : public Control {
 public:
  using Control::Control;
};

class CheckBox : public Control {
 public:
  using Control::Control;
  int Value() const { return value_; }  // 0 unchecked, 1 checked, 2 grey
  // A program change raises no Click; only UserClick() does.
  void SetValue(int v) { value_ = v; Changed(Prop::Value); }
  void UserClick() {  // what a mouse click or space bar does
    value_ = value_ == 0 ? 1 : 0;
    Changed(Prop::Value);
    if (Click) Click();
  }

 private:
  int value_ = 0;
};

class OptionButton : public Control {
 public:
  using Control::Control;
  bool Value() const { return value_; }
  void SetValue(bool v) { value_ = v; Changed(Prop::Value); }
  // What the user's click does: this one on, the form's other option buttons off, Click.
  void UserClick();

 private:
  bool value_ = false;
};

class TextBox : public Control {
 public:
  using Control::Control;
  std::string Text() const { return caption_; }
  void SetText(const std::string& t) { SetCaption(t); }
  int MaxLength = 0;
  bool Locked = false;
  SimpleHandler Change;  // the user's edits (the peer reports them)
  // A character the user types, before the box takes it; setting it to 0 drops it.
  std::function<void(int& keyAscii)> KeyPress;
  // The selected part of the text (characters of the UTF-8 text as bytes here).
  int SelStart = 0, SelLength = 0;
  void SelectAll() { SelStart = 0; SelLength = static_cast<int>(caption_.size()); Changed(Prop::Selection); }
  // What the user's typing does without a window: each character through KeyPress,
  // those that pass appended (Backspace, code 8, takes the last one away).
  void UserType(const std::string& chars);
};

// A frame groups controls (their Container); border style 1 draws the frame with
// its caption, 0 leaves it an invisible holder (a dialog's page).
class Frame : public Control {
 public:
  Frame(std::string name, int index = -1) : Control(std::move(name), index) { border_ = kBorderFixedSingle; }
};

// A check-box list: each entry has a text and a check mark (its "Selected" state).
class ListBox : public Control {
 public:
  using Control::Control;
  struct Item {
    std::string text;
    bool selected = false;
  };
  int ListCount() const { return static_cast<int>(items_.size()); }
  const std::string& List(int i) const { return items_.at(i).text; }
  void SetList(int i, const std::string& t) { items_.at(i).text = t; Changed(Prop::ItemState); }
  bool Selected(int i) const { return items_.at(i).selected; }
  // A program change raises ItemCheck as the list control does; handlers guard
  // with their own flags where the program fills the list.
  void SetSelected(int i, bool v) {
    items_.at(i).selected = v;
    Changed(Prop::ItemState);
    if (ItemCheck) ItemCheck(i);
  }
  void AddItem(const std::string& t);
  void Clear() { items_.clear(); listIndex_ = -1; Changed(Prop::Items); }
  int ListIndex() const { return listIndex_; }
  void SetListIndex(int i) { listIndex_ = i; Changed(Prop::ItemState); if (ClickItem) ClickItem(); }
  std::function<void(int item)> ItemCheck;
  SimpleHandler ClickItem;

  // Without check boxes the list is a plain one whose Selected marks are the
  // highlighted rows; MultiSelect lets the user highlight several (Shift, Ctrl).
  bool Checkboxes = true;
  bool MultiSelect = false;
  // Rows kept in alphabetical order (the list control's comparison): AddItem places them.
  bool Sorted = false;
  void RemoveItem(int i);
  std::function<void(int keyCode, int shift)> KeyUp;

 private:
  std::vector<Item> items_;
  int listIndex_ = -1;
};

class Timer : public Control {
 public:
  using Control::Control;
  int Interval() const { return interval_; }
  // Setting an interval (re)starts the count; 0 stops the timer, as does Enabled false.
  void SetInterval(int ms) { interval_ = ms; Arm(); Changed(Prop::Value); }
  SimpleHandler Tick;
  // Called by the message loop only (DoEvents or the main loop).
  std::int64_t nextDueMs = 0;  // toolkit clock (Headless::clockMs); 0 when not armed
  void Arm();
  // Runs Tick when the timer is due at nowMs (and re-arms it). True when it ticked.
  bool TickIfDue(std::int64_t nowMs);
  // Runs Tick now, unless a Tick of this timer is running already (a window timer).
  void FireTick();

 private:
  int interval_ = 0;
  bool inTick_ = false;  // a Tick that runs DoEvents does not tick itself again
};

// ------------------------------------------------------------------ tree view
class TreeView;

struct TreeNode {
  std::string Key;
  std::string Text;
  int Image = 0;
  int SelectedImage = 0;  // shown while the node is selected; 0: Image
  bool Checked = false;
  bool Bold = false;
  bool Expanded = false;
  std::uint32_t BackColor = kSystemWindow;
  std::uint32_t ForeColor = kSystemWindowText;
  TreeNode* Parent = nullptr;
  std::vector<std::unique_ptr<TreeNode>> Children;
  std::uintptr_t nativeItem = 0;  // peer's handle for this node
  std::string Tag;
  std::uint64_t Serial = 0;  // order of adding within its tree
};

class TreeView : public Control {
 public:
  using Control::Control;
  bool Checkboxes = true;
  bool LinesAtRoot = true;  // lines and buttons at the top level (set before the window is made)
  // Adds a node under parentKey ("" for a root); the key must be unique.
  TreeNode* Add(const std::string& parentKey, const std::string& key, const std::string& text, int image = 0);
  TreeNode* Find(const std::string& key) const;
  void Remove(const std::string& key);
  void Clear();
  const std::vector<std::unique_ptr<TreeNode>>& Roots() const { return roots_; }
  // Every node in tree order (depth first, parents before children).
  std::vector<TreeNode*> AllNodes() const;
  // Every node in the order the nodes were added (the tree's own index order).
  std::vector<TreeNode*> NodesInAddOrder() const;
  int Count() const;
  // A program change of the check mark raises no NodeCheck.
  void SetChecked(TreeNode* n, bool v) { n->Checked = v; NodeChanged(n); }
  void SetNodeColours(TreeNode* n, std::uint32_t back, std::uint32_t fore) {
    n->BackColor = back; n->ForeColor = fore; NodeChanged(n);
  }
  void SetBold(TreeNode* n, bool v) { n->Bold = v; NodeChanged(n); }
  void SetNodeText(TreeNode* n, const std::string& t) { n->Text = t; NodeChanged(n); }
  void SetExpanded(TreeNode* n, bool v) { n->Expanded = v; NodeChanged(n); if (v && Expand) Expand(n); }
  // What the user's click on a check box does: flips the mark, then NodeCheck.
  void UserCheck(TreeNode* n) { n->Checked = !n->Checked; NodeChanged(n); if (NodeCheck) NodeCheck(n); }
  void UserClick(TreeNode* n) { selected_ = n; NodeChanged(n); if (NodeClick) NodeClick(n); }
  // The peer's report of a node the user expanded (the mark only, then Expand).
  void UserExpand(TreeNode* n) { n->Expanded = true; if (Expand) Expand(n); }
  void NodeChanged(TreeNode* n) { changedNode = n; Changed(Prop::ItemState); changedNode = nullptr; }
  TreeNode* SelectedItem() const { return selected_; }
  // The program's selection of a node: no NodeClick.
  void SetSelectedItem(TreeNode* n) { selected_ = n; if (n) NodeChanged(n); }
  std::uint32_t TreeBackColor = kSystemWindow;

  std::function<void(TreeNode*)> NodeCheck, NodeClick, Expand;
  std::vector<std::string> ImageList;  // resource names of the node images (1-based in Image)
  TreeNode* selected_ = nullptr;
  // For the peer: the node a Changed(Items/ItemState) is about (being added, about to
  // be removed, re-checked, re-coloured); nullptr when the change is about many nodes.
  TreeNode* changedNode = nullptr;
  bool removingNode = false;  // with changedNode: the Items change is its removal

 private:
  void Unindex(TreeNode* n);
  std::vector<std::unique_ptr<TreeNode>> roots_;
  std::unordered_map<std::string, TreeNode*> byKey_;
  std::uint64_t nextSerial_ = 0;
};

// ------------------------------------------------------------------ list view
struct ListItem {
  std::string Text;                  // first column
  std::vector<std::string> SubItems; // columns 2..n (SubItems[0] is column 2)
  bool Checked = false;
  bool Selected = false;
  bool Focused = false;  // the row the list's caret is on (the last one clicked)
  std::uint32_t ForeColor = kSystemWindowText;
  std::string Tag;                   // tag text (notation)
  std::vector<std::string> TagParts; // the parts the writer gave; readers use these
};

struct ListColumn {
  std::string Caption;
  int Width = 0;  // twips
};

// Report list with check boxes. Rows are a model; the Windows peer shows them
// through a virtual list, so the row count costs nothing to show. The window
// catches up with row changes (count, marks, selection) when the message loop
// next runs, so a scan's or a clean's row-by-row changes cost the window nothing.
class ListView : public Control {
 public:
  using Control::Control;
  std::vector<ListColumn> Columns;
  bool MultiSelect = true;
  bool Checkboxes = true;

  int Count() const { return static_cast<int>(rows_.size() - gapLen_); }
  // 1-based, in display order; throws std::out_of_range outside 1..Count().
  ListItem& Row(int i) { return At(i - 1); }
  const ListItem& Row(int i) const { return At(i - 1); }
  // Appended, or, when sorting is on, placed after the rows that sort equal to it
  // (by its texts at the next read of the list, so a row filled in through the
  // returned reference sorts by its final texts). The reference is good until the
  // next call on the list.
  ListItem& Add(ListItem item);
  // 1-based. Removing rows from the last towards the first costs time linear in the
  // rows passed over in all (the clean's walk), not per removal.
  void Remove(int i);
  void Clear();
  void SetChecked(int i, bool v) { Row(i).Checked = v; changedRow = i; Changed(Prop::ItemState); changedRow = 0; }
  void SetSelected(int i, bool v) { Row(i).Selected = v; changedRow = i; Changed(Prop::ItemState); changedRow = 0; }
  // What the user's click on a row's check box does (the peer calls it): flips the
  // mark, then ItemCheck.
  void UserCheck(int i) { SetChecked(i, !Row(i).Checked); if (ItemCheck) ItemCheck(i); }
  int changedRow = 0;  // for the peer: the row an ItemState change is about, 0 many

  // Sorting by a column's text (0 = first column, k = SubItems[k-1]), with the list
  // control's comparison (CompareText): case-insensitive, stable for equal texts.
  bool Sorted() const { return sorted_; }
  int SortKey() const { return sortKey_; }
  bool SortDescending() const { return descending_; }
  void SetSorted(bool v) { sorted_ = v; Resort(); }
  void SetSortKey(int k) { sortKey_ = k; Resort(); }
  void SetSortDescending(bool d) { descending_ = d; Resort(); }

  // Bulk adds: no peer refresh per row until EndUpdate.
  void BeginUpdate() { ++updating_; }
  void EndUpdate() { if (updating_ > 0 && --updating_ == 0) Changed(Prop::Items); }

  std::uint32_t ListBackColor = kSystemWindow;
  std::uint32_t ListForeColor = kSystemWindowText;
  std::function<void(int column)> ColumnClick;  // 1-based column index
  std::function<void(int row)> ItemCheck;        // the user's check change, 1-based row
  std::function<void(int row)> ItemClick;        // the user's click on a row, 1-based
  SimpleHandler DblClick;
  std::function<void(int keyCode, int shift)> KeyDown;
  // The user changed which rows are selected, by mouse or keys (the peer raises it
  // for every change the list reports); a program's change raises nothing.
  SimpleHandler SelectionChange;
  // What the user's click on a row and a key pressed in the list do (the tests act
  // through them as a user does; the peer's list does the same itself): a click
  // selects the row alone, then ItemClick; a key raises KeyDown, then Up, Down, Home
  // and End put the caret and the selection on a row (Ctrl+A selects nothing, as in
  // the list under Wine). Either raises SelectionChange when the selection changed.
  void UserClick(int i);
  void UserKeyDown(int keyCode, int shift);
  // The selected row that the list's commands act on: the focused row when it is
  // selected, else the first selected; 0 none.
  int SelectedIndex() const;
  // Selects row i alone and puts the caret on it (0: none).
  void SelectOnly(int i);

  const std::vector<ListItem>& Rows() const { Settle(); return rows_; }
  bool Updating() const { return updating_ > 0; }

  // The list control's text comparison: <0, 0, >0. Case-insensitive (ASCII letters
  // and the Latin-1 range of UTF-8 fold), punctuation before digits before letters,
  // as the Windows list sorts; equal texts keep their order.
  static int CompareText(const std::string& a, const std::string& b);
  // The text a row sorts by for a sort key.
  static const std::string& SortText(const ListItem& row, int key);

 private:
  void Resort();
  // Puts the rows in display order: closes the gap that removals leave, sorts after
  // a change of the sort settings, merges rows added since the last read. Sorting
  // is put off until a row is read, so bulk adds and a header click's three
  // settings cost one sort.
  void Settle() const;
  ListItem& At(int i) const;
  void RowsChanged() { if (updating_ == 0) Changed(Prop::Items); }
  // Removed rows leave a gap at [gapBegin_, gapBegin_ + gapLen_) that moves with
  // the removals, so a walk from the end moves each row once.
  mutable std::vector<ListItem> rows_;
  mutable std::size_t gapBegin_ = 0, gapLen_ = 0;
  mutable std::size_t inOrder_ = 0;  // rows_[0, inOrder_) are in order; later ones are new
  mutable bool resort_ = false;      // the sort settings changed
  bool sorted_ = false;
  int sortKey_ = 0;
  bool descending_ = false;
  int updating_ = 0;
};

// The hidden file lister: names of one folder's files matching ";"-joined
// wildcards, hidden and system files included, files only.
class FileListBox : public Control {
 public:
  using Control::Control;
  const std::string& Path() const { return path_; }
  void SetPath(const std::string& p) { path_ = p; Reload(); }
  const std::string& Pattern() const { return pattern_; }
  void SetPattern(const std::string& p) { pattern_ = p; Reload(); }
  int ListCount() const { return static_cast<int>(names_.size()); }
  const std::string& List(int i) const { return names_.at(i); }

 private:
  void Reload();
  std::string path_;
  std::string pattern_ = "*.*";
  std::vector<std::string> names_;
};

// The busy page in place of a browser control: loads a page that names an
// animation and plays it.
class BusyPage : public Control {
 public:
  using Control::Control;
  // Reads the page and the animation it names (<img src="...">, relative to the
  // page's folder). Busy() stays true until the page has loaded; without a peer
  // that is at once, with one the peer calls Complete() from its message loop.
  void Navigate(const std::string& path);
  bool Busy() const { return busy_; }
  void Complete();  // busy_ false, then DocumentComplete
  SimpleHandler DocumentComplete;
  std::string pagePath;       // the page last navigated to
  std::string animationPath;  // the picture the page names, when loaded ("" none)
  bool busy_ = false;
  // The picture named by a page's first <img src="...">, as written; "" when none.
  static std::string ImageSource(const std::string& html);
};

class Menu {
 public:
  Menu() = default;
  explicit Menu(std::string name, std::string caption = "") : Name(std::move(name)), Caption(std::move(caption)) {}
  // The item with that name, this menu or below; nullptr when none.
  Menu* Find(const std::string& name);
  std::string Name;
  std::string Caption;
  bool Visible = true;
  bool Enabled = true;
  std::vector<std::unique_ptr<Menu>> Items;
  SimpleHandler Click;
  Menu* AddItem(const std::string& name, const std::string& caption = "");
};

// ------------------------------------------------------------------ form
class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void Sync(Form& f, Prop what) = 0;
  virtual std::uintptr_t Handle() const = 0;
  virtual void Show(bool modal) = 0;
  virtual void Hide() = 0;
  virtual void PopupMenu(Menu& menu, int xTwips, int yTwips) = 0;
  virtual void CreateControlPeers() = 0;  // after the controls exist
};

class Form {
 public:
  explicit Form(std::string name) : Name(std::move(name)) {}
  virtual ~Form();  // leaves the list of loaded forms
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  std::string Name;
  std::string Caption;
  std::string Icon;  // resource name
  int Left = 0, Top = 0, Width = 0, Height = 0;  // twips, outer
  // The inner (client) area: the outer size less what the frame and caption take.
  int FrameWidth = 0, FrameHeight = 0;  // twips; set by the window (0 without one)
  int ScaleWidth() const { return Width - FrameWidth; }
  int ScaleHeight() const { return Height - FrameHeight; }
  // 0 normal, 1 minimised, 2 maximised.
  int WindowState() const { return windowState_; }
  void SetWindowState(int s) { windowState_ = s; Changed(Prop::Value); }
  bool Enabled = true;
  bool Borderless = false;
  std::uint32_t BackColor = kSystemButtonFace;
  bool Loaded = false;
  bool Shown = false;
  std::unique_ptr<FormPeer> peer;

  // Controls the form owns; the toolkit and the text loader find them by name.
  template <class T>
  T& Make(const std::string& name, int index = -1) {
    auto c = std::make_unique<T>(name, index);
    c->Parent = this;
    T& ref = *c;
    controls_.push_back(std::move(c));
    return ref;
  }
  Control* FindControl(const std::string& name, int index = -1) const;
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  std::vector<Menu*> Menus;  // top-level menus (not shown as a bar)

  // The control that has the focus (nullptr none).
  Control* ActiveControl = nullptr;
  // The focus goes to `to`: it is there before the last control's LostFocus runs,
  // as in the window system, so a LostFocus that gives the focus back makes `to`
  // lose it again; GotFocus runs when the focus is still there afterwards.
  void MoveFocus(Control* to);
  // The window's reports: the focus left c for another control of this form, or
  // arrived at c.
  void FocusLost(Control* c);
  void FocusGained(Control* c);

  std::uintptr_t hWnd() const { return peer ? peer->Handle() : 0; }
  void Move(int l, int t, int w, int h) { Left = l; Top = t; Width = w; Height = h; Changed(Prop::Geometry); }
  void SetEnabled(bool e) { Enabled = e; Changed(Prop::Enabled); }
  void Refresh() { Changed(Prop::Redraw); }
  void Changed(Prop p) { if (peer) peer->Sync(*this, p); }

  // Life cycle as the toolkit drives it.
  void Load();            // once: the peers (CreatePeers), then Form_Load
  void Show(bool modal = false);
  void Hide();
  // Form_Unload (which may cancel), then the peers get Prop::Destroy: their windows
  // go, the peer objects stay until CreatePeers replaces them or the form goes, so an
  // unload from inside a peer's own event never frees the peer under its feet.
  void Unload();
  void PopupMenu(Menu& m, int x, int y) { if (peer) peer->PopupMenu(m, x, y); else if (popupHook) popupHook(m, x, y); }
  std::function<void(Menu&, int, int)> popupHook;  // tests see pop-ups here

  virtual void Form_Load() {}
  // When the form is first shown (its window is on the screen and knows its frame).
  virtual void Form_Resize() {}
  virtual void Form_Unload(int& cancel) { (void)cancel; }
  // Key events: key code and shift state (1 shift, 2 ctrl, 4 alt).
  virtual void Form_KeyDown(int keyCode, int shift) { (void)keyCode; (void)shift; }

 private:
  std::vector<std::unique_ptr<Control>> controls_;
  int windowState_ = 0;
};

// ------------------------------------------------------------------ application
struct App {
  static std::string Title;  // "Klarvo"
  static bool PrevInstance();
  static int ScreenWidthTwips();
  static int ScreenHeightTwips();
  static int TwipsPerPixelX();
  static int TwipsPerPixelY();
  // Tests: a screen of that many pixels at that many twips per pixel (0 = the real
  // screen again in the Windows build; the portable build starts at 1024 x 768, 15).
  static void SetScreen(int widthPixels, int heightPixels, int twipsPerPixel = 15);
};

// Forms loaded and not yet unloaded, in load order.
const std::vector<Form*>& LoadedForms();
// Runs the Tick of every due timer of the loaded forms (the portable message loop).
void RunDueTimers();

// Lets pending window messages (and due timers) run once.
void DoEvents();
// Message box; style one of the kMsg... above, returns one of the kAnswer... .
int MsgBox(const std::string& text, int style, const std::string& title = App::Title);
std::string InputBox(const std::string& prompt, const std::string& title = App::Title,
                     const std::string& defaultText = "");

// Runs the message loop until no form is loaded.
int RunMessageLoop();

// Headless test hooks (native build and Wine tests without a display).
struct Headless {
  static std::function<int(const std::string& text, int style)> msgBoxAnswer;
  static std::function<std::string(const std::string& prompt)> inputBoxAnswer;
  static std::vector<std::string> msgBoxLog;  // "style|text"
  static std::vector<std::string> inputBoxLog;  // "prompt|default text"
  static std::function<void()> doEventsHook;  // runs inside DoEvents (tests click Cancel here)
  // The toolkit's millisecond clock for timers; unset: a monotonic clock.
  static std::function<std::int64_t()> clockMs;
  static std::int64_t NowMs();
};

// Installs the native peers for a form (Windows build): the form's window and one
// for every control, built from their present state. Show() calls it for a form
// without a live window. No-op in the portable build.
void CreatePeers(Form& form);

}  // namespace kvo::ui
