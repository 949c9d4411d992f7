// The program's skeleton: start-up, the main window, the main loop, shutdown.
#pragma once

#include <windows.h>

// Start-up up to the main window and the hotkeys; 0 when the window class or the window fails.
int InitApp(HINSTANCE instance);
// Posts the code of a start word to window, or waits as "StartUp" asks.
void HandleStartParam(HWND window, LPCWSTR word);
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Runs until WM_KEL_EXIT or WM_KEL_RESTART (which sets AppState's restart flag).
void RunMainLoop();
void ShutdownApp();
