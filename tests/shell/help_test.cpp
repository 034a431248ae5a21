// The Help menu, the mails and links of the title area, and the About box.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/WebAddresses.h"
#include "tests/core/CoreFixture.h"

namespace kvo {
namespace {
using namespace coretest;

std::string SourceFile(const std::string& relative) {
  std::string here = __FILE__;  // .../tests/shell/help_test.cpp
  here.resize(here.rfind("tests/shell/"));
  std::ifstream in(here + relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Help : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    saved = Web();
    Web() = {"https://home.test/", "https://home.test/faq.htm", "http://127.0.0.1:9/", "https://home.test/setup.exe",
             "https://maker.test/", "help@home.test"};
    ASSERT_TRUE(Write(plat::ProgramFolder() + "\\menus.dll", SourceFile("res/menus.dll")));
    ASSERT_TRUE(Write(plat::ProgramFolder() + "\\tips.dll", SourceFile("res/tips.dll")));
    f = &Start();
    plat::posix::ClearCallLog();
  }
  void TearDown() override {
    CoreTest::TearDown();
    Web() = saved;
  }
  // The shell commands run since the last look, "ShellRun|target|mode" each.
  static std::vector<std::string> Runs() {
    std::vector<std::string> out;
    for (const auto& l : plat::posix::CallLog())
      if (l.rfind("ShellRun|", 0) == 0) out.push_back(l);
    plat::posix::ClearCallLog();
    return out;
  }
  static std::vector<std::string> One(const std::string& target) { return {"ShellRun|" + target + "|3"}; }

  WebAddresses saved;
  frmPubMain* f = nullptr;
};

const std::string kSupportMail =
    "mailto:help@home.test?subject=Support Request for KVO.&body=Hi, I have several questions about using KVO as "
    "below, and want to get your support as soon as possible, thank you.";

TEST_F(Help, ThePictureOpensTheHelpMenuWithItsCaptions) {
  std::vector<std::string> shown;
  f->popupHook = [&](ui::Menu& m, int x, int y) {
    shown.push_back(m.Name + "@" + std::to_string(x) + "," + std::to_string(y));
    for (const auto& item : m.Items) shown.push_back(item->Name + "=" + item->Caption);
  };
  f->picHelp.Click();
  EXPECT_EQ(shown, (std::vector<std::string>{"menh@-1,-1", "menhh=&Help Topics\tF1", "menhs0=-",
                                             "menhf=&Frequently Asked Questions", "menhw=Klarvo &Web Site",
                                             "menhc=Contact &Support", "menhs1=-", "menhl=Check for &Updates",
                                             "menhs2=-", "menha=&About Klarvo..."}));
  EXPECT_TRUE(TypeForm().Loaded);
  EXPECT_FALSE(TypeForm().Shown) << "the menu's form is loaded, not shown";
}

TEST_F(Help, TheHelpFileOpensOnceWhileItsViewerIsOpen) {
  const std::string hh = "HH " + plat::ProgramFolder() + "\\Help.chm";
  TypeForm().menhh_Click();
  EXPECT_EQ(Runs(), One(hh));
  f->Form_KeyDown(112, 0);
  EXPECT_EQ(Runs(), One(hh)) << "F1";
  plat::posix::AddWindow("KVO Help");
  TypeForm().menhh_Click();
  f->Form_KeyDown(112, 0);
  EXPECT_TRUE(Runs().empty()) << "the open viewer is left alone";
}

TEST_F(Help, LinksAndMails) {
  TypeForm().menhf_Click();
  EXPECT_EQ(Runs(), One("https://home.test/faq.htm"));
  TypeForm().menhw_Click();
  EXPECT_EQ(Runs(), One("https://home.test/"));
  TypeForm().menhc_Click();
  EXPECT_EQ(Runs(), One(kSupportMail));
  for (int button : {ui::kRightButton, ui::kMiddleButton}) {
    f->lblCompLogo.MouseUp(button, 0, 0, 0);
    f->lblProdLogo.MouseUp(button, 0, 0, 0);
  }
  EXPECT_TRUE(Runs().empty()) << "only the left button opens a logo's site";
  f->lblCompLogo.MouseUp(ui::kLeftButton, 0, 0, 0);
  EXPECT_EQ(Runs(), One("https://maker.test/"));
  f->lblProdLogo.MouseUp(ui::kLeftButton, 0, 0, 0);
  EXPECT_EQ(Runs(), One("https://home.test/"));

  f->picCommend.Click();
  EXPECT_EQ(Runs(),
            One("mailto: ?subject=Recommend software - Klarvo: Cleans junk and repairs registry (from 'your name "
                "here').&body=Hi,%0A%0AI'm using Klarvo, it's an easy-to-use junk clean and registry repair "
                "tool.%0AThrough the clean-up and repair, it makes your computer system clean and running faster, "
                "you can also get more free disk space.%0A%0AKVO classifies the clean/repair functions as "
                "'Privacy', 'System', 'Registry' and 'Advanced' four main categories, it also includes the "
                "'One-click Clean/Repair' feature, so as to locate functions and clean/repair system "
                "quickly.%0A%0AYou should have a test!%0A%0AOfficial website: https://home.test/%0ADirect download "
                "URL: https://home.test/setup.exe"));
}

TEST_F(Help, TheAboutBox) {
  frmPubAbout& about = AboutForm();
  TypeForm().menha_Click();
  ASSERT_TRUE(about.Loaded);
  EXPECT_EQ(about.Caption, "About Klarvo");
  EXPECT_EQ(about.lblProduct.Caption(), "Klarvo v2.19.630");
  EXPECT_EQ(about.sbtMailer.Caption(), "Feedback");
  EXPECT_EQ(about.sbtWeb.Caption(), "Home Page");
  EXPECT_EQ(about.sbtClose.Caption(), "Close");
  EXPECT_EQ(about.Icon, f->Icon);
  about.sbtMailer.Click();
  EXPECT_EQ(Runs(), One(kSupportMail)) << "Feedback is the Help menu's support mail";
  about.sbtWeb.Click();
  EXPECT_EQ(Runs(), One("https://home.test/"));
  about.sbtClose.Click();
  EXPECT_FALSE(about.Loaded);
}

TEST_F(Help, TheAboutBoxEndsAtItsFrame) {
  frmPubAbout& about = AboutForm();
  // What a window with a caption bar and borders takes from the outer size.
  about.FrameWidth = 90;
  about.FrameHeight = 435;
  for (int w : {3000, 12000}) {
    about.Move(0, 0, w, w / 2);
    about.Form_Resize();
    EXPECT_EQ(about.ScaleWidth(), about.fra.Left() + about.fra.Width());
    EXPECT_EQ(about.ScaleHeight(), about.fra.Top() + about.fra.Height());
  }
  // Everything the box shows lies inside the frame.
  for (const auto& c : about.Controls()) {
    SCOPED_TRACE(c->Name);
    EXPECT_LE(c->Left() + c->Width(), about.fra.Left() + about.fra.Width());
    EXPECT_LE(c->Top() + c->Height(), about.fra.Top() + about.fra.Height());
  }
}

}  // namespace
}  // namespace kvo
