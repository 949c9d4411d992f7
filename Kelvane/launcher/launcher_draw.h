// Drawing helpers the launcher's popup, Start menu and taskbar share.
#pragma once

#include <windows.h>

// A single line of text, vertically centred and cut with an ellipsis, drawn with an effect of
// DrawShadowText; alignment 0 left, 1 centre, 2 right.
void DrawRowText(HDC dc, const WCHAR* text, const RECT* rect, COLORREF colour, int effect, int alignment);
// The width of a single line of text in the DC's font.
int TextWidth(HDC dc, const WCHAR* text);
// A list's work area: a frame in the platform's frame colour around a white to light grey fill.
void FillWorkArea(HDC dc, const RECT* area);
// The gloss of a pressed button: white fading out over the top 40 % of the rectangle's rows,
// where the phone can blend.
void DrawGloss(HDC dc, const RECT* rect);
