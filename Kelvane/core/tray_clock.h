// The tray's small pictures: the clock's two icons and the press indicator.
#pragma once

#include <windows.h>

// Tray icon ids of the clock on the main window.
#define CLOCK_HOURS_ID 110
#define CLOCK_MINUTES_ID 111

// A new icon at the small icon size: draw paints its colour picture and its mask (white where
// the icon is clear, black where it shows). The caller destroys it.
HICON MakeTrayIcon(void (*draw)(HDC color, HDC mask, int w, int h, int value), int value);
