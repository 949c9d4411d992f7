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
// The clock's timer belongs to the main window, and a modal loop for another window of the main
// thread never takes it: such a loop calls this at every pass, and the clock goes on with the
// minute. Milliseconds until the loop should look again (the next minute), INFINITE with no clock.
DWORD FollowTrayClock();

// A new icon at the small icon size: draw paints its colour picture and its mask (white where
// the icon is clear, black where it shows). The caller destroys it.
HICON MakeTrayIcon(void (*draw)(HDC color, HDC mask, int w, int h, int value), int value);
