// The keypad lock and the idle watch. The program does not lock by itself: it gives the phone
// shell its lock key, covers the phone's lock screen with the screen saver while the lock stands,
// and restores itself when the phone's own unlock sequence has taken the lock screen away.
#pragma once

#include <windows.h>

// Locks and returns once the phone is unlocked (main thread). The main loop carries it out
// (LockKeypad), with the shell takeover stopped around it.
void KeylockLoop();
// 1 while a KeylockLoop runs.
int IsKeypadLocked();
// Unlocks the phone's lock the way a user would and waits until KeylockLoop has finished; at
// once when the keypad is not locked.
void UnlockForEvent();
// The cover window's procedure: the screen saver's painting while it is drawn.
LRESULT CALLBACK CoverWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The idle watch: a thread that follows the platform's user-activity event and asks for the lock
// after the idle time of "autokeylock".
void StartActivityWatch();
void StopActivityWatch();
DWORD WINAPI ActivityWatch(LPVOID parameter);
