// The Options dialog's frame: opening on a start page, the page tree and the
// one-click tree, switching pages, sizing, closing.
#include <string>

#include "engine/Catalogue.h"
#include "options/OptionsSupport.h"
#include "options/frmPubOptions.h"

namespace kvo {

using options::Try;

namespace {

struct Page {
  const char* key;
  const char* title;
  const char* picture;
  const char* remark;
};
// Node n of the page tree is page n.
constexpr Page kPages[] = {
    {"oc", "One-click Clean/Repair", "ONE32", "OC_REMARK"}, {"jf", "Junk Files", "JUNK32", "JF_REMARK"},
    {"df", "Duplicate Files", "DUP32", "DF_REMARK"},        {"cm", "Cleaning Method", "DEL32", "CM_REMARK"},
    {"oo", "Other Options", "OPT32", "OO_REMARK"}};

constexpr int kPageLeft = 2490;
constexpr int kMargin = 90;

// Images of the image list igl (1-based).
enum : int { kImgLeaf = 2, kImgPrivacy = 6, kImgIE = 7, kImgWE = 8, kImgSystem = 9, kImgRegistry = 10, kImgRegLeaf = 11 };

// The groups of the one-click tree with their functions, in tree order.
struct Group {
  const char* parent;
  const char* key;
  const char* text;
  int image;
  FunctionCategory category;
  const char* functionGroup;
  int leafImage;
};
constexpr Group kGroups[] = {
    {"privacy", "ie", "Internet Explorer", kImgIE, FunctionCategory::Privacy, "ie", kImgLeaf},
    {"privacy", "we", "Windows Explorer", kImgWE, FunctionCategory::Privacy, "we", kImgLeaf},
    {"", "system", "System", kImgSystem, FunctionCategory::System, "", kImgLeaf},
    {"", "registry", "Registry", kImgRegistry, FunctionCategory::Registry, "", kImgRegLeaf}};

ui::Frame& FrameOf(frmPubOptions& d, int page) {
  ui::Frame* frames[] = {&d.fraOC, &d.fraJF, &d.fraDF, &d.fraCM, &d.fraOO};
  return *frames[page - 1];
}

// Every node takes the junk-type list's colours.
void ColourTree(ui::TreeView& tree, const ui::ListView& like) {
  Try([&] {
    if (SystemHelper* sh = Mod().oSystemHelper.get()) sh->SetTreeBackColor(tree.hWnd(), like.ListBackColor);
  });
  tree.TreeBackColor = like.ListBackColor;
  for (ui::TreeNode* n : tree.AllNodes()) Try([&] { tree.SetNodeColours(n, like.ListBackColor, like.ListForeColor); });
}

void AddLeaves(ui::TreeView& tree, const std::string& parent, FunctionCategory category, const std::string& group,
               int image) {
  for (const CleanFunction* f : FunctionsOf(category))
    if (f->group == group) Try([&] { tree.Add(parent, f->id, f->caption, image); });
}

}  // namespace

void frmPubOptions::ShowModal() {
  Load();
  if (!Loaded) return;
  Show(true);  // Form_Resize runs as it shows
}

void frmPubOptions::Form_Load() {
  mdlPubSelf& m = Mod();
  // Back to the design state: no page shown, lists unsorted (the first header click
  // sorts ascending), no focus check pending.
  for (ui::Frame* f : {&fraOC, &fraJF, &fraDF, &fraCM, &fraOO}) f->SetVisible(false);
  for (ui::ListView* l : {&lsvJF, &lsvOO}) {
    l->Clear();
    l->SetSorted(false);
    l->SetSortKey(0);
    l->SetSortDescending(true);
  }
  focusReturnTo_ = nullptr;
  checkingFocus_ = false;
  placed_ = false;
  Try([&] {
    if (m.oUtilityHelper) m.oUtilityHelper->LoadFormTexts(*this, options::TipsFile());
  });

  // The one-click tree: every Privacy, System and Registry function, by group.
  Try([&] {
    trvOC.Clear();
    auto group = [&](const std::string& parent, const char* key, const char* text, int image) {
      if (ui::TreeNode* n = trvOC.Add(parent, key, text, image)) trvOC.SetBold(n, true);
    };
    auto expand = [&](const char* key) {
      if (ui::TreeNode* n = trvOC.Find(key)) trvOC.SetExpanded(n, true);
    };
    trvOC.Add("", "privacy", "Privacy", kImgPrivacy);
    for (const Group& g : kGroups) {
      group(g.parent, g.key, g.text, g.image);
      AddLeaves(trvOC, g.key, g.category, g.functionGroup, g.leafImage);
      expand(g.key);
    }
    if (ui::TreeNode* root = trvOC.Find("privacy")) {
      trvOC.SetExpanded(root, true);
      trvOC.SetBold(root, true);
    }
  });
  ColourTree(trvOC, lsvJF);
  for (ui::ListView* list : {&lsvJF, &lsvOO})
    Try([&] {
      if (m.oSystemHelper) m.oSystemHelper->SetListColors(list->hWnd(), -1, BackColor, 0x00FFFFFFu);
    });

  Try([&] {
    trv.Clear();
    for (int n = 1; n <= 5; ++n) trv.Add("", kPages[n - 1].key, kPages[n - 1].title, n);
  });
  ColourTree(trv, lsvJF);

  Try([&] { LoadOptions(); });

  Try([&] {
    // A start page outside 1 to 5 finds no node: no page is shown.
    if (iStartPage >= 1 && iStartPage <= static_cast<int>(trv.Roots().size()))
      trv_NodeClick(trv.Roots()[static_cast<std::size_t>(iStartPage - 1)].get());
  });
}

void frmPubOptions::trv_NodeClick(ui::TreeNode* node) {
  if (!node) return;
  for (ui::Frame* f : {&fraCM, &fraDF, &fraJF, &fraOO, &fraOC}) Try([&] { f->SetVisible(false); });
  for (int n = 1; n <= 5; ++n) {
    const Page& p = kPages[n - 1];
    if (node->Key != p.key) continue;
    Try([&] {
      lblOpt.SetCaption(p.title);
      ui::Frame& frame = FrameOf(*this, n);
      frame.SetLeft(kPageLeft);
      frame.SetVisible(true);
      lblRemark.SetCaption(GetText(p.remark));
    });
    Try([&] { picBig.SetPicture(p.picture); });
  }
  Try([&] { trv.SetSelectedItem(node); });
}

void frmPubOptions::Form_Resize() {
  // The inner area encloses lblFrame with a margin on the right and at the bottom;
  // the first time, the dialog comes to the middle of the screen.
  Try([&] {
    const int height = Height - ScaleHeight() + lblFrame.Top() + lblFrame.Height() + kMargin;
    Move(Left, Top, Width, height);
    const int width = Width - ScaleWidth() + lblFrame.Left() + lblFrame.Width() + kMargin;
    Move(Left, Top, width, Height);
    if (!placed_) {
      placed_ = true;
      Move((ui::App::ScreenWidthTwips() - Width) / 2, (ui::App::ScreenHeightTwips() - Height) / 2, Width, Height);
    }
  });
  // The saved one-click set: checks are only ever added here.
  Try([&] {
    const std::string& saved = Mod().sOneClickFunctions;
    for (ui::TreeNode* n : trvOC.AllNodes())
      if (saved.find("|" + n->Key + "|") != std::string::npos) trvOC.SetChecked(n, true);
  });
  Try([&] {
    if (trvOC.Roots().empty()) return;
    ui::TreeNode* first = trvOC.Roots().front().get();
    trvOC.SetChecked(first, true);
    trvOC.SetChecked(first, false);
    trvOC.Refresh();
  });
}

void frmPubOptions::trvOC_NodeCheck(ui::TreeNode* node) {
  if (!node) return;
  // The whole subtree takes the node's state; nothing goes upwards.
  for (auto& child : node->Children) {
    Try([&] {
      trvOC.SetChecked(child.get(), node->Checked);
      trvOC_NodeCheck(child.get());
    });
  }
}

void frmPubOptions::sbtClose_Click() {
  Try([&] { Unload(); });
}

}  // namespace kvo
