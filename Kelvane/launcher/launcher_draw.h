// Drawing helpers the launcher's popup, Start menu and taskbar share.
#pragma once

#include <windows.h>

struct ItemDetail;

// A list's work area: a frame in the platform's frame colour around a white to light grey fill.
void FillWorkArea(HDC dc, const RECT* area);
// The gloss of a pressed button: white fading out over the top 40 % of the rectangle's rows,
// where the phone can blend.
void DrawGloss(HDC dc, const RECT* rect);
// The selected row's second line of a two-line list, between left and right at y: the kind of
// the shown number and the number.
void DrawDetailLine(HDC dc, const ItemDetail* detail, int left, int right, int y, COLORREF colour);
