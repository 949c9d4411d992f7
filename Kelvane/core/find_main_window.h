// Finding the running program's main window from any program of the phone, and the phone's
// status bar.
#pragma once

#include <windows.h>

// The running program's main window, or null: the window of the program's class with an empty
// title and no owner. The program's other windows of that class (the menu popup, the task
// manager, the gadget bar and its popups, the key capture) are owned by it or by one another,
// and may stand before it in Z order, where FindWindowW of the class and "" would find them.
HWND FindMainWindow();

// The phone's status bar, or null.
HWND FindTrayWindow();
