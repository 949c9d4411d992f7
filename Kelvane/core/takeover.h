// The Start-key takeover: by "on_homescreen" the program's deskbar replaces the home screen's
// soft-key bar (mode 1), or the phone's Start key starts the program with "StartMenu" (mode 2)
// or "Taskbar" (mode 3).
#pragma once

#include <windows.h>

#define TAKEOVER_NONE 0
#define TAKEOVER_DESKBAR 1
#define TAKEOVER_STARTMENU 2
#define TAKEOVER_TASKBAR 3

// The phone's Start-key command in HKEY_LOCAL_MACHINE, and the phone's own value.
#define START_KEY_PATH TEXT("SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart")
#define START_KEY_VALUE TEXT("1")
#define PHONE_START_COMMAND TEXT("appman.exe -s BootApps :MSStart tpcutil.dll AMStart")

// The deskbar's own codes in WM_HOTKEY: the plugin list and the gadget bar.
#define DESKBAR_KEY_PLUGINS 261
#define DESKBAR_KEY_GADGETS 262
// A clock refresh for the deskbar window.
#define WM_KEL_DESKBARCLOCK 40002
#define DESKBAR_TIMER_ID 2
#define DESKBAR_CLASS TEXT("KEL_DESKBAR")

void StartTakeover();
void StopTakeover(int wait);
DWORD WINAPI DeskbarThread(LPVOID parameter);
LRESULT CALLBACK DeskbarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void RegisterDeskbarKeys();
// Returns whether the keys had been registered.
int UnregisterDeskbarKeys();
void PlaceHomeMenuBar(int restore);
// The deskbar's picture: made for the screen now, drawn, copied to the window (deskbar.cpp).
void DrawDeskbar(HWND hwnd);
void FreeDeskbarBuffer();
