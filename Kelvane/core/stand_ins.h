// Calls into parts of the program that are not written yet. Each stand-in records the call in
// the phone's debug output (the simulated phone's journal shows it as "debug kelvane ...") and
// returns what "nothing happened" means; each goes when the real part arrives.
#pragma once

#include <windows.h>

// The launcher's taskbar; takes the first key and open mode queued for it.
void ShowTaskbar();
// The edit bar.
void RunEditBar();
// The commands of WM_KEL_COMMAND.
void RunCommand(const MSG* msg);
// Starts a program or document (this one is complete: the platform starts it).
void ShellRun(LPCWSTR file, LPCWSTR parameters = nullptr);
// The scheduler.
void LoadSchedules();
void FreeSchedules();
DWORD WINAPI RunDueSchedule(LPVOID parameter);
// The keypad lock and the idle watch.
void KeylockLoop();
void StartActivityWatch();
void StopActivityWatch();
// The shell takeover (deskbar or Start key).
void StartTakeover();
void StopTakeover(int wait);
// The skinned status bar: never active until it exists.
void StartTraySkin();
void StopTraySkin();
int IsTraySkinActive();
int SetSkinClockText(LPCWSTR text);
int SetSkinIndicator(HICON icon);
// The plugin viewer's page request.
void RequestPluginPage(LPCWSTR path);
