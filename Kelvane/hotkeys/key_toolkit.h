// The key toolkit: key state, synthesized keys, keys handed to the phone shell, auto-repeat,
// typed characters and the game input.
#pragma once

#include <windows.h>

int IsKeyDown(BYTE key);
// Polls every millisecond until key is up; no deadline.
void WaitKeyRelease(BYTE key);
// Waits until every key from 8 to 249 is up.
void WaitAllKeysReleased();
// Drops the messages first to last queued for window.
void DropMessages(HWND window, UINT first, UINT last);
// Drops the key messages (256 to 264) queued for window.
void DropQueuedKeys(HWND window);
// Drops the WM_HOTKEY messages queued for window: presses made while something else ran.
void DropQueuedHotkeys(HWND window);
void KeyDown(BYTE key);
void KeyUp(BYTE key);
void PressKey(BYTE key);
// A press and release for the focus window, by keybd_event or PostKeybdMessage as the start-up
// probe chose.
void InjectKey(BYTE key);
// A phone shell window that owns a key: the window (class, and name or null for any) and the
// key's hotkey id there.
struct ShellKeyOwner {
  BYTE key;
  const WCHAR* className;
  const WCHAR* windowName;
  int id;
};
// The shell's owner of key, or null when the shell owns no such key.
const ShellKeyOwner* FindShellKeyOwner(BYTE key);
// Gives a key press to the shell part that would have had it: End to the call window, the
// Tray's keys to the Tray, every other key (the keypad-lock key too) to the focus window.
void ForwardKey(BYTE key);
// The key pressed and released for its shell owner, under its id there; returns once the shell
// has taken both.
void SendKeyToShell(BYTE key);
// The key pressed and released for a window that takes keys as a soft-key bar does: two
// WM_HOTKEY presses, with ids 1 and 0, then the two releases.
void PostHotkeyPressAndRelease(HWND window, UINT key);
// The auto-repeat gate: 1 when key is still held after the first (600 ms) or a further (60 ms)
// repeat delay, 0 when it came up first.
int HoldForRepeat(BYTE key);
// Posts key to window and repeats it while the physical key stays held.
void RepeatKeyWhileHeld(HWND window, BYTE physicalKey, BYTE key, UINT flags);
// Types one character into window, upper- or lower-cased.
void PostCharKey(HWND window, WCHAR character, int upper);
// Take and give back the game input, each only when needed; 1 when they acted.
int OpenGameInput();
int CloseGameInput();
// Finds out at start-up whether synthesized Win-modified keys reach the hotkey service.
void ProbeKeyInject();
