// Anti-aliased drawing of the clock faces, done pixel by pixel rather than by the platform:
// points on a circle, fractional points, lines and polygon outlines. Shared by the clock gadget
// library and the program's screen saver.
#pragma once

#include <windows.h>

// The point at angle degrees (0 = 12 o'clock, clockwise) on the circle of the given diameter
// around (cx, cy).
POINT CirclePoint(int cx, int cy, float diameter, float degrees);
// A point at fractional coordinates, spread over the up to four pixels it touches.
void PlotAA(HDC dc, double x, double y, COLORREF colour);
// A line between two pixels, one anti-aliased point per step along its longer axis.
void LineAA(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);
// The closed outline of a polygon of count points.
void OutlineAA(HDC dc, const POINT* points, int count, COLORREF colour);
