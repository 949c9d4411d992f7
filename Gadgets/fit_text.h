// Fitting a line of text into a width: the width of a text, a lighter or smaller font that fits,
// and the text cut with an ellipsis where nothing else helps. Shared by the program and the
// gadget libraries, so that every window fits its texts alike.
#pragma once

#include <windows.h>

// The width of a single line of text in the DC's font.
int TextWidth(HDC dc, const WCHAR* text);
// For a text wider than width in the DC's font: selects the first that fits of the same font
// lighter, then up to three pixels smaller (the smallest when none fits, for the caller to cut),
// and returns the font it replaced, for RestoreFont; null when the DC's font stays.
HFONT SelectFittingFont(HDC dc, const WCHAR* text, int width);
// Selects previous back into the DC and deletes the font that was selected there.
void RestoreFont(HDC dc, HFONT previous);
// Copies text into out (outCch code units), cut with "..." at its end where it is wider than
// width in the DC's font; for a control that draws the text it is given.
void CutWithEllipsis(HDC dc, const WCHAR* text, int width, WCHAR* out, int outCch);
