// The toolkit's model: what every control does without a window.
#include "platform/ui/Controls.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>

namespace kvo::ui {

// ------------------------------------------------------------------ application
std::string App::Title = "Klarvo";

std::function<int(const std::string&, int)> Headless::msgBoxAnswer;
std::function<std::string(const std::string&)> Headless::inputBoxAnswer;
std::vector<std::string> Headless::msgBoxLog;
std::vector<std::string> Headless::inputBoxLog;
std::function<void()> Headless::doEventsHook;
std::function<std::int64_t()> Headless::clockMs;

std::int64_t Headless::NowMs() {
  if (clockMs) return clockMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
std::vector<Form*>& LoadedList() {
  // Never destroyed: forms that are static objects leave it when the program ends.
  static auto* forms = new std::vector<Form*>;
  return *forms;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}
}  // namespace

const std::vector<Form*>& LoadedForms() { return LoadedList(); }

// ------------------------------------------------------------------ control
void Control::Changed(Prop p) {
  if (peer) peer->Sync(*this, p);
  // A frame's move or show moves and shows what it holds.
  if (holdsControls_ && Parent && (p == Prop::Geometry || p == Prop::Visible))
    for (const auto& c : Parent->Controls())
      if (c->container_ == this) c->Changed(p);
}

void Control::SetContainer(Control* frame) {
  for (Control* f = frame; f; f = f->container_)
    if (f == this) return;  // a frame never holds itself
  container_ = frame;
  if (frame) frame->holdsControls_ = true;
  Changed(Prop::Geometry);
  Changed(Prop::Visible);
}

void Control::SetFocus() {
  if (!Parent) return;
  if (peer && peer->Handle() && peer->Handle() != Parent->hWnd()) {
    peer->Sync(*this, Prop::Focus);  // the window reports the move as it happens
    return;
  }
  Parent->MoveFocus(this);
}

bool Control::HasFocus() const { return Parent && Parent->ActiveControl == this; }

void TextBox::UserType(const std::string& chars) {
  for (char ch : chars) {
    int key = static_cast<unsigned char>(ch);
    if (KeyPress) KeyPress(key);
    if (key == 0) continue;
    std::string t = caption_;
    if (key == 8) {
      if (!t.empty()) t.pop_back();
    } else {
      if (MaxLength > 0 && static_cast<int>(t.size()) >= MaxLength) continue;
      t += static_cast<char>(key);
    }
    SetText(t);
    if (Change) Change();
  }
}

// ------------------------------------------------------------------ list box
void ListBox::AddItem(const std::string& t) {
  auto at = items_.end();
  if (Sorted)
    at = std::upper_bound(items_.begin(), items_.end(), t,
                          [](const std::string& a, const Item& b) { return ListView::CompareText(a, b.text) < 0; });
  const auto pos = at - items_.begin();
  items_.insert(at, {t, false});
  if (listIndex_ >= pos) ++listIndex_;
  Changed(Prop::Items);
}

void ListBox::RemoveItem(int i) {
  if (i < 0 || i >= ListCount()) return;
  items_.erase(items_.begin() + i);
  if (listIndex_ == i) listIndex_ = -1;
  else if (listIndex_ > i) --listIndex_;
  Changed(Prop::Items);
}

// ------------------------------------------------------------------ timer
void Timer::Arm() { nextDueMs = interval_ > 0 ? Headless::NowMs() + interval_ : 0; }

bool Timer::TickIfDue(std::int64_t nowMs) {
  if (!enabled_ || interval_ <= 0) {
    nextDueMs = 0;  // stopped: counting starts again when it is switched back on
    return false;
  }
  if (nextDueMs == 0) {
    nextDueMs = nowMs + interval_;
    return false;
  }
  if (nowMs < nextDueMs || inTick_) return false;
  nextDueMs = nowMs + interval_;
  FireTick();
  return true;
}

void Timer::FireTick() {
  if (inTick_ || !Tick) return;
  inTick_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inTick_};
  Tick();
}

void OptionButton::UserClick() {
  if (Parent)
    for (const auto& c : Parent->Controls())
      // Option buttons form one group per frame.
      if (auto* o = dynamic_cast<OptionButton*>(c.get());
          o && o != this && o->Container() == Container() && o->Value())
        o->SetValue(false);
  SetValue(true);
  if (Click) Click();
}

void RunDueTimers() {
  const std::int64_t now = Headless::NowMs();
  // A tick may unload forms: walk a copy and skip the ones gone meanwhile.
  const std::vector<Form*> forms = LoadedList();
  for (Form* f : forms) {
    const auto& loaded = LoadedList();
    if (std::find(loaded.begin(), loaded.end(), f) == loaded.end()) continue;
    for (std::size_t i = 0; i < f->Controls().size(); ++i) {
      auto* t = dynamic_cast<Timer*>(f->Controls()[i].get());
      if (t && !t->peer) t->TickIfDue(now);  // a peer's timer ticks through the window's own timer
    }
  }
}

// ------------------------------------------------------------------ tree view
TreeNode* TreeView::Add(const std::string& parentKey, const std::string& key, const std::string& text, int image) {
  if (byKey_.count(key)) return nullptr;  // keys are unique: the add fails
  TreeNode* parent = nullptr;
  if (!parentKey.empty()) {
    parent = Find(parentKey);
    if (!parent) return nullptr;
  }
  auto node = std::make_unique<TreeNode>();
  node->Key = key;
  node->Text = text;
  node->Image = image;
  node->Parent = parent;
  node->Serial = ++nextSerial_;
  TreeNode* raw = node.get();
  (parent ? parent->Children : roots_).push_back(std::move(node));
  byKey_.emplace(key, raw);
  changedNode = raw;
  removingNode = false;
  Changed(Prop::Items);
  changedNode = nullptr;
  return raw;
}

TreeNode* TreeView::Find(const std::string& key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : it->second;
}

void TreeView::Unindex(TreeNode* n) {
  if (selected_ == n) selected_ = nullptr;
  byKey_.erase(n->Key);
  for (auto& c : n->Children) Unindex(c.get());
}

void TreeView::Remove(const std::string& key) {
  TreeNode* n = Find(key);
  if (!n) return;
  // The peer drops the native item (and its subtree) while the node still exists.
  changedNode = n;
  removingNode = true;
  Changed(Prop::Items);
  changedNode = nullptr;
  removingNode = false;
  Unindex(n);
  auto& siblings = n->Parent ? n->Parent->Children : roots_;
  siblings.erase(std::find_if(siblings.begin(), siblings.end(), [n](const auto& p) { return p.get() == n; }));
}

void TreeView::Clear() {
  roots_.clear();
  byKey_.clear();
  selected_ = nullptr;
  changedNode = nullptr;
  Changed(Prop::Items);
}

std::vector<TreeNode*> TreeView::NodesInAddOrder() const {
  std::vector<TreeNode*> out = AllNodes();
  std::sort(out.begin(), out.end(), [](const TreeNode* a, const TreeNode* b) { return a->Serial < b->Serial; });
  return out;
}

std::vector<TreeNode*> TreeView::AllNodes() const {
  std::vector<TreeNode*> out;
  out.reserve(byKey_.size());
  // Depth first, parents before children, without recursion (folder trees run deep).
  std::vector<const std::vector<std::unique_ptr<TreeNode>>*> levels{&roots_};
  std::vector<std::size_t> pos{0};
  while (!levels.empty()) {
    auto& level = *levels.back();
    std::size_t& i = pos.back();
    if (i >= level.size()) {
      levels.pop_back();
      pos.pop_back();
      continue;
    }
    TreeNode* n = level[i++].get();
    out.push_back(n);
    if (!n->Children.empty()) {
      levels.push_back(&n->Children);
      pos.push_back(0);
    }
  }
  return out;
}

int TreeView::Count() const { return static_cast<int>(byKey_.size()); }

// ------------------------------------------------------------------ list view
int ListView::SelectedIndex() const {
  const auto& rows = Rows();
  int first = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].Selected) continue;
    if (rows[i].Focused) return static_cast<int>(i) + 1;
    if (first == 0) first = static_cast<int>(i) + 1;
  }
  return first;
}

void ListView::SelectOnly(int i) {
  for (int k = 1; k <= Count(); ++k) {
    ListItem& r = At(k - 1);
    r.Selected = r.Focused = k == i;
  }
  changedRow = 0;
  Changed(Prop::ItemState);
}

namespace {
std::vector<bool> SelectionOf(const ListView& list) {
  std::vector<bool> out;
  for (const ListItem& r : list.Rows()) out.push_back(r.Selected);
  return out;
}
}  // namespace

void ListView::UserClick(int i) {
  const std::vector<bool> before = SelectionOf(*this);
  SelectOnly(i);
  if (ItemClick) ItemClick(i);
  if (SelectionChange && SelectionOf(*this) != before) SelectionChange();
}

void ListView::UserKeyDown(int keyCode, int shift) {
  constexpr int kEnd = 35, kHome = 36, kUp = 38, kDown = 40;
  if (KeyDown) KeyDown(keyCode, shift);
  const int n = Count();
  if (n == 0) return;
  int caret = 0;
  for (int i = 1; i <= n && caret == 0; ++i)
    if (Row(i).Focused) caret = i;
  const std::vector<bool> before = SelectionOf(*this);
  switch (keyCode) {
    case kUp: SelectOnly(caret > 1 ? caret - 1 : 1); break;
    case kDown: SelectOnly(caret == 0 ? 1 : std::min(caret + 1, n)); break;
    case kHome: SelectOnly(1); break;
    case kEnd: SelectOnly(n); break;
    default: return;
  }
  if (SelectionChange && SelectionOf(*this) != before) SelectionChange();
}

namespace {
// Decodes one UTF-8 code point (malformed bytes stand for themselves).
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : (c & 0x1F);
  if (extra == 0 || i + extra > s.size()) return c;
  for (int k = 0; k < extra; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return c;
    cp = (cp << 6) | (d & 0x3F);
  }
  i += extra;
  return cp;
}

// Primary weight: controls, then punctuation and symbols, then digits, then letters
// without regard to case, then everything else.
std::uint64_t Weight(char32_t c) {
  if (c >= 'A' && c <= 'Z') c += 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 32;  // Latin-1 capitals
  std::uint64_t group;
  if (c < 0x20) group = 0;
  else if (c < 0x80 && !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z')) group = 1;
  else if (c >= '0' && c <= '9') group = 2;
  else if (c >= 'a' && c <= 'z') group = 3;
  else group = 4;
  return (group << 32) | c;
}
}  // namespace

int ListView::CompareText(const std::string& a, const std::string& b) {
  // ASCII weights from a table; other code points through Weight().
  static const auto table = [] {
    std::array<std::uint64_t, 128> t{};
    for (char32_t c = 0; c < 128; ++c) t[c] = Weight(c);
    return t;
  }();
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    std::uint64_t x, y;
    if (ca < 0x80 && cb < 0x80) {
      if (ca == cb) {
        ++i, ++j;
        continue;
      }
      x = table[ca], y = table[cb];
      ++i, ++j;
    } else {
      x = ca < 0x80 ? table[ca] : Weight(NextCodePoint(a, i));
      if (ca < 0x80) ++i;
      y = cb < 0x80 ? table[cb] : Weight(NextCodePoint(b, j));
      if (cb < 0x80) ++j;
    }
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

const std::string& ListView::SortText(const ListItem& row, int key) {
  static const std::string empty;
  if (key <= 0) return row.Text;
  return key <= static_cast<int>(row.SubItems.size()) ? row.SubItems[key - 1] : empty;
}

namespace {
struct RowOrder {
  int key;
  bool desc;
  bool operator()(const ListItem& a, const ListItem& b) const {
    int c = ListView::CompareText(ListView::SortText(a, key), ListView::SortText(b, key));
    return desc ? c > 0 : c < 0;
  }
};
}  // namespace

void ListView::Settle() const {
  if (gapLen_ != 0) {
    std::move(rows_.begin() + static_cast<std::ptrdiff_t>(gapBegin_ + gapLen_), rows_.end(),
              rows_.begin() + static_cast<std::ptrdiff_t>(gapBegin_));
    rows_.resize(rows_.size() - gapLen_);
    gapBegin_ = gapLen_ = 0;
  }
  if (!sorted_) {
    resort_ = false;
    inOrder_ = rows_.size();
    return;
  }
  RowOrder order{sortKey_, descending_};
  const std::size_t n = rows_.size();
  // Rows are heavy to move and scattered in memory: sort their numbers by a
  // compact copy of the texts, then move each row once.
  std::vector<std::string> keys;
  if (resort_ || n - inOrder_ > 16) {
    keys.reserve(n);
    for (const auto& r : rows_) keys.push_back(SortText(r, sortKey_));
  }
  const bool desc = descending_;
  auto byNumber = [&](std::uint32_t x, std::uint32_t y) {
    int c = CompareText(keys[x], keys[y]);
    return desc ? c > 0 : c < 0;
  };
  auto place = [&](const std::vector<std::uint32_t>& numbers) {
    std::vector<ListItem> out;
    out.reserve(n);
    for (std::uint32_t k : numbers) out.push_back(std::move(rows_[k]));
    rows_.swap(out);
  };
  if (resort_) {
    // One stable sort places the old rows and, after the rows equal to them, the new ones.
    std::vector<std::uint32_t> numbers(n);
    for (std::size_t k = 0; k < n; ++k) numbers[k] = static_cast<std::uint32_t>(k);
    std::stable_sort(numbers.begin(), numbers.end(), byNumber);
    place(numbers);
  } else if (n - inOrder_ <= 16) {
    for (std::size_t k = inOrder_; k < n; ++k) {
      auto at = std::upper_bound(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(k), rows_[k], order);
      std::rotate(at, rows_.begin() + static_cast<std::ptrdiff_t>(k), rows_.begin() + static_cast<std::ptrdiff_t>(k + 1));
    }
  } else {
    std::vector<std::uint32_t> old(inOrder_), added(n - inOrder_), numbers(n);
    for (std::size_t k = 0; k < n; ++k) (k < inOrder_ ? old[k] : added[k - inOrder_]) = static_cast<std::uint32_t>(k);
    std::stable_sort(added.begin(), added.end(), byNumber);
    std::merge(old.begin(), old.end(), added.begin(), added.end(), numbers.begin(), byNumber);  // old rows first on ties
    place(numbers);
  }
  resort_ = false;
  inOrder_ = rows_.size();
}

ListItem& ListView::At(int i) const {
  if (i < 0 || i >= Count()) throw std::out_of_range("ListView row");
  if (inOrder_ != rows_.size() - gapLen_ || resort_) Settle();
  std::size_t k = static_cast<std::size_t>(i);
  return rows_[k < gapBegin_ ? k : k + gapLen_];
}

ListItem& ListView::Add(ListItem item) {
  if (gapLen_ != 0) Settle();
  rows_.push_back(std::move(item));
  if (!sorted_) inOrder_ = rows_.size();
  RowsChanged();
  return rows_.back();
}

void ListView::Remove(int i) {
  if (i < 1 || i > Count()) throw std::out_of_range("ListView row");
  if (inOrder_ != rows_.size() - gapLen_ || resort_) Settle();
  std::size_t k = static_cast<std::size_t>(i - 1);
  if (gapLen_ == 0) {
    gapBegin_ = k;
  } else if (k < gapBegin_) {
    // Rows between k and the gap move to its far side.
    std::move_backward(rows_.begin() + static_cast<std::ptrdiff_t>(k + 1),
                       rows_.begin() + static_cast<std::ptrdiff_t>(gapBegin_),
                       rows_.begin() + static_cast<std::ptrdiff_t>(gapBegin_ + gapLen_));
    gapBegin_ = k;
  } else {
    // Rows between the gap and k move to its near side.
    std::size_t p = k + gapLen_;
    std::move(rows_.begin() + static_cast<std::ptrdiff_t>(gapBegin_ + gapLen_),
              rows_.begin() + static_cast<std::ptrdiff_t>(p), rows_.begin() + static_cast<std::ptrdiff_t>(gapBegin_));
    gapBegin_ = k;
  }
  ++gapLen_;
  rows_[gapBegin_] = ListItem{};  // the removed row's texts go now
  if (gapLen_ == rows_.size()) {
    rows_.clear();
    gapBegin_ = gapLen_ = 0;
  }
  inOrder_ = rows_.size() - gapLen_;
  RowsChanged();
}

void ListView::Clear() {
  rows_.clear();
  gapBegin_ = gapLen_ = inOrder_ = 0;
  resort_ = false;
  RowsChanged();
}

void ListView::Resort() {
  if (!sorted_) {
    // Rows added (or a sort asked for) while sorting was on keep the order they
    // would have had.
    sorted_ = true;
    Settle();
    sorted_ = false;
    return;
  }
  resort_ = true;
  Changed(Prop::Sort);
}

// ------------------------------------------------------------------ busy page
void BusyPage::Complete() {
  busy_ = false;
  if (DocumentComplete) DocumentComplete();
}

std::string BusyPage::ImageSource(const std::string& html) {
  std::string lower(html);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  for (std::size_t at = lower.find("<img"); at != std::string::npos; at = lower.find("<img", at + 4)) {
    std::size_t end = lower.find('>', at);
    if (end == std::string::npos) end = lower.size();
    for (std::size_t s = lower.find("src", at); s != std::string::npos && s < end; s = lower.find("src", s + 3)) {
      // "src" must be an attribute name, not part of another ("datasrc").
      char before = lower[s - 1];
      if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
      std::size_t p = s + 3;
      while (p < end && (lower[p] == ' ' || lower[p] == '\t')) ++p;
      if (p >= end || lower[p] != '=') continue;
      ++p;
      while (p < end && (lower[p] == ' ' || lower[p] == '\t')) ++p;
      if (p >= end) return {};
      if (lower[p] == '"' || lower[p] == '\'') {
        char q = lower[p];
        std::size_t close = html.find(q, p + 1);
        if (close == std::string::npos || close > end) return {};
        return html.substr(p + 1, close - p - 1);
      }
      std::size_t stop = p;
      while (stop < end && lower[stop] != ' ' && lower[stop] != '\t' && lower[stop] != '/') ++stop;
      return html.substr(p, stop - p);
    }
  }
  return {};
}

// ------------------------------------------------------------------ menus
Menu* Menu::AddItem(const std::string& name, const std::string& caption) {
  Items.push_back(std::make_unique<Menu>(name, caption));
  return Items.back().get();
}

Menu* Menu::Find(const std::string& name) {
  if (Name == name) return this;
  for (auto& m : Items)
    if (Menu* found = m->Find(name)) return found;
  return nullptr;
}

// ------------------------------------------------------------------ form
Form::~Form() {
  auto& forms = LoadedList();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

Control* Form::FindControl(const std::string& name, int index) const {
  for (const auto& c : controls_)
    if (c->Index == index && SameNameIgnoringCase(c->Name, name)) return c.get();
  return nullptr;
}

void Form::MoveFocus(Control* to) {
  Control* from = ActiveControl;
  if (from == to) return;
  ActiveControl = to;
  if (from && from->LostFocus) from->LostFocus();
  if (ActiveControl == to && to && to->GotFocus) to->GotFocus();
}

void Form::FocusLost(Control* c) {
  if (!c) return;
  if (ActiveControl == c) ActiveControl = nullptr;
  if (c->LostFocus) c->LostFocus();
}

void Form::FocusGained(Control* c) {
  if (!c || ActiveControl == c) return;
  ActiveControl = c;
  if (c->GotFocus) c->GotFocus();
}

void Form::Load() {
  if (Loaded) return;
  Loaded = true;
  LoadedList().push_back(this);
  // The windows exist before Form_Load runs, so it can hand their handles on.
  if (!peer || !peer->Handle()) CreatePeers(*this);
  Form_Load();
}

void Form::Show(bool modal) {
  if (!Loaded) Load();
  if (!Loaded) return;  // Form_Load unloaded it again
  if (!peer || !peer->Handle()) CreatePeers(*this);
  Shown = true;
  if (peer) peer->Show(modal);  // the window runs Form_Resize once it shows
  else Form_Resize();
}

void Form::Hide() {
  Shown = false;
  if (peer) peer->Hide();
}

void Form::Unload() {
  if (!Loaded) return;
  int cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0) return;
  Loaded = false;
  Shown = false;
  ActiveControl = nullptr;
  auto& forms = LoadedList();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  for (auto& c : controls_)
    if (c->peer) c->peer->Sync(*c, Prop::Destroy);
  if (peer) peer->Sync(*this, Prop::Destroy);
}

}  // namespace kvo::ui
