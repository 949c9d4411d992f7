// Drawing primitives shared by every window of the program.
#pragma once

#include <windows.h>

// Blend(a, b, t): each channel trunc(a * (1 - t/255) + b * t/255) in single precision, t clamped
// to 0..255; t = 0 gives a, t = 255 gives b.
COLORREF BlendColor(COLORREF a, COLORREF b, int t);
