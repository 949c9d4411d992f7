// The status bar's notification icons (Shell_NotifyIcon) as the phone keeps them: the shell's
// "Tray" window draws them, and tests read them.
#pragma once

#include <string>
#include <vector>

#include <kel/device.h>
#include <kel/surface.h>
#include <plat/types.h>

namespace kel {

struct NotifyIcon {
  HWND hwnd;
  UINT id = 0;
  UINT callbackMessage = 0;
  std::u16string tip;
  Surface image;  // at the small icon size, straight alpha; empty when the icon has no picture
  DWORD processId = 0;  // of hwnd: the icon goes when that process ends
};

// The icons in the order they were added.
std::vector<NotifyIcon> NotifyIcons(Device& device);

}  // namespace kel
