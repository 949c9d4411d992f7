// The action dispatcher: the commands of WM_KEL_COMMAND (their ids are in core/messages.h).
#pragma once

#include <windows.h>

// Runs one WM_KEL_COMMAND on the main thread: the cheap and system-wide commands here, the rest
// on a command thread of their own.
void RunCommand(const MSG* msg);
// The command thread: parameter is a malloc'd copy of the message, which it frees.
DWORD WINAPI CommandThread(LPVOID parameter);
// Locks the keypad and returns once the phone is unlocked, the shell takeover stopped meanwhile
// (main thread): the lock command, and the main loop's keypad-lock decision.
void LockKeypad();
