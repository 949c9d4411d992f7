// Drawing helpers the launcher's popup, Start menu and taskbar share.
#pragma once

#include <windows.h>

// A list's work area: a frame in the platform's frame colour around a white to light grey fill.
void FillWorkArea(HDC dc, const RECT* area);
// The gloss of a pressed button: white fading out over the top 40 % of the rectangle's rows,
// where the phone can blend.
void DrawGloss(HDC dc, const RECT* rect);
