// The toolkit's Windows peers against the real controls.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <stdexcept>

#include "platform/GoOn.h"
#include "platform/HelperLib.h"
#include "platform/Platform.h"
#include "platform/ui/Controls.h"

using namespace kvo::ui;

namespace {

struct TestForm : Form {
  TestForm() : Form("frmToolkit") {
    Caption = "Toolkit test";
    Borderless = true;
    Move(0, 0, 9000, 7500);
  }
  std::vector<std::pair<int, int>> keys;
  bool keysFail = false;  // the key handler throws
  void Form_KeyDown(int key, int shift) override {
    if (keysFail) throw std::runtime_error("key handler failed");
    keys.emplace_back(key, shift);
  }
};

HWND H(const Control& c) { return reinterpret_cast<HWND>(c.hWnd()); }

// Lets the window messages run until the condition holds (or a second passes).
template <class F>
bool PumpUntil(F done) {
  for (int i = 0; i < 100 && !done(); ++i) {
    DoEvents();
    ::Sleep(10);
  }
  return done();
}

void PostClick(HWND h, POINT p) {
  LPARAM lp = MAKELPARAM(p.x, p.y);
  ::PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, lp);
  ::PostMessageW(h, WM_LBUTTONUP, 0, lp);
}

// A point on the check mark of a list view's row, found by hit-testing along the
// row; x is -1 when the row shows no mark.
POINT MarkOfRow(HWND list, int row) {
  RECT r{};
  r.left = LVIR_BOUNDS;
  POINT p{-1, 0};
  if (!::SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r))) return p;
  p.y = (r.top + r.bottom) / 2;
  for (int x = r.left; x < r.left + 40; ++x) {
    LVHITTESTINFO hit{};
    hit.pt = {x, p.y};
    ::SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.flags & LVHT_ONITEMSTATEICON) {
      p.x = x + 4;
      break;
    }
  }
  return p;
}

struct Fixture : ::testing::Test {
  TestForm form;
  TreeView& tree = form.Make<TreeView>("trv");
  ListView& list = form.Make<ListView>("lsv");
  ListBox& checks = form.Make<ListBox>("lst");
  SuperButton& button = form.Make<SuperButton>("sbt");
  CheckBox& box = form.Make<CheckBox>("cbx");
  PictureBox& picture = form.Make<PictureBox>("pic");
  Timer& timer = form.Make<Timer>("tim");
  std::vector<std::string> events;

  void SetUp() override {
    tree.Move(0, 0, 3000, 3000);
    list.Move(3000, 0, 6000, 4500);
    checks.Move(0, 3000, 3000, 1500);
    button.Move(0, 4500, 1500, 450);
    box.Move(1500, 4500, 240, 195);
    picture.Move(3000, 4500, 960, 960);
    button.SetCaption("Scan");
    tree.Add("", "ie", "Internet Explorer");
    tree.Add("ie", "ietif", "Temporary Internet Files");
    tree.Add("ie", "iec", "Cookies");
    list.Columns = {{"Type", 1500}, {"Name", 1500}, {"Size", 900}, {"Location", 2000}, {"", 0}};
    list.BeginUpdate();
    for (int i = 0; i < 100000; ++i) {
      ListItem r;
      r.Text = "Temporary File";
      r.SubItems = {"file" + std::to_string(i) + ".tmp", "1.", "C:\\Temp", "00000001.0"};
      list.Add(std::move(r));
    }
    list.EndUpdate();
    for (const char* s : {"Empty Recycle Bin", "Temporary Files", "Memory Dumps"}) checks.AddItem(s);
    tree.NodeCheck = [this](TreeNode* n) { events.push_back("NodeCheck " + n->Key + (n->Checked ? " on" : " off")); };
    list.ItemCheck = [this](int row) { events.push_back("ItemCheck " + std::to_string(row)); };
    checks.ItemCheck = [this](int i) { events.push_back("lst " + std::to_string(i)); };
    button.Click = [this] { events.push_back("Click sbt"); };
    box.Click = [this] { events.push_back("Click cbx " + std::to_string(box.Value())); };
    picture.MouseUp = [this](int b, int s, int x, int y) {
      events.push_back("MouseUp " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(x) + " " + std::to_string(y));
    };
    form.Load();
    CreatePeers(form);
    form.Show();
    DoEvents();
    events.clear();
  }
  void TearDown() override { form.Unload(); }
};

using ToolkitWine = Fixture;

TEST_F(ToolkitWine, PeersFollowTheModel) {
  ASSERT_NE(form.hWnd(), 0u);
  EXPECT_EQ(::SendMessageW(H(list), LVM_GETITEMCOUNT, 0, 0), 100000);
  EXPECT_EQ(::SendMessageW(H(tree), TVM_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(::SendMessageW(H(checks), LVM_GETITEMCOUNT, 0, 0), 3);
  // Positions in twips through the screen's resolution.
  RECT r;
  ::GetWindowRect(H(button), &r);
  EXPECT_EQ(r.right - r.left, 1500 / App::TwipsPerPixelX());
  EXPECT_EQ(r.bottom - r.top, 450 / App::TwipsPerPixelY());
  wchar_t text[32] = {};
  ::GetWindowTextW(H(button), text, 32);
  EXPECT_STREQ(text, L"Scan");

  // Rows removed and added reach the virtual list as its count, once the loop runs.
  auto shown = [&] { return static_cast<int>(::SendMessageW(H(list), LVM_GETITEMCOUNT, 0, 0)); };
  for (int i = list.Count(); i > 99990; --i) list.Remove(i);
  EXPECT_TRUE(PumpUntil([&] { return shown() == 99990; }));
  list.Clear();
  EXPECT_TRUE(PumpUntil([&] { return shown() == 0; }));

  // Changes one row at a time, as a scan, Invert Check and the clean make them,
  // cost the list nothing per row.
  {
    DWORD t0 = ::GetTickCount();
    for (int i = 0; i < 20000; ++i) list.Add(ListItem{});
    EXPECT_EQ(shown(), 0);  // nothing done for the window per row
    EXPECT_TRUE(PumpUntil([&] { return shown() == 20000; }));
    for (int i = 1; i <= list.Count(); ++i) list.SetChecked(i, !list.Row(i).Checked);
    for (int i = list.Count(); i >= 1; --i) list.Remove(i);
    EXPECT_TRUE(PumpUntil([&] { return shown() == 0; }));
    std::printf("20000 adds, check changes and removals with the list's window: %lu ms\n", ::GetTickCount() - t0);
  }
  list.Add(ListItem{});
  EXPECT_TRUE(PumpUntil([&] { return shown() == 1; }));
  list.Clear();
  // Column captions given after the window was made (the form's texts do that).
  list.Columns[1].Caption = "File name";
  form.Show();
  wchar_t head[32] = {};
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT;
  col.pszText = head;
  col.cchTextMax = 32;
  ::SendMessageW(H(list), LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&col));
  EXPECT_STREQ(head, L"File name");

  // The list asks the model for its texts.
  ListItem row;
  row.Text = "Cookie";
  row.SubItems = {"a.txt", "0.5"};
  list.Add(row);
  wchar_t cell[64] = {};
  LVITEMW it{};
  it.iSubItem = 1;
  it.pszText = cell;
  it.cchTextMax = 64;
  ::SendMessageW(H(list), LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&it));
  EXPECT_STREQ(cell, L"a.txt");
}

TEST_F(ToolkitWine, ProgramChecksRaiseNoEventsUserClicksDo) {
  TreeNode* n = tree.Find("iec");
  tree.SetExpanded(tree.Find("ie"), true);
  tree.SetChecked(n, true);
  auto nativeChecked = [&](TreeNode* node) {
    return (::SendMessageW(H(tree), TVM_GETITEMSTATE, node->nativeItem, TVIS_STATEIMAGEMASK) >> 12) == 2;
  };
  EXPECT_TRUE(nativeChecked(n));
  DoEvents();
  EXPECT_TRUE(events.empty());

  // The user's click on the mark of "Cookies": find the mark by hit-testing its row.
  RECT item{};
  HTREEITEM handle = reinterpret_cast<HTREEITEM>(n->nativeItem);
  std::memcpy(&item, &handle, sizeof handle);  // the item goes in where the rectangle comes out
  ASSERT_TRUE(::SendMessageW(H(tree), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&item)));
  POINT mark{-1, (item.top + item.bottom) / 2};
  for (int x = 0; x < item.left; ++x) {
    TVHITTESTINFO hit{};
    hit.pt = {x, mark.y};
    ::SendMessageW(H(tree), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.flags & TVHT_ONITEMSTATEICON) {
      mark.x = x + 4;
      break;
    }
  }
  ASSERT_GE(mark.x, 0);
  PostClick(H(tree), mark);
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"NodeCheck iec off"});
  EXPECT_FALSE(n->Checked);
  EXPECT_FALSE(nativeChecked(n));

  // The result list: a click on a row's mark toggles the model's mark.
  events.clear();
  list.SetChecked(2, true);
  EXPECT_TRUE(events.empty());
  const POINT listMark = MarkOfRow(H(list), 1);
  ASSERT_GE(listMark.x, 0);
  PostClick(H(list), listMark);
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"ItemCheck 2"});
  EXPECT_FALSE(list.Row(2).Checked);

  // Button and check box: a program change is silent, a click is not.
  events.clear();
  box.SetValue(1);
  EXPECT_EQ(::SendMessageW(H(box), BM_GETCHECK, 0, 0), 1);
  DoEvents();
  EXPECT_TRUE(events.empty());
  PostClick(H(box), {5, 5});
  PostClick(H(button), {10, 10});
  ASSERT_TRUE(PumpUntil([&] { return events.size() >= 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"Click cbx 0", "Click sbt"}));
}

TEST_F(ToolkitWine, ListSelectionHeaderClicksAndNodeClicks) {
  // The user's selection reaches the model (as the list reports it, row by row).
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  for (int row : {0, 49999, 99999}) ::SendMessageW(H(list), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  EXPECT_TRUE(list.Row(1).Selected && list.Row(50000).Selected && list.Row(100000).Selected);
  EXPECT_FALSE(list.Row(2).Selected);
  state.state = 0;
  ::SendMessageW(H(list), LVM_SETITEMSTATE, 49999, reinterpret_cast<LPARAM>(&state));
  EXPECT_FALSE(list.Row(50000).Selected);
  // Rows removed above a selected row: the list's selection moves with the model's.
  list.Remove(1);
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(H(list), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 99998; }));
  EXPECT_EQ(::SendMessageW(H(list), LVM_GETSELECTEDCOUNT, 0, 0), 1);
  // And the model's selection reaches the list.
  list.SetSelected(8, true);
  EXPECT_TRUE(PumpUntil([&] { return ::SendMessageW(H(list), LVM_GETITEMSTATE, 7, LVIS_SELECTED) == LVIS_SELECTED; }));

  // A click on the second column's header raises ColumnClick(2).
  std::vector<int> columns;
  list.ColumnClick = [&](int c) { columns.push_back(c); };
  HWND header = reinterpret_cast<HWND>(::SendMessageW(H(list), LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  RECT col{};
  ASSERT_TRUE(::SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&col)));
  PostClick(header, {(col.left + col.right) / 2, (col.top + col.bottom) / 2});
  ASSERT_TRUE(PumpUntil([&] { return !columns.empty(); }));
  EXPECT_EQ(columns, std::vector<int>{2});

  // A click on a node's text raises NodeClick and selects it; the mark stays.
  std::vector<std::string> clicks;
  tree.NodeClick = [&](TreeNode* n) { clicks.push_back(n->Key); };
  TreeNode* ie = tree.Find("ie");
  RECT text{};
  HTREEITEM handle = reinterpret_cast<HTREEITEM>(ie->nativeItem);
  std::memcpy(&text, &handle, sizeof handle);
  ASSERT_TRUE(::SendMessageW(H(tree), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text)));
  PostClick(H(tree), {(text.left + text.right) / 2, (text.top + text.bottom) / 2});
  ASSERT_TRUE(PumpUntil([&] { return !clicks.empty(); }));
  EXPECT_EQ(clicks, std::vector<std::string>{"ie"});
  EXPECT_EQ(tree.SelectedItem(), ie);
  EXPECT_FALSE(ie->Checked);
  EXPECT_TRUE(events.empty());
}

// Keys move the real list's selection with no click: the model follows, and every
// move reaches the form as SelectionChange (the Options dialog's buttons hang on it).
TEST_F(ToolkitWine, KeysThatMoveTheListsSelectionRaiseSelectionChange) {
  int changes = 0;
  list.SelectionChange = [&] { ++changes; };
  ::SetFocus(H(list));
  list.SelectOnly(5);  // the program's own change raises nothing
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(H(list), LVM_GETITEMSTATE, 4, LVIS_SELECTED) == LVIS_SELECTED; }));
  LVITEMW caret{};
  caret.stateMask = caret.state = LVIS_FOCUSED;
  ::SendMessageW(H(list), LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&caret));
  EXPECT_EQ(changes, 0);
  BYTE keys[256] = {};
  const struct {
    WPARAM key;
    int modifier;     // 0, VK_SHIFT or VK_CONTROL, held down
    int selectedRow;  // 1-based, as the form reads it
    int selectedCount;
    bool moves;       // the selection changes
  } steps[] = {{VK_UP, 0, 4, 1, true},           {VK_DOWN, 0, 5, 1, true},     {VK_HOME, 0, 1, 1, true},
               {VK_END, 0, 100000, 1, true},     {VK_UP, VK_SHIFT, 99999, 2, true},
               {VK_DOWN, 0, 100000, 1, true},
               {'A', VK_CONTROL, 100000, 1, false}};  // the list under Wine selects nothing on Ctrl+A
  struct KeysUp {
    ~KeysUp() {
      BYTE none[256] = {};
      ::SetKeyboardState(none);
    }
  } keysUp;
  for (const auto& s : steps) {
    SCOPED_TRACE("key " + std::to_string(s.key));
    // The list reads Shift and Ctrl from the thread's key state.
    keys[VK_SHIFT] = s.modifier == VK_SHIFT ? 0x80 : 0;
    keys[VK_CONTROL] = s.modifier == VK_CONTROL ? 0x80 : 0;
    ::SetKeyboardState(keys);
    const int before = changes;
    ::PostMessageW(H(list), WM_KEYDOWN, s.key, 1);
    ::PostMessageW(H(list), WM_KEYUP, s.key, 0xC0000001);
    if (s.moves) {
      ASSERT_TRUE(PumpUntil([&] { return changes > before && list.SelectedIndex() == s.selectedRow; }))
          << "changes " << changes - before << ", selected row " << list.SelectedIndex();
    } else {
      for (int i = 0; i < 30; ++i, ::Sleep(10)) DoEvents();
      EXPECT_EQ(changes, before);
      EXPECT_EQ(list.SelectedIndex(), s.selectedRow);
    }
    int count = 0;
    for (const ListItem& r : list.Rows()) count += r.Selected ? 1 : 0;
    EXPECT_EQ(count, s.selectedCount);
    EXPECT_EQ(::SendMessageW(H(list), LVM_GETSELECTEDCOUNT, 0, 0), s.selectedCount);  // the model is the list
  }
}

TEST_F(ToolkitWine, ModalFormWaitsAndOwnerComesBack) {
  TestForm dialog;
  dialog.Borderless = false;
  dialog.Caption = "Dialog";
  dialog.Move(1500, 1500, 4500, 3000);
  dialog.Load();  // its window exists from here
  ASSERT_NE(dialog.hWnd(), 0u);
  // The inner area is what the window's client area is.
  RECT client;
  ::GetClientRect(reinterpret_cast<HWND>(dialog.hWnd()), &client);
  EXPECT_NEAR(dialog.ScaleWidth(), client.right * App::TwipsPerPixelX(), App::TwipsPerPixelX());
  EXPECT_NEAR(dialog.ScaleHeight(), client.bottom * App::TwipsPerPixelY(), App::TwipsPerPixelY());
  EXPECT_EQ(form.ScaleWidth(), form.Width);  // no frame
  // What the user does while the dialog is up: close it.
  ::PostMessageW(reinterpret_cast<HWND>(dialog.hWnd()), WM_CLOSE, 0, 0);
  bool ownerDisabled = false;
  timer.Tick = [&] { ownerDisabled = !::IsWindowEnabled(reinterpret_cast<HWND>(form.hWnd())); };
  timer.SetInterval(1);
  dialog.Show(true);  // returns once the dialog is unloaded
  timer.SetInterval(0);
  EXPECT_FALSE(dialog.Loaded);
  EXPECT_TRUE(::IsWindowEnabled(reinterpret_cast<HWND>(form.hWnd())));
  (void)ownerDisabled;  // a timer may or may not get in before the close; not asserted
}

struct Answer {
  const wchar_t* text;
  int button;
} answer;

// Answers the input box once it is up: types the text, presses the button.
void CALLBACK AnswerInputBox(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = ::FindWindowW(L"KvoInputBox", nullptr);
  if (!box) return;
  ::KillTimer(nullptr, id);
  ::SetWindowTextW(::GetDlgItem(box, 100), answer.text);
  ::PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(answer.button), 0);
}

TEST_F(ToolkitWine, InputBoxReturnsTheTypedTextOrNothing) {
  auto answerLater = [] { ::SetTimer(nullptr, 0, 50, AnswerInputBox); };
  answer = {L"logé", IDOK};
  answerLater();
  EXPECT_EQ(InputBox("Extension:", "Klarvo", "tmp"), "log\xC3\xA9");
  answer = {L"ignored", IDCANCEL};
  answerLater();
  EXPECT_EQ(InputBox("Extension:", "Klarvo", "tmp"), "");
}

TEST_F(ToolkitWine, BusyPageLoadsInTheLoopAndPlays) {
  BusyPage& page = form.Make<BusyPage>("webGIF");
  CreatePeers(form);  // the form has its window: nothing is made again
  EXPECT_EQ(page.peer, nullptr);
  form.Unload();
  form.Load();  // a new window, and peers for every control, the page's too
  ASSERT_NE(page.hWnd(), 0u);
  int completed = 0;
  page.DocumentComplete = [&] { ++completed; };
  page.Move(6000, 4500, 700, 700);
  const std::string html = kvo::plat::ProgramFolder() + "\\res\\scan.htm";
  ASSERT_TRUE(kvo::plat::Stat(html)) << html;
  page.Navigate(html);
  EXPECT_TRUE(page.Busy());  // until the message loop has run
  EXPECT_EQ(completed, 0);
  ASSERT_TRUE(PumpUntil([&] { return !page.Busy(); }));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(page.animationPath, kvo::plat::ProgramFolder() + "\\res\\scan_anim.bmp");
}

TEST_F(ToolkitWine, CheckListRaisesItemCheckOnTheUsersChange) {
  const POINT p = MarkOfRow(H(checks), 1);
  ASSERT_GE(p.x, 0);
  PostClick(H(checks), p);
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"lst 1"});
  EXPECT_TRUE(checks.Selected(1));
}

TEST_F(ToolkitWine, MouseKeysAndTimers) {
  // A picture has no window of its own: the form hands it the mouse, in twips.
  int tpp = App::TwipsPerPixelX();
  ::PostMessageW(H(picture), WM_LBUTTONUP, 0, MAKELPARAM(3000 / tpp + 4, 4500 / tpp + 6));
  ::PostMessageW(H(picture), WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(3000 / tpp + 1, 4500 / tpp + 1));
  ASSERT_TRUE(PumpUntil([&] { return events.size() >= 2; }));
  EXPECT_EQ(events[0], "MouseUp 1 0 " + std::to_string(4 * tpp) + " " + std::to_string(6 * tpp));
  EXPECT_EQ(events[1], "MouseUp 2 1 " + std::to_string(tpp) + " " + std::to_string(tpp));

  // Keys reach the form first, also when a child has the focus.
  ::PostMessageW(H(tree), WM_KEYDOWN, VK_F3, 0);
  ASSERT_TRUE(PumpUntil([&] { return !form.keys.empty(); }));
  EXPECT_EQ(form.keys[0].first, VK_F3);
  // Tab moves the focus on to the next control.
  ::SetFocus(H(tree));
  ASSERT_EQ(::GetFocus(), H(tree));
  ::PostMessageW(H(tree), WM_KEYDOWN, VK_TAB, 0);
  EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() != H(tree); }));
  EXPECT_NE(::GetFocus(), nullptr);

  // The timer ticks only when the message loop runs.
  int ticks = 0;
  timer.Tick = [&] { ++ticks; };
  timer.SetInterval(20);
  ::Sleep(200);
  EXPECT_EQ(ticks, 0);
  ASSERT_TRUE(PumpUntil([&] { return ticks > 0; }));
  timer.SetInterval(0);
  int seen = ticks;
  ::Sleep(100);
  DoEvents();
  EXPECT_EQ(ticks, seen);
}

// A handler that throws ends its own message only: what it threw is recorded, and
// the next message arrives as ever.
TEST_F(ToolkitWine, AThrowingHandlerIsRecordedAndTheLoopGoesOn) {
  kvo::plat::ClearSwallowedTrace();
  form.keysFail = true;
  ::PostMessageW(H(tree), WM_KEYDOWN, VK_F3, 0);
  picture.MouseUp = [](int, int, int, int) { throw std::runtime_error("mouse handler failed"); };
  int tpp = App::TwipsPerPixelX();
  ::PostMessageW(H(picture), WM_LBUTTONUP, 0, MAKELPARAM(3000 / tpp + 4, 4500 / tpp + 6));
  ASSERT_TRUE(PumpUntil([] { return kvo::plat::SwallowedTrace().size() >= 2; }));
  std::vector<std::pair<std::string, std::string>> seen;
  for (const auto& e : kvo::plat::SwallowedTrace()) seen.emplace_back(e.where, e.what);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                      {"Form_KeyDown", "key handler failed"}, {"a form window's message", "mouse handler failed"}}));

  form.keysFail = false;
  ::PostMessageW(H(tree), WM_KEYDOWN, VK_F5, 0);
  ASSERT_TRUE(PumpUntil([&] { return !form.keys.empty(); }));
  EXPECT_EQ(form.keys.back().first, VK_F5);
}

TEST_F(ToolkitWine, ListsAndTreesPassTheirMovesAndADragOnlyOnceAway) {
  int tpp = App::TwipsPerPixelX();
  auto record = [this](const char* who) {
    return [this, who](int b, int, int x, int y) {
      events.push_back(std::string("Move ") + who + " " + std::to_string(b) + " " + std::to_string(x) + " " + std::to_string(y));
    };
  };
  tree.MouseMove = record("trv");
  checks.MouseMove = record("lst");
  ::PostMessageW(H(tree), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 30));
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events[0], "Move trv 1 " + std::to_string(20 * tpp) + " " + std::to_string(30 * tpp));

  // A click on a check list's mark that trembles a pixel still checks, and drags nothing.
  events.clear();
  const POINT p = MarkOfRow(H(checks), 2);
  ASSERT_GE(p.x, 0);
  ::PostMessageW(H(checks), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  ::PostMessageW(H(checks), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x + 1, p.y));
  ::PostMessageW(H(checks), WM_LBUTTONUP, 0, MAKELPARAM(p.x + 1, p.y));
  ASSERT_TRUE(PumpUntil([&] { return checks.Selected(2); }));
  DoEvents();
  for (const auto& e : events) EXPECT_EQ(e.rfind("Move lst 1", 0), std::string::npos) << e;

  // Held and moved away from the press: a drag.
  events.clear();
  POINT row{p.x + 60, p.y};
  ::PostMessageW(H(checks), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.x, row.y));
  ::PostMessageW(H(checks), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(row.x + 30, row.y + 2));
  ::PostMessageW(H(checks), WM_LBUTTONUP, 0, MAKELPARAM(row.x + 30, row.y + 2));
  EXPECT_TRUE(PumpUntil([&] {
    return std::find(events.begin(), events.end(),
                     "Move lst 1 " + std::to_string((row.x + 30) * tpp) + " " + std::to_string((row.y + 2) * tpp)) != events.end();
  }));
  EXPECT_TRUE(checks.Selected(2));
}

}  // namespace

namespace {

// A picture that fails to load leaves the one shown; an auto-sized label takes its
// caption's width.
TEST(ToolkitWineShow, FailedPicturesKeepTheLastAndLabelsFitTheirCaption) {
  TestForm form;
  auto& pic = form.Make<PictureBox>("pic");
  pic.Move(0, 0, 960, 960);
  auto& sbt = form.Make<SuperButton>("sbt");
  sbt.Move(0, 1000, 1200, 405);
  auto& sum = form.Make<Label>("lblSum");
  sum.Move(0, 1500, 1950, 195);
  sum.AutoSize = true;
  form.Load();
  form.Show();
  ASSERT_NE(form.hWnd(), 0u);
  for (Control* c : std::initializer_list<Control*>{&pic, &sbt}) {
    SCOPED_TRACE(c->Name);
    c->SetPicture("KVO_TEST_PIC");
    c->SetPicture("NO_SUCH_PICTURE");
    EXPECT_EQ(c->Picture(), "KVO_TEST_PIC");
    c->SetPicture("");  // no picture is a choice, not a failure
    EXPECT_EQ(c->Picture(), "");
  }

  struct Case {
    const char* caption;
    bool widerThanDesign;
  } cases[] = {{"Sum: 32 items, 22.8 KB found.", true}, {"Sum: 1 item", false}};
  int tpp = App::TwipsPerPixelX();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    sum.SetCaption(c.caption);
    EXPECT_EQ(sum.Width() > 1950, c.widerThanDesign);
    EXPECT_EQ(sum.Height(), 195);
    // Measured as the label draws: the whole caption on one line.
    HDC dc = ::GetDC(nullptr);
    LOGFONTW lf{};
    lf.lfHeight = -::MulDiv(8, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    std::wcscpy(lf.lfFaceName, L"Tahoma");
    HFONT font = ::CreateFontIndirectW(&lf);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE ts{};
    std::wstring w(c.caption, c.caption + std::strlen(c.caption));
    ::GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &ts);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(nullptr, dc);
    EXPECT_GE(sum.Width(), ts.cx * tpp);
    EXPECT_LE(sum.Width(), (ts.cx + 4) * tpp);
  }
  form.Unload();
}

// Every tree that shows the same pictures draws them on its own background (the
// second tree as cleanly as the first), and a node shows its selected image only
// while selected, whether it is expanded or not.
TEST(ToolkitWineShow, TreesShareNodePicturesCleanlyAndShowTheSelectedImage) {
  TestForm form;
  auto& first = form.Make<TreeView>("trvFirst");
  auto& second = form.Make<TreeView>("trvSecond");
  first.Move(0, 0, 3000, 3000);
  second.Move(3000, 0, 3000, 3000);
  for (TreeView* t : {&first, &second}) {
    t->ImageList = {"KVO_TEST_NODE", "KVO_TEST_NODE_OPEN"};
    TreeNode* a = t->Add("", "a", "Alpha", 1);
    a->SelectedImage = 2;
    t->Add("a", "a1", "Inner", 1)->SelectedImage = 2;
    t->Add("", "b", "Beta", 1)->SelectedImage = 2;
  }
  form.Load();
  form.Show();
  ASSERT_NE(form.hWnd(), 0u);
  for (TreeView* t : {&first, &second}) {
    SCOPED_TRACE(t->Name);
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(::SendMessageW(H(*t), TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(ImageList_GetImageCount(images), 2);
    // Drawn onto white, the picture's corner (mask colour in the bitmap) stays white.
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = ::SelectObject(dc, canvas);
    for (int i = 0; i < 2; ++i) {
      RECT r{0, 0, 16, 16};
      ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
      ImageList_Draw(images, i, dc, 0, 0, ILD_NORMAL);
      EXPECT_EQ(::GetPixel(dc, 0, 0) & 0xFFFFFF, 0xFFFFFFu) << "image " << i << " draws on a square";
      EXPECT_NE(::GetPixel(dc, 8, 8) & 0xFFFFFF, 0xFFFFFFu) << "image " << i << " draws nothing";
    }
    ::SelectObject(dc, old);
    ::DeleteObject(canvas);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
  }

  auto images = [&](TreeNode* n) {
    TVITEMW it{};
    it.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = reinterpret_cast<HTREEITEM>(n->nativeItem);
    ::SendMessageW(H(second), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    return std::make_pair(it.iImage, it.iSelectedImage);
  };
  const std::pair<int, int> closedOpen{0, 1};
  TreeNode* a = second.Find("a");
  TreeNode* b = second.Find("b");
  second.SetExpanded(a, true);
  EXPECT_EQ(images(a), closedOpen) << "expanded";
  second.SetSelectedItem(b);  // selected and collapsed
  EXPECT_EQ(images(b), closedOpen);
  second.SetNodeText(b, "Beta 2");  // a node's update keeps both
  EXPECT_EQ(images(b), closedOpen);
  HTREEITEM shown = reinterpret_cast<HTREEITEM>(::SendMessageW(H(second), TVM_GETNEXTITEM, TVGN_CARET, 0));
  EXPECT_EQ(shown, reinterpret_cast<HTREEITEM>(b->nativeItem));

  // As drawn: the picture left of each node's text, the selected node's the open one.
  {
    RECT client;
    ::GetClientRect(H(second), &client);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = ::SelectObject(dc, canvas);
    ::SendMessageW(H(second), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(::SendMessageW(H(second), TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
    // Which image is drawn in the node's row left of its text: 0, 1, or -1 neither.
    auto drawnPicture = [&](TreeNode* n) {
      RECT text{};
      *reinterpret_cast<HTREEITEM*>(&text) = reinterpret_cast<HTREEITEM>(n->nativeItem);
      ::SendMessageW(H(second), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text));
      HDC ref = ::CreateCompatibleDC(screen);
      HBITMAP refBmp = ::CreateCompatibleBitmap(screen, 16, 16);
      HGDIOBJ refOld = ::SelectObject(ref, refBmp);
      int found = -1;
      for (int i = 0; i < 2 && found < 0; ++i)
        for (int x = std::max<LONG>(0, text.left - 40); x + 16 <= text.left && found < 0; ++x)
          for (int y = text.top - 2; y <= text.top + 2 && found < 0; ++y) {
            ::BitBlt(ref, 0, 0, 16, 16, dc, x, y, SRCCOPY);  // the background as drawn
            ImageList_Draw(list, i, ref, 0, 0, ILD_NORMAL);
            bool same = true;  // rows above the tree's top (a picture taller than its row) left out
            for (int py = std::max(0, -y); py < 16 && same; ++py)
              for (int px = 0; px < 16 && same; ++px) same = ::GetPixel(ref, px, py) == ::GetPixel(dc, x + px, y + py);
            if (same) found = i;
          }
      ::SelectObject(ref, refOld);
      ::DeleteObject(refBmp);
      ::DeleteDC(ref);
      return found;
    };
    EXPECT_EQ(drawnPicture(a), 0) << "expanded, not selected";
    EXPECT_EQ(drawnPicture(b), 1) << "selected, collapsed";
    ::SelectObject(dc, old);
    ::DeleteObject(canvas);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
  }
  form.Unload();
}

// The icons loaded for a form's window are its own, and go with the window.
TEST(ToolkitWineShow, AFormsIconsGoWithItsWindow) {
  TestForm form;
  form.Icon = "KVO_TEST_ICON";
  form.Load();
  form.Show();
  ASSERT_NE(form.hWnd(), 0u);
  HICON icons[] = {reinterpret_cast<HICON>(::SendMessageW(reinterpret_cast<HWND>(form.hWnd()), WM_GETICON, ICON_BIG, 0)),
                   reinterpret_cast<HICON>(::SendMessageW(reinterpret_cast<HWND>(form.hWnd()), WM_GETICON, ICON_SMALL, 0))};
  auto alive = [](HICON icon) {
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info)) return false;
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return true;
  };
  for (HICON icon : icons) {
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(alive(icon));
  }
  form.Unload();
  EXPECT_EQ(form.hWnd(), 0u);
  for (HICON icon : icons) EXPECT_FALSE(alive(icon));
}

// Every kind of control on one form, as the program's windows use them. Under a
// display (KVO_TOOLKIT_SHOW_MS) it stays up that long for a screenshot.
TEST(ToolkitWineShow, EveryControlDrawsFromItsModel) {
  TestForm form;
  form.BackColor = 0x00BE7642u;
  auto& title = form.Make<Label>("lblTitle");
  title.Move(150, 150, 4000, 400);
  title.SetCaption("Klarvo toolkit");
  title.FontSize = 14;
  title.FontBold = true;
  title.SetForeColor(0x00FFFFFFu);
  auto& link = form.Make<Label>("lblLink");
  link.Move(4500, 200, 2000, 300);
  link.SetCaption("Options...");
  link.FontUnderline = true;
  link.MousePointer = 99;
  link.SetForeColor(0x0000FFFFu);
  auto& opaque = form.Make<Label>("lblOpaque");
  opaque.Move(150, 600, 3000, 500);
  opaque.BackStyleOpaque = true;
  opaque.SetBackColor(0x00F9F2EDu);
  opaque.SetBorderStyle(1);
  opaque.SetCaption("An opaque label with a border and text that wraps onto a second line.");
  auto& pic = form.Make<PictureBox>("pic");
  pic.Move(3300, 600, 960, 960);
  pic.SetBackColor(0x00FFFFFFu);
  pic.SetBorderStyle(1);
  auto& tree = form.Make<TreeView>("trv");
  tree.Move(150, 1700, 3000, 2500);
  tree.Add("", "ie", "Internet Explorer");
  tree.Add("ie", "ietif", "Temporary Internet Files");
  tree.Add("ie", "iec", "Cookies");
  tree.Add("", "we", "Windows Explorer");
  tree.SetBold(tree.Find("ie"), true);
  tree.SetChecked(tree.Find("iec"), true);
  tree.SetNodeColours(tree.Find("we"), 0x0000FFFFu, 0x000000C0u);
  tree.SetExpanded(tree.Find("ie"), true);
  auto& list = form.Make<ListView>("lsv");
  list.Move(3300, 1700, 5400, 2500);
  list.Columns = {{"Type", 1600}, {"Name", 1800}, {"Size (KB)", 900}, {"Location", 2000}, {"", 0}};
  for (int i = 0; i < 30; ++i) {
    ListItem r;
    r.Text = i % 3 ? "Temporary File" : "Cookie";
    r.SubItems = {"file" + std::to_string(i) + ".tmp", std::to_string(i) + ".", "C:\\WINDOWS\\Temp", ""};
    r.Checked = i % 2 == 0;
    if (i % 5 == 0) r.ForeColor = 0x000000FFu;
    list.Add(std::move(r));
  }
  auto& checks = form.Make<ListBox>("lst");
  checks.Move(150, 4400, 3000, 1200);
  for (const char* s : {"Empty Recycle Bin", "Temporary Files", "Memory Dumps"}) checks.AddItem(s);
  checks.SetSelected(1, true);
  auto& scan = form.Make<SuperButton>("sbtScan");
  scan.Move(3300, 4400, 1200, 405);
  scan.SetCaption("Scan");
  auto& clean = form.Make<SuperButton>("sbtClean");
  clean.Move(4600, 4400, 1200, 405);
  clean.SetCaption("Clean");
  clean.SetEnabled(false);
  auto& box = form.Make<CheckBox>("cbx");
  box.Move(3300, 4900, 1800, 300);
  box.SetCaption("Check all");
  box.SetBackColor(0x00BE7642u);
  box.SetForeColor(0x00FFFFFFu);
  box.SetValue(1);
  auto& frame = form.Make<Frame>("fra");
  frame.Move(5900, 4300, 2800, 1300);
  frame.SetCaption("Cleaning method");
  auto& opt1 = form.Make<OptionButton>("opt", 0);
  opt1.Move(6000, 4600, 2500, 300);
  opt1.SetCaption("Delete");
  auto& opt2 = form.Make<OptionButton>("opt", 1);
  opt2.Move(6000, 4950, 2500, 300);
  opt2.SetCaption("Recycle Bin");
  opt2.SetValue(true);
  auto& text = form.Make<TextBox>("txt");
  text.Move(3300, 5300, 2400, 315);
  text.SetText("C:\\KVOBak");

  form.Load();
  form.Show();
  ASSERT_NE(form.hWnd(), 0u);
  kvo::SystemHelper().SetListColors(list.hWnd(), -1, 0x00BE7642u, 0x00FFFFFFu);
  kvo::SystemHelper().SetTreeBackColor(tree.hWnd(), 0x00F9F2EDu);
  EXPECT_EQ(static_cast<COLORREF>(::SendMessageW(H(tree), TVM_GETBKCOLOR, 0, 0)), 0x00F9F2EDu);
  EXPECT_EQ(::SendMessageW(H(list), LVM_GETITEMCOUNT, 0, 0), 30);
  EXPECT_EQ(::SendMessageW(H(opt2), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(::IsWindowEnabled(H(clean)));

  // A user's choice of option clears the other one.
  opt1.UserClick();
  EXPECT_EQ(::SendMessageW(H(opt2), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(::SendMessageW(H(opt1), BM_GETCHECK, 0, 0), BST_CHECKED);

  const char* show = std::getenv("KVO_TOOLKIT_SHOW_MS");
  int ms = show ? std::atoi(show) : 0;
  for (int waited = 0; waited <= ms; waited += 20) {
    DoEvents();
    ::Sleep(20);
  }
  form.Unload();
  EXPECT_EQ(form.hWnd(), 0u);
}

}  // namespace
