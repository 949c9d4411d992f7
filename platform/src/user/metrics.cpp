// System metrics, from the handset's profile.
#include "core/device_core.h"
#include <plat/kernel.h>
#include <plat/user.h>

using namespace kel;

int GetSystemMetrics(int index) {
  const DeviceProfile& p = Core().device.Options().profile;
  // Scroll bars and frames scale with the icons: 13 pixels on a phone with 22-pixel icons.
  const int scrollBar = (p.smallIcon * 13 + 11) / 22;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return p.screenWidth;
    case SM_CYSCREEN: return p.screenHeight;
    case SM_CYFULLSCREEN: return p.screenHeight - 2 * p.statusBarHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return scrollBar;
    case SM_CYCAPTION:
    case SM_CYMENU: return p.statusBarHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON: return p.largeIcon;
    case SM_CXSMICON:
    case SM_CYSMICON: return p.smallIcon;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}
