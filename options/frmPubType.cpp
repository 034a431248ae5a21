// The junk-type editor: its controls, opening and layout, the input check and the
// save buttons; and the items of the result pop-up menu it holds.
#include "options/frmPubType.h"

#include <string>

#include "advanced/JunkTypes.h"
#include "options/OptionsSupport.h"
#include "options/frmPubOptions.h"

namespace kvo {

using options::Try;

namespace {

constexpr int kEnter = 13;
constexpr int kMargin = 90;
// The type lines are TAB-separated and the shared rows "|"-joined: a pattern holds
// neither, nor what a file name cannot have; a description holds no "|".
constexpr const char* kForbiddenInPattern = "\\/:|\"<>;";
constexpr const char* kForbiddenInDescription = "|";

template <class T>
T& Placed(T& c, int l, int t, int w, int h, const std::string& caption = "") {
  c.Move(l, t, w, h);
  if (!caption.empty()) c.SetCaption(caption);
  return c;
}

std::string PatternOf(const ui::ListItem& row) { return row.SubItems.empty() ? std::string() : row.SubItems[0]; }

}  // namespace

frmPubType::frmPubType()
    : ui::Form("frmPubType"),
      lbl{&Placed(Make<ui::Label>("lbl", 0), 150, 180, 1000, 255, "&Description"),
          &Placed(Make<ui::Label>("lbl", 1), 150, 600, 1000, 255, "&Pattern")},
      txt{&Placed(Make<ui::TextBox>("txt", 0), 1200, 135, 3930, 315),
          &Placed(Make<ui::TextBox>("txt", 1), 1200, 555, 3930, 315)},
      sbt{&Placed(Make<ui::SuperButton>("sbt", 0), 1200, 1050, 1260, 375, "Save && Add"),
          &Placed(Make<ui::SuperButton>("sbt", 1), 2535, 1050, 1260, 375, "Save && Close"),
          &Placed(Make<ui::SuperButton>("sbt", 2), 3870, 1050, 1260, 375, "Close")} {
  Caption = "Add/Edit Trashy File Type";
  Width = 5430;  // design size; Form_Resize fits it to the content
  Height = 2000;
  BackColor = 0x00BE7642u;
  for (ui::Label* l : lbl) {
    l->SetForeColor(0x00FFFFFFu);
    l->UseMnemonic = true;
  }
  for (ui::TextBox* t : txt) {
    t->SetBackColor(0x00F9F2EDu);
    t->SetForeColor(0x0079420Eu);
  }
  for (int i = 0; i < 2; ++i) txt[i]->GotFocus = [this, i] { txt_GotFocus(i); };
  for (int i = 0; i < 3; ++i) sbt[i]->Click = [this, i] { sbt_Click(i); };

  menr.Name = "menr";
  menrx = menr.AddItem("menrx", "Execute");
  menro = menr.AddItem("menro", "Open");
  menrp = menr.AddItem("menrp", "Properties...");
  menri = menr.AddItem("menri", "Invert Check");
  menrx->Click = [this] { menrx_Click(); };
  menro->Click = [this] { menro_Click(); };
  menrp->Click = [this] { menrp_Click(); };
  menri->Click = [this] { menri_Click(); };
  menh.Name = "menh";
  // Captions from "menus.dll" when the form loads; "-" draws a separator.
  menhh = menh.AddItem("menhh");
  menh.AddItem("menhs0", "-");
  menhf = menh.AddItem("menhf");
  menhw = menh.AddItem("menhw");
  menhc = menh.AddItem("menhc");
  menh.AddItem("menhs1", "-");
  menhl = menh.AddItem("menhl");
  menh.AddItem("menhs2", "-");
  menha = menh.AddItem("menha");
  menhh->Click = [this] { menhh_Click(); };
  menhf->Click = [this] { menhf_Click(); };
  menhw->Click = [this] { menhw_Click(); };
  menhc->Click = [this] { menhc_Click(); };
  menhl->Click = [this] { menhl_Click(); };
  menha->Click = [this] { menha_Click(); };
  Menus = {&menr, &menh};
}

void frmPubType::menrx_Click() { if (ResultCommand) ResultCommand(0); }
void frmPubType::menro_Click() { if (ResultCommand) ResultCommand(1); }
void frmPubType::menrp_Click() { if (ResultCommand) ResultCommand(2); }
void frmPubType::menri_Click() { if (ResultCommand) ResultCommand(3); }

void frmPubType::Form_Load() {
  // A fresh editor: the boxes start empty (the form is unloaded after every use).
  for (ui::TextBox* t : txt) Try([&] { t->SetText(""); });
  Try([&] {
    if (!Mod().oUtilityHelper) return;
    Mod().oUtilityHelper->LoadFormTexts(*this, options::TipsFile());
    Mod().oUtilityHelper->LoadMenuTexts(*this, options::MenusFile());
  });
  Icon = "APPICON";  // the main window's
}

void frmPubType::ShowModal() {
  Load();
  if (!Loaded) return;
  // Over the middle of the Options dialog.
  const frmPubOptions& owner = OptionsForm();
  Move(owner.Left + (owner.Width - Width) / 2, owner.Top + (owner.Height - Height) / 2, Width, Height);
  Show(true);  // Form_Resize runs as it shows
}

void frmPubType::Form_Resize() {
  // The Close button marks the bottom right corner of the content.
  Try([&] {
    const ui::SuperButton& close = *sbt[2];
    const int height = Height - ScaleHeight() + close.Top() + close.Height() + kMargin;
    Move(Left, Top, Width, height);
    const int width = Width - ScaleWidth() + close.Left() + close.Width() + kMargin;
    Move(Left, Top, width, Height);
  });
}

void frmPubType::Form_KeyDown(int keyCode, int shift) {
  (void)shift;
  if (keyCode == kEnter) sbt_Click(1);
}

void frmPubType::txt_GotFocus(int index) { txt[index]->SelectAll(); }

bool frmPubType::InAddMode() const { return Caption == GetText("ADD_JUNK"); }

bool frmPubType::ValidateTypeInput() {
  ui::ListView& list = OptionsForm().lsvJF;
  const std::string description = options::Trim(txt[0]->Text());
  if (description.empty()) {
    ui::MsgBox(GetText("NEED_DESC"), options::kInfo);
    txt[0]->SetText("");
    txt[0]->SetFocus();
    return false;
  }
  if (description.find_first_of(kForbiddenInDescription) != std::string::npos) {
    ui::MsgBox(GetText("DESC_ERR"), options::kInfo);
    txt[0]->SetFocus();
    return false;
  }
  if (options::Trim(txt[1]->Text()).empty()) {
    ui::MsgBox(GetText("NEED_PATTERN"), options::kInfo);
    txt[1]->SetText("");
    txt[1]->SetFocus();
    return false;
  }
  if (txt[1]->Text().find_first_of(kForbiddenInPattern) != std::string::npos) {
    ui::MsgBox(GetText("PATTERN_ERR"), options::kInfo);
    txt[1]->SetFocus();
    return false;
  }
  const std::string p = options::Lower(options::Trim(txt[1]->Text()));
  const bool editing = !InAddMode();
  const int selected = list.SelectedIndex();
  auto same = [&](int row) { return options::Lower(options::Trim(PatternOf(list.Row(row)))) == p; };
  if (editing && selected >= 1 && same(selected)) return true;  // its own pattern, in any case
  for (int i = 1; i <= list.Count(); ++i) {
    if (editing && i == selected) continue;
    if (same(i)) {
      ui::MsgBox("'" + p + "' " + GetText("EXIST"), options::kInfo);
      txt[1]->SetFocus();
      return false;
    }
  }
  return true;
}

void frmPubType::sbt_Click(int index) {
  if (index == 2) {
    Try([&] { Unload(); });
    return;
  }
  if (index != 0 && index != 1) return;
  if (!ValidateTypeInput()) return;
  frmPubOptions& options = OptionsForm();
  ui::ListView& list = options.lsvJF;
  const std::string description = options::Trim(txt[0]->Text());
  const std::string pattern = options::Trim(txt[1]->Text());
  bool unchanged = false;
  if (!InAddMode()) {
    const int selected = list.SelectedIndex();
    if (selected >= 1) {
      const ui::ListItem& row = list.Row(selected);
      unchanged = EqualsNoCase(options::Trim(row.Text), description) &&
                  EqualsNoCase(options::Trim(PatternOf(row)), pattern);
      if (!unchanged) {
        // The edited type is removed and added again, as a new one.
        Try([&] { DeleteUserJunkTypes(PatternOf(row)); });
        Try([&] { list.Remove(selected); });
      }
    }
  }
  if (!unchanged) {
    Try([&] {
      ui::ListItem row;
      row.Text = description;
      row.SubItems = {pattern};
      row.Checked = true;
      row.Selected = true;
      list.SelectOnly(0);
      list.Add(std::move(row));
      AppendJunkTypeLine(kUserJunkFile, EditorJunkTypeLine(description, pattern));
    });
    Try([&] {
      // The new row is the selected one (wherever a sorted list put it).
      options.SetJunkButtonsFor(list.SelectedIndex());
    });
    Try([] { LoadJunkTypes(); });
  }
  if (index == 0) {
    for (ui::TextBox* t : txt) t->SetText("");
    Caption = GetText("ADD_JUNK");
    Changed(ui::Prop::Caption);
    txt[0]->SetFocus();
  } else {
    Try([&] { Unload(); });
  }
}

frmPubType& TypeForm() {
  static frmPubType f;
  return f;
}

}  // namespace kvo
