// Moving the options between the settings and the dialog: LoadOptions fills every
// page, Save writes every page (and both junk-type files), Recommend restores the
// defaults.
#include <cstdlib>
#include <string>
#include <vector>

#include "advanced/JunkTypes.h"
#include "engine/Catalogue.h"
#include "options/OptionsSupport.h"
#include "options/frmPubOptions.h"

namespace kvo {

using options::Try;

namespace {

// Structure of the one-click tree; never stored.
const std::vector<std::string> kGroupKeys = {"privacy", "ie", "we", "system", "registry"};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

// Selects the option button of a value, or none when the value is none of them.
void SelectOption(ui::OptionButton* const* buttons, const std::vector<std::string>& values, const std::string& v) {
  for (std::size_t i = 0; i < values.size(); ++i) buttons[i]->SetValue(values[i] == v);
}

void WriteNumber(const char* section, const char* key, const ui::TextBox& box) {
  if (auto n = OptionNumber(box.Text())) options::WriteSetting(section, key, std::to_string(*n));
}

}  // namespace

std::optional<std::int16_t> OptionNumber(const std::string& text) {
  const std::string t = options::Trim(text);
  if (t.empty() || t.size() > 12) return std::nullopt;
  std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
  if (i == t.size() || t.find_first_not_of("0123456789", i) != std::string::npos) return std::nullopt;
  const long v = std::strtol(t.c_str(), nullptr, 10);
  if (v < -32768 || v > 32767) return std::nullopt;
  return static_cast<std::int16_t>(v);
}

void frmPubOptions::LoadOptions() {
  const mdlPubSelf& m = Mod();
  // Page 4.
  Try([&] {
    SelectOption(optCM, {"D", "R", "S"}, m.sCleaningMethod);
    txtDF.SetText(m.sBackupFolder);
    optCM_Click(optCM[2]->Value() ? 2 : 0);
  });
  // Page 3.
  Try([&] {
    cbxDF[1]->SetValue(m.sDupSize == "Y" ? 1 : 0);
    cbxDF[2]->SetValue(m.sDupModified == "Y" ? 1 : 0);
    const bool onlyCommon = m.sDupOnlyCommon == "Y";
    optDF[1]->SetValue(onlyCommon);
    optDF[0]->SetValue(!onlyCommon);
    optDF_Click(onlyCommon ? 1 : 0);
  });
  Try([&] {
    lstDF.Clear();
    for (const std::string& piece : Split(m.sDupCommonTypes, ';'))
      if (!piece.empty()) lstDF.AddItem(piece);  // an empty piece is no type
    if (lstDF.ListCount() > 0) {
      lstDF.SetSelected(0, true);
      lstDF.SetListIndex(0);
    }
  });
  Try([&] {
    const std::string least = options::Trim(m.sDupLeastSize);
    txtDFSS.SetText(least.empty() ? "0" : least);
    cbxDF[3]->SetValue(m.sDupNeedLeast == "Y" ? 1 : 0);
    cbxDF_Click(3);
  });
  // Page 2.
  Try([&] {
    lsvJF.Clear();
    for (const std::string& entry : m.sJunkTypes) {
      if (entry.empty()) continue;  // the empty entry of two empty files is no type
      const JunkType t = JunkTypeOfEntry(entry);
      ui::ListItem row;
      row.Text = t.description;
      row.SubItems = {t.pattern};
      row.Tag = t.recommended;
      row.Checked = t.IsChecked();
      if (t.IsDefault()) row.ForeColor = options::kGreyText;
      lsvJF.Add(std::move(row));
    }
    if (lsvJF.Count() > 0) lsvJF.SelectOnly(1);
    SetJunkButtonsFor(lsvJF.SelectedIndex());
  });
  // Page 5.
  Try([&] {
    SelectOption(optOO, {"Auto", "Big", "Small"}, m.sInterfaceSize);
    txtOO[0]->SetText(m.sLastAccessedFileDays);
    txtOO[1]->SetText(m.sLastAccessedPrefetchDays);
  });
  Try([&] {
    lsvOO.Clear();
    if (m.sExceptFolders.empty()) return;
    for (const std::string& piece : Split(m.sExceptFolders, '|')) {
      const auto parts = Split(piece, '/');
      ui::ListItem row;
      row.Text = parts[0];
      row.SubItems = {parts.size() > 1 ? parts[1] : std::string()};
      lsvOO.Add(std::move(row));
    }
  });
}

void frmPubOptions::sbtSave_Click() {
  mdlPubSelf& m = Mod();
  using options::WriteSetting;
  // Nothing is written unless every check passes.
  if (optDF[1]->Value() && lstDF.ListCount() == 0) {
    ui::MsgBox(GetText("NEED_COMM"), options::kInfo);
    return;
  }
  const struct {
    ui::TextBox* box;
    int bound;
    bool applies;
  } bounds[] = {{&txtDFSS, 1, txtDFSS.Enabled()}, {txtOO[0], 60, true}, {txtOO[1], 6, true}};
  for (const auto& b : bounds)
    if (b.applies && !CheckBounds(*b.box, b.bound)) return;

  Try([&] {
    std::string list = "|";
    UtilityHelper util;
    for (ui::TreeNode* n : trvOC.AllNodes())
      if (n->Checked && !util.IsInArray(n->Key, kGroupKeys)) list += n->Key + "|";
    WriteSetting(options::kOneClickSection, "Functions", list);
  });

  Try([&] {
    WriteSetting(options::kCleaningSection, "Method", optCM[0]->Value() ? "D" : optCM[1]->Value() ? "R" : "S");
    if (optCM[2]->Value()) WriteSetting(options::kCleaningSection, "Backup Folder", options::Trim(txtDF.Text()));
  });

  Try([&] {
    const char* dup = options::kDuplicateSection;
    WriteSetting(dup, "Size", cbxDF[1]->Value() == 1 ? "Y" : "N");
    WriteSetting(dup, "Modified", cbxDF[2]->Value() == 1 ? "Y" : "N");
    WriteSetting(dup, "Only Common", optDF[1]->Value() ? "Y" : "N");
    WriteSetting(dup, "Need Least", cbxDF[3]->Value() == 1 ? "Y" : "N");
    WriteNumber(dup, "Least Size", txtDFSS);
    if (lstDF.ListCount() > 0) {
      std::string types;
      for (int i = 0; i < lstDF.ListCount(); ++i) types += (i ? ";" : "") + lstDF.List(i);
      WriteSetting(dup, "Common Types", types);
    }
  });

  Try([&] {
    // Both files are rewritten from the rows as the list shows them, each whole.
    if (lsvJF.Count() > 0) {
      std::vector<JunkType> types;
      for (int i = 1; i <= lsvJF.Count(); ++i) {
        const ui::ListItem& row = lsvJF.Row(i);
        const bool grey = IsDefaultRow(row);
        const std::string pattern = row.SubItems.empty() ? std::string() : row.SubItems[0];
        types.push_back({row.Text, pattern, grey ? row.Tag : "Y", row.Checked ? "Y" : "N", grey ? "D" : "U"});
      }
      RewriteJunkTypeFiles(types);
    }
    LoadJunkTypes();
  });

  const std::string daysBefore = m.sLastAccessedFileDays;
  Try([&] {
    const char* other = options::kOtherSection;
    WriteSetting(other, "Interface Size", optOO[0]->Value() ? "Auto" : optOO[1]->Value() ? "Big" : "Small");
    WriteNumber(other, "Last Accessed File", *txtOO[0]);
    WriteNumber(other, "Last Accessed Prefetch", *txtOO[1]);
  });
  Try([&] {
    auto written = OptionNumber(txtOO[0]->Text());
    if (written && std::to_string(*written) != daysBefore && lastAccessedCaptionChanged)
      lastAccessedCaptionChanged(LastAccessedCaption(std::to_string(*written)));
  });

  Try([&] {
    std::string folders;
    for (int i = 1; i <= lsvOO.Count(); ++i) {
      const ui::ListItem& row = lsvOO.Row(i);
      folders += (i > 1 ? "|" : "") + row.Text + "/" + (row.SubItems.empty() ? std::string() : row.SubItems[0]);
    }
    WriteSetting(options::kOtherSection, "Except Folders", folders);
  });

  Try([] { LoadSettings(); });
}

void frmPubOptions::sbtRecommend_Click() {
  const std::string daysBefore = Mod().sLastAccessedFileDays;
  // The built-in types come back; the user's own types stay.
  Try([] {
    if (Mod().oFileSystem) Mod().oFileSystem->DeleteFile(kDefaultJunkFile, true);
  });
  Try([] { LoadJunkTypes(); });
  Try([] { WriteDefaultSettings(); });
  Try([] { LoadSettings(); });
  Try([&] { LoadOptions(); });
  Try([&] { Form_Resize(); });
  Try([&] {
    const std::string& days = Mod().sLastAccessedFileDays;
    if (days != daysBefore && lastAccessedCaptionChanged) lastAccessedCaptionChanged(LastAccessedCaption(days));
  });
}

}  // namespace kvo
