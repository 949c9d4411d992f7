// The phone's keypad as the host presses it: physical key events, with hotkeys, key state,
// auto-repeat and the user-activity event, as the user's fingers would.
#pragma once

#include <functional>
#include <vector>

#include <kel/device.h>
#include <plat/types.h>

namespace kel {

void PressKeyDown(Device& device, BYTE vk);
void PressKeyUp(Device& device, BYTE vk);
// The window key messages go to now (the focus of the foreground window's thread), or null.
HWND KeyFocusWindow(Device& device);
// The text input mode of the edit control that has the key focus, which the phone's status bar
// shows (star and hash change it); None when the focus is no edit control.
enum class InputMode { None, Small, NextCapital, Capitals, Digits };
InputMode FocusInputMode(Device& device);
// The phone's shell watches every key event the keypad takes (pressed or injected with
// keybd_event) while no program holds the game input, before it goes to a hotkey or a window;
// set at each power-on. The observer may post messages, not send them.
void SetKeyObserver(Device& device, std::function<void(BYTE vk, bool down)> observer);

// Who holds a key as a hotkey: the window (null for a thread's registration), its id and the
// modifiers it was registered with (MOD_KEYUP included when it also hears the release).
struct HotkeyOwner {
  HWND hwnd;
  DWORD thread = 0;
  int id = 0;
  UINT modifiers = 0;
};
// Every registration of vk, whatever its modifiers.
std::vector<HotkeyOwner> HotkeyOwners(Device& device, BYTE vk);

}  // namespace kel
