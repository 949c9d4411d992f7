// The phone's screen and windows as the host sees them: the composed picture, the top-level
// windows for checks, and the hook by which the phone's shell names its home screen.
#pragma once

#include <string>
#include <vector>

#include <kel/device.h>
#include <kel/surface.h>
#include <plat/types.h>

namespace kel {


struct WindowInfo {
  HWND hwnd;
  std::u16string className;
  std::u16string title;
  bool visible = false;
  bool topmost = false;
  RECT rect{};  // on the screen
  DWORD processId = 0;
  DWORD threadId = 0;
  HWND owner;
};

// The composed screen, as the user sees it.
const Surface& Framebuffer(Device& device);
// The top-level windows, front to back, visible or not.
std::vector<WindowInfo> TopLevelWindows(Device& device);
HWND ForegroundWindow(Device& device);
// The frontmost visible top-level window, or null.
HWND FrontWindow(Device& device);
// The shell's home-screen window becomes what GetDesktopWindow returns (until it is destroyed)
// and goes to the bottom of the Z order. It stays an ordinary top-level window: bringing it to
// the front (the Home key) covers the other windows. False for a stale or child window.
bool SetDesktopWindow(Device& device, HWND hwnd);

}  // namespace kel
