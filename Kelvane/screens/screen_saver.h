// The screen saver drawn on the keypad lock's cover window: a black, gradient or picture
// background, the status strip, the user's text, and a digital or analog clock.
#pragma once

#include <windows.h>

// The status strip's sprites: program bitmap 131, 94 x 17, magenta transparent.
#define IDB_SAVER_STATUS 131

// Makes the two full-screen buffers and the background.
void StartScreenSaver(HWND cover);
// Brings the composition up to date and copies it to the cover window's paint DC.
void DrawScreenSaver(HDC dc);
// Deletes both buffers.
void EndScreenSaver();
// The analog face in rect (its left edge 0), drawn over what is there.
void DrawSaverClock(HDC dc, const RECT* rect);
// The status strip along the top of the area (signal, power, missed calls, message); narrows
// the working area by the strip.
void DrawStatusStrip(HDC dc, RECT* work);
