// The taskbar: the bar across the bottom of the screen with the Start button, the clock and the
// Task button, shown by the program's main window while it runs.
#pragma once

#include <windows.h>

// What is pressed on the bar.
#define BAR_PRESSED_NONE 0
#define BAR_PRESSED_START 1     // the Start menu is open
#define BAR_PRESSED_TASK 2      // the task manager is open
#define BAR_PRESSED_ACTION 3    // the action key is down
#define BAR_PRESSED_PLUGINS 4   // the plugin list is open
#define BAR_PRESSED_GADGETS 10  // the gadget bar has the keys

// The taskbar's idle-check timer on the main window.
#define TASKBAR_TIMER 1

struct TaskbarState {
  HDC backDC;            // the bar's picture: screen width x rowH
  HBITMAP backBitmap;
  HGDIOBJ backOld;
  BYTE pressed;          // BAR_PRESSED_*
  int closeAfterUse;     // opened only to run one action
  DWORD lastActivity;    // tick count of the last key handled
  WORD shownMinute;      // the minute the clock shows, for its tick to follow the time
  WNDPROC ownProc;       // the procedure of the window the bar stands on, given back at the end
};

// Shows the taskbar on window (the main window, or the deskbar's), runs its loop and hides it
// again; takes a WM_KEL_MENUOPEN and a WM_KEL_MENUKEY queued for window first. While it runs,
// its procedure stands on window and hands what is not its painting, keys or activation to the
// window's own.
void ShowTaskbar(HWND window);
// The taskbar's reaction to one key message or timer tick: 0 closes the taskbar.
int TaskbarKey(UINT message, WPARAM key);
// Redraws the bar into its picture; with update also onto the screen. Nothing without a bar.
void DrawTaskbar(int update);
// The bar's clock follows the minute, like the phone's other clocks: redrawn when it changed.
void FollowTaskbarClock();
// The Task button's caption right-aligned against right in the DC's font, the task icon before
// it: whole where the room back to left holds it, else in a fitting font and cut with "...".
// The taskbar and the deskbar draw it alike.
void DrawTaskCaption(HDC dc, const WCHAR* caption, int left, int right, COLORREF ink, int effect);
LRESULT CALLBACK TaskbarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
