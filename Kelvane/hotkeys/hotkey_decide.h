// Deciding what a key press means: the main loop hands every WM_HOTKEY and start parameter here.
#pragma once

#include <windows.h>

// DECIDE_* (core/messages.h) for the main loop: nothing, the launcher, the edit bar, the taskbar
// with its queued first key, or the keypad lock. A command (WM_KEL_COMMAND) is the main loop's.
int DecideHotkey(const MSG* msg);
// A WM_HOTKEY: follows the physical key to tell the table's presses from the phone's.
int HandleHotkey(const MSG* msg);
// The press indicator in the tray: level 0..8, or removed (show 0).
void ShowPressIndicator(int level, int show);
// The home screen, a call, dial or contacts window, or the phone's own dialog is in front.
int IsPhoneUiInFront();
