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
// Turns the screen a quarter, as a phone whose display is turned: its width and height swap,
// the picture is composed anew at the new size and every top-level window is told with a
// WM_SETTINGCHANGE (the windows resize themselves, and hear WM_SIZE as they do). False while
// the phone is off.
bool RotateScreen(Device& device);

}  // namespace kel
