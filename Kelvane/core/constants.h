// The constants that several parts of the program share: the phone shell's status bar and the
// forms of the messages the program sends it and its other windows, the keypad-lock key's id,
// and the minute of a clock that nothing has drawn yet.
#pragma once

#include <windows.h>

// The phone's status bar ("Tray", by class and name), which also owns the shell's hotkeys.
#define TRAY_CLASS TEXT("Tray")

// The lParam of a WM_HOTKEY for a key's press, and for its release.
#define HOTKEY_PRESS(key) MAKELPARAM(0, key)
#define HOTKEY_RELEASE(key) MAKELPARAM(MOD_KEYUP, key)

// PostKeybdMessage's name for the window that has the focus.
#define FOCUS_WINDOW HWND(0xFFFFFFFFu)

// The keypad-lock key is registered on the main window apart from the table, under its own code
// as its hotkey id.
#define KEYLOCK_HOTKEY_ID VK_TKEYLOCK

// The minute a clock last drew before it drew any: its next drawing draws, whatever the time.
#define NO_MINUTE 80
