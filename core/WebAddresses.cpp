#include "core/WebAddresses.h"

// Written by the build from its settings: KVO_WEB_HOME, KVO_WEB_FAQ,
// KVO_WEB_UPDATE_FOLDER, KVO_WEB_INSTALLER, KVO_WEB_MAKER, KVO_SUPPORT_MAIL.
#include "KvoWebAddresses.h"

namespace kvo {

WebAddresses& Web() {
  static WebAddresses web{KVO_WEB_HOME, KVO_WEB_FAQ, KVO_WEB_UPDATE_FOLDER, KVO_WEB_INSTALLER, KVO_WEB_MAKER,
                          KVO_SUPPORT_MAIL};
  return web;
}

}  // namespace kvo
