// The tray clock, and the tray's small pictures: the clock's two icons and the press indicator.
#pragma once

#include <windows.h>

// Tray icon ids of the clock on the main window.
#define CLOCK_HOURS_ID 110
#define CLOCK_MINUTES_ID 111

// The clock timer's id on the main window, and the value by which a direct call of the clock
// procedure forces the minute to be drawn again.
#define CLOCK_TIMER_ID 2
#define CLOCK_FORCE 40000

// The tray clock's timer procedure; message CLOCK_FORCE redraws at once.
void CALLBACK UpdateTrayClock(HWND hwnd, UINT message, UINT_PTR id, DWORD tickCount);

// A new icon at the small icon size: draw paints its colour picture and its mask (white where
// the icon is clear, black where it shows). The caller destroys it.
HICON MakeTrayIcon(void (*draw)(HDC color, HDC mask, int w, int h, int value), int value);
