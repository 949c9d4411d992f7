// The Start-key takeover: by "on_homescreen" the program's deskbar replaces the home screen's
// soft-key bar (mode 1), or the phone's Start key starts the program with "StartMenu" (mode 2)
// or "Taskbar" (mode 3).
#pragma once

#include <windows.h>

#include "core/messages.h"

#define TAKEOVER_NONE 0
#define TAKEOVER_DESKBAR 1
#define TAKEOVER_STARTMENU 2
#define TAKEOVER_TASKBAR 3

// The phone's Start-key command in HKEY_LOCAL_MACHINE, and the phone's own value.
#define START_KEY_PATH TEXT("SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart")
#define START_KEY_VALUE TEXT("1")
#define PHONE_START_COMMAND TEXT("appman.exe -s BootApps :MSStart tpcutil.dll AMStart")

#define DESKBAR_TIMER_ID 2
#define DESKBAR_CLASS TEXT("KEL_DESKBAR")

void StartTakeover();
void StopTakeover(int wait);
DWORD WINAPI DeskbarThread(LPVOID parameter);
LRESULT CALLBACK DeskbarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The deskbar's picture: made for the screen now, drawn, copied to the window (deskbar.cpp).
void DrawDeskbar(HWND hwnd);
void FreeDeskbarBuffer();
