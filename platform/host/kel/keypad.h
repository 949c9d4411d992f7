// The phone's keypad as the host presses it: physical key events, with hotkeys, key state,
// auto-repeat and the user-activity event, as the user's fingers would.
#pragma once

#include <functional>

#include <kel/device.h>
#include <plat/types.h>

namespace kel {

void PressKeyDown(Device& device, BYTE vk);
void PressKeyUp(Device& device, BYTE vk);
// The window key messages go to now (the focus of the foreground window's thread), or null.
HWND KeyFocusWindow(Device& device);
// The phone's shell watches every key event the keypad takes (pressed or injected with
// keybd_event) while no program holds the game input, before it goes to a hotkey or a window;
// set at each power-on. The observer may post messages, not send them.
void SetKeyObserver(Device& device, std::function<void(BYTE vk, bool down)> observer);

}  // namespace kel
