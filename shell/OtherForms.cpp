#include "shell/OtherForms.h"

namespace kvo {

frmPubAbout& AboutForm() { static frmPubAbout f; return f; }

}  // namespace kvo
