// The phone's keypad as the host presses it: physical key events, with hotkeys, key state,
// auto-repeat and the user-activity event, as the user's fingers would.
#pragma once

#include <kel/device.h>
#include <plat/types.h>

namespace kel {

void PressKeyDown(Device& device, BYTE vk);
void PressKeyUp(Device& device, BYTE vk);
// The window key messages go to now (the focus of the foreground window's thread), or null.
HWND KeyFocusWindow(Device& device);

}  // namespace kel
