// The program's other windows, one global instance each: the Options dialog and the
// junk-type editor (options/), and the About box.
#pragma once

#include "options/frmPubOptions.h"
#include "options/frmPubType.h"
#include "platform/ui/Controls.h"

namespace kvo {

// The About box (shell/frmPubAbout.cpp): name and version, Feedback and Home Page.
class frmPubAbout : public ui::Form {
 public:
  frmPubAbout();
  ui::PictureBox& picLogo;
  ui::Label& lblProduct;
  ui::Label& lblNotice;
  ui::Label& lblCopyright;
  ui::SuperButton& sbtMailer;
  ui::SuperButton& sbtWeb;
  ui::SuperButton& sbtClose;
  ui::Frame& fra;  // the box's client area ends at its right and bottom edges
  void Form_Load() override;
  void Form_Resize() override;
  void sbtClose_Click();
  void sbtMailer_Click();
  void sbtWeb_Click();
};

frmPubAbout& AboutForm();

}  // namespace kvo
