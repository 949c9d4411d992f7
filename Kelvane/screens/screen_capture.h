// Screen capture: after a delay a thread of its own copies the display into a 24-bit bitmap file
// "Captured-N.bmp" in the documents folder and says where it went.
#pragma once

#include <windows.h>

// Stores the delay and starts the capture thread; returns at once.
void StartScreenCapture(DWORD delay);
// The capture thread: half a second and the stored delay, then the display into the first free
// "Captured-N.bmp".
DWORD WINAPI ScreenCaptureThread(LPVOID parameter);
