// Every caption of every window fits its control, measured with the fonts the
// controls really draw with: the texts from tips.dll, every page of the Options
// dialog, every description of the status line, both skins of the main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/mdlPubSelf.h"
#include "engine/Clean.h"
#include "platform/Platform.h"
#include "platform/ui/Controls.h"
#include "shell/OtherForms.h"
#include "shell/frmPubMain.h"

namespace kvo {
namespace {

std::wstring Wide(const std::string& s) {
  std::wstring w(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0)), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), static_cast<int>(w.size()));
  return w;
}

class Measure {
 public:
  Measure() : screen_(::GetDC(nullptr)), dc_(::CreateCompatibleDC(screen_)) {
    LOGFONTW lf{};
    lf.lfHeight = -::MulDiv(8, ::GetDeviceCaps(screen_, LOGPIXELSY), 72);
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    dialogFont_ = ::CreateFontIndirectW(&lf);
  }
  ~Measure() {
    ::DeleteObject(dialogFont_);
    ::DeleteDC(dc_);
    ::ReleaseDC(nullptr, screen_);
  }
  int Px(int twips) const { return ::MulDiv(twips, ::GetDeviceCaps(screen_, LOGPIXELSX), 1440); }
  int PxY(int twips) const { return ::MulDiv(twips, ::GetDeviceCaps(screen_, LOGPIXELSY), 1440); }

  // "" when the control's caption fits it as the control draws it; else what is cut.
  std::string Clipped(const ui::Control& c) const {
    const std::string& caption = c.Caption();
    if (caption.empty()) return "";
    std::wstring text = Wide(caption);
    HWND window = reinterpret_cast<HWND>(c.hWnd());
    RECT client{0, 0, Px(c.Width()), PxY(c.Height())};
    if (window && dynamic_cast<const ui::Label*>(&c) == nullptr && dynamic_cast<const ui::Frame*>(&c) == nullptr)
      ::GetClientRect(window, &client);
    const int width = client.right, height = client.bottom;
    std::string what = c.Name + (c.Index >= 0 ? "(" + std::to_string(c.Index) + ")" : "") + " '" + caption + "'";

    if (auto* l = dynamic_cast<const ui::Label*>(&c)) {
      if (l->AutoSize) return "";  // takes the width its caption needs
      const int border = l->BorderStyle() == ui::kBorderFixedSingle ? 2 : 0;
      const int smallest = l->ShrinkToFit ? l->FontSize - ui::Label::kShrinkPoints : l->FontSize;
      RECT r{};
      for (int points = l->FontSize; points >= smallest; --points) {
        LOGFONTW lf{};
        lf.lfHeight = -::MulDiv(points, ::GetDeviceCaps(screen_, LOGPIXELSY), 72);
        lf.lfWeight = l->FontBold ? FW_BOLD : FW_NORMAL;
        lf.lfUnderline = l->FontUnderline;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::wstring face = Wide(l->FontName.empty() ? "Tahoma" : l->FontName);
        wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        HFONT font = ::CreateFontIndirectW(&lf);
        r = RECT{0, 0, width - border, 0};
        HGDIOBJ old = ::SelectObject(dc_, font);
        ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r,
                    DT_CALCRECT | DT_WORDBREAK | (l->UseMnemonic ? 0 : DT_NOPREFIX));
        ::SelectObject(dc_, old);
        ::DeleteObject(font);
        if (r.right <= width - border && r.bottom <= height - border) return "";
      }
      return what + ": needs " + std::to_string(r.right) + " x " + std::to_string(r.bottom) + " px, has " +
             std::to_string(width - border) + " x " + std::to_string(height - border);
    }

    // The other controls draw with the font their window holds; the picture buttons
    // and the frames with the toolkit's dialog font, Tahoma 8.
    HFONT font = window ? reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)) : nullptr;
    HGDIOBJ old = ::SelectObject(dc_, font ? font : dialogFont_);
    RECT r{0, 0, 0, 0};
    ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc_, old);
    int room = width;
    if (dynamic_cast<const ui::CheckBox*>(&c) || dynamic_cast<const ui::OptionButton*>(&c)) {
      room -= Px(13 * 15) + Px(6 * 15);  // the box or circle and the gap after it
    } else if (dynamic_cast<const ui::SuperButton*>(&c)) {
      int picture = 0;
      if (!c.Picture().empty()) picture = 16 + 4;
      room -= 2 * 4 + picture;  // the raised edge and a margin each side
    } else if (dynamic_cast<const ui::Frame*>(&c)) {
      if (c.BorderStyle() != ui::kBorderFixedSingle) return "";
      room -= 2 * 8 + 2 * 2;  // the caption's indent and the gap cut into the line
    } else {
      return "";  // boxes and lists show the user's text, scrolled
    }
    if (r.right > room) return what + ": needs " + std::to_string(r.right) + " px, has " + std::to_string(room);
    return "";
  }

  // Every shown-or-hidden control of the form that draws a caption.
  std::vector<std::string> ClippedOf(const ui::Form& f) const {
    std::vector<std::string> out;
    for (const auto& c : f.Controls())
      if (std::string s = Clipped(*c); !s.empty()) out.push_back(s);
    return out;
  }

 private:
  HDC screen_;
  HDC dc_;
  HFONT dialogFont_;
};

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += "\n  " + l;
  return s;
}

class CaptionsFit : public ::testing::Test {
 protected:
  void SetUp() override {
    Mod().oFileSystem = std::make_unique<FileSystem>();
    Mod().oUtilityHelper = std::make_unique<UtilityHelper>();
    Mod().sLastAccessedFileDays = "365";
    Mod().sLastAccessedPrefetchDays = "30";
    tips_ = plat::ProgramFolder() + "\\tips.dll";
    ASSERT_TRUE(plat::Stat(tips_).has_value()) << tips_;
  }
  void TearDown() override {
    Mod().oFileSystem.reset();
    Mod().oUtilityHelper.reset();
  }
  std::string tips_;
  Measure m_;
};

TEST_F(CaptionsFit, MainWindowInBothSkinsWithEveryDescription) {
  for (const char* skin : {"Big", "Small"}) {
    SCOPED_TRACE(skin);
    Mod().sInterfaceSize = skin;
    frmPubMain& f = CreateMainForm();
    f.LoadPrivacyTree();
    Mod().oUtilityHelper->LoadFormTexts(f, tips_);
    f.ChooseSkin();
    ASSERT_EQ(f.bBigSkin, std::string(skin) == "Big");
    f.LayoutWindow();
    f.LayoutProgressArea();
    ui::CreatePeers(f);
    ASSERT_NE(f.hWnd(), 0u);
    std::vector<std::string> clipped = m_.ClippedOf(f);

    // The status line holds each description in turn.
    auto status = [&] {
      if (std::string s = m_.Clipped(f.lblProgS); !s.empty()) clipped.push_back(s);
    };
    f.picPrivacy_MouseUp(ui::kLeftButton, 0, 0, 0);
    for (ui::TreeNode* n : f.trvPrivacy.AllNodes()) {
      f.trvPrivacy.UserClick(n);
      status();
    }
    for (auto page : {&frmPubMain::picSystem_MouseUp, &frmPubMain::picRegistry_MouseUp, &frmPubMain::picAdv_MouseUp}) {
      (f.*page)(ui::kLeftButton, 0, 0, 0);
      for (int i = 0; i < f.lst.ListCount(); ++i) {
        f.lst.SetListIndex(i);
        status();
      }
    }
    // And the end of a repair that left rows, at its longest.
    CleanTotals left;
    left.notRepaired = left.refused = 32767;
    left.refusedMachineWide = true;
    left.logsNotCleared = 9;
    for (bool logs : {false, true}) {
      if (!logs) left.logsNotCleared = 0;
      f.lblProgS.SetCaption(NotRepairedText(left));
      status();
      left.logsNotCleared = 9;
    }
    EXPECT_TRUE(clipped.empty()) << Joined(clipped);
    DestroyMainForm();
  }
}

TEST_F(CaptionsFit, EveryPageOfTheOptionsDialogAndTheOtherWindows) {
  frmPubOptions& o = OptionsForm();
  o.iStartPage = 1;
  o.Load();
  ASSERT_NE(o.hWnd(), 0u);
  std::vector<std::string> clipped = m_.ClippedOf(o);
  // Each page's title and remark.
  for (const auto& page : o.trv.Roots()) {
    o.trv_NodeClick(page.get());
    for (const ui::Control* c : std::initializer_list<const ui::Control*>{&o.lblOpt, &o.lblRemark})
      if (std::string s = m_.Clipped(*c); !s.empty()) clipped.push_back(s);
  }
  o.Unload();

  frmPubType& t = TypeForm();
  t.Load();
  for (const std::string& s : m_.ClippedOf(t)) clipped.push_back(s);
  t.Unload();
  frmPubAbout& a = AboutForm();
  a.Load();
  for (const std::string& s : m_.ClippedOf(a)) clipped.push_back(s);
  a.Unload();
  EXPECT_TRUE(clipped.empty()) << Joined(clipped);
}

}  // namespace
}  // namespace kvo
