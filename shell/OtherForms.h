// The program's other windows, one global instance each: the Options dialog and the
// junk-type editor (options/), and the About box.
#pragma once

#include "options/frmPubOptions.h"
#include "options/frmPubType.h"
#include "platform/ui/Controls.h"

namespace kvo {

class frmPubAbout : public ui::Form {
 public:
  frmPubAbout() : ui::Form("frmPubAbout") {}
};

frmPubAbout& AboutForm();

}  // namespace kvo
