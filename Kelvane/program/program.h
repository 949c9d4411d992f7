// The program's skeleton: start-up, the main window, the main loop, shutdown.
#pragma once

#include <windows.h>

// Start-up up to the main window and the hotkeys; 0 when the window class or the window fails.
int InitApp(HINSTANCE instance);
// The running program's main window, or null: the window of the program's class with an empty
// title and no owner. The program's other windows of that class (the menu popup, the task
// manager, the gadget bar and its popups, the key capture) are owned by it or by one another,
// and may stand before it in Z order, where FindWindowW of the class and "" would find them.
HWND FindMainWindow();
// Posts the code of a start word to window, or waits as "StartUp" asks.
void HandleStartParam(HWND window, LPCWSTR word);
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Runs until WM_KEL_EXIT or WM_KEL_RESTART (which sets AppState's restart flag).
void RunMainLoop();
void ShutdownApp();
