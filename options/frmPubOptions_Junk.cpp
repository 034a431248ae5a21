// Page 2 of the Options dialog: the junk-file types, their buttons and list events.
#include <string>

#include "advanced/JunkTypes.h"
#include "options/OptionsSupport.h"
#include "options/frmPubOptions.h"
#include "options/frmPubType.h"

namespace kvo {

using options::Try;

namespace {
constexpr int kDeleteKey = 46;
}

bool frmPubOptions::IsDefaultRow(const ui::ListItem& row) { return row.ForeColor == options::kGreyText; }

void frmPubOptions::SetJunkButtonsFor(int row) {
  const bool user = row >= 1 && row <= lsvJF.Count() && !IsDefaultRow(lsvJF.Row(row));
  sbtJF[1]->SetEnabled(user);
  sbtJF[2]->SetEnabled(user);
}

void frmPubOptions::sbtJF_Click(int index) {
  frmPubType& editor = TypeForm();
  switch (index) {
    case 0:
      Try([&] {
        editor.Load();  // its boxes start empty
        editor.Caption = GetText("ADD_JUNK");
        editor.Changed(ui::Prop::Caption);
        editor.ShowModal();
      });
      break;
    case 1: {
      if (lsvJF.Count() == 0) {
        ui::MsgBox(GetText("NO_TYPE_EDIT"), options::kInfo);
        return;
      }
      const int row = lsvJF.SelectedIndex();
      // A built-in type is never edited, whatever state the button is in.
      if (row == 0 || IsDefaultRow(lsvJF.Row(row))) return;
      Try([&] {
        lsvJF.SelectOnly(row);
        const ui::ListItem& r = lsvJF.Row(row);
        editor.Load();
        editor.Caption = "Edit Junk File Type - '" + r.Text + "'";
        editor.Changed(ui::Prop::Caption);
        editor.txt[0]->SetText(r.Text);
        editor.txt[1]->SetText(r.SubItems.empty() ? std::string() : r.SubItems[0]);
        editor.ShowModal();
      });
      break;
    }
    case 2: {
      if (lsvJF.Count() == 0) {
        ui::MsgBox(GetText("NO_TYPE_DEL"), options::kInfo);
        return;
      }
      // Nothing to ask about when every selected row is built-in.
      bool userRowSelected = false;
      for (int i = 1; i <= lsvJF.Count() && !userRowSelected; ++i)
        userRowSelected = lsvJF.Row(i).Selected && !IsDefaultRow(lsvJF.Row(i));
      if (!userRowSelected) return;
      if (ui::MsgBox(GetText("DEL_TYPE_PROMPT"), ui::kMsgYesNoCancelQuestion) != ui::kAnswerYes) return;
      // Default rows among the selected ones are passed over without a word.
      for (int i = lsvJF.Count(); i >= 1; --i) {
        Try([&] {
          const ui::ListItem& r = lsvJF.Row(i);
          if (!r.Selected || IsDefaultRow(r)) return;
          DeleteUserJunkTypes(r.SubItems.empty() ? std::string() : r.SubItems[0]);
          lsvJF.Remove(i);
        });
      }
      Try([&] {
        lsvJF.SelectOnly(lsvJF.Count() >= 1 ? 1 : 0);
        lsvJF.SetFocus();
        SetJunkButtonsFor(1);
      });
      Try([] { LoadJunkTypes(); });
      break;
    }
    case 3:
      for (int i = 1; i <= lsvJF.Count(); ++i) Try([&] { lsvJF.SetChecked(i, true); });
      break;
    default:
      break;
  }
}

void frmPubOptions::lsvJF_ItemClick(int row) { SetJunkButtonsFor(row); }

void frmPubOptions::lsvJF_SelectionChange() { SetJunkButtonsFor(lsvJF.SelectedIndex()); }

void frmPubOptions::lsvJF_DblClick() {
  if (sbtJF[1]->Enabled()) sbtJF_Click(1);
}

void frmPubOptions::lsvJF_KeyDown(int keyCode, int shift) {
  (void)shift;
  if (keyCode == kDeleteKey && sbtJF[2]->Enabled()) sbtJF_Click(2);
}

void frmPubOptions::lsvJF_ColumnClick(int column) { options::SortByColumn(lsvJF, column); }

}  // namespace kvo
