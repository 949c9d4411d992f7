/*
 * Draws points, lines and polygon outlines with soft edges by reading pixels of the target DC and
 * mixing the colour into them. OutlineAA splits a polygon into LineAA calls, LineAA passes a
 * fractional point per step to PlotAA, and PlotAA shares it among neighbouring pixels through
 * Blend. CirclePoint supplies whole-pixel corners for such shapes. The result depends on what the
 * DC already holds, so backgrounds have to be drawn first.
 */
#include "aa_draw.h"

#include <math.h>

// Rounds half-way values down: ceil only above one half.
static double RoundHalfDown(double v) {
  double f = floor(v);
  return v - f > 0.5 ? ceil(v) : f;
}

POINT CirclePoint(int cx, int cy, float diameter, float degrees) {
  float r = diameter * 0.5f;
  // The added 90 degrees and the subtractions below put 0 at the top and run clockwise: 0 gives
  // (cx, cy - r) and 90 gives (cx + r, cy).
  double a = (degrees + 90) * 0.017453292519944444;
  POINT p;
  p.x = static_cast<LONG>(cx - RoundHalfDown(r * cos(a)));
  p.y = static_cast<LONG>(cy - RoundHalfDown(r * sin(a)));
  return p;
}

// Mixes colour into the pixel by the two weights; the channels are limited to 255.
static void Blend(HDC dc, double x, double y, COLORREF colour, double fresh, double old) {
  int px = static_cast<int>(x), py = static_cast<int>(y);
  COLORREF was = GetPixel(dc, px, py);
  int channel[3];
  for (int i = 0; i < 3; ++i) {
    int shift = 8 * i;
    double v = RoundHalfDown(((colour >> shift) & 255) * fresh + ((was >> shift) & 255) * old);
    // The limit matters when both coordinates are fractional, since the two weights then add up to
    // 2.
    channel[i] = v > 255 ? 255 : v < 0 ? 0 : static_cast<int>(v);
  }
  SetPixel(dc, px, py, RGB(channel[0], channel[1], channel[2]));
}

void PlotAA(HDC dc, double x, double y, COLORREF colour) {
  double fx = floor(x), cx = ceil(x), fy = floor(y), cy = ceil(y);
  double dx0 = x - fx, dx1 = cx - x, dy0 = y - fy, dy1 = cy - y;
  if (fx == cx && fy == cy) {
    Blend(dc, fx, fy, colour, 1, 0);
    return;
  }
  // Nearer pixels get more colour: (3, 4.25) puts 0.75 of it into (3, 4) and 0.25 into (3, 5).
  Blend(dc, fx, fy, colour, dx1 + dy1, dx0 + dy0);
  if (cy != fy) Blend(dc, fx, cy, colour, dx1 + dy0, dx0 + dy1);
  if (cx != fx) {
    Blend(dc, cx, fy, colour, dx0 + dy1, dx1 + dy0);
    if (cy != fy) Blend(dc, cx, cy, colour, dx0 + dy0, dx1 + dy1);
  }
}

void LineAA(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  // A line of one point has no slope: it is that point.
  if (x1 == x2 && y1 == y2) {
    PlotAA(dc, x1, y1, colour);
    return;
  }
  // Equal spans take the second branch. There y1 and y2 differ, because a single point has already
  // returned, so neither slope divides by zero.
  if (abs(x1 - x2) > abs(y1 - y2)) {
    float m = static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
    float b = y1 - x1 * m;
    // Runs from the smaller x whichever end came first, and includes both ends.
    for (int x = x1 < x2 ? x1 : x2, last = x1 < x2 ? x2 : x1; x <= last; ++x) PlotAA(dc, x, x * m + b, colour);
  } else {
    float m = static_cast<float>(x2 - x1) / static_cast<float>(y2 - y1);
    float b = x1 - y1 * m;
    for (int y = y1 < y2 ? y1 : y2, last = y1 < y2 ? y2 : y1; y <= last; ++y) PlotAA(dc, y * m + b, y, colour);
  }
}

void OutlineAA(HDC dc, const POINT* points, int count, COLORREF colour) {
  for (int i = 0; i + 1 < count; ++i) LineAA(dc, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, colour);
  if (count > 1) LineAA(dc, points[count - 1].x, points[count - 1].y, points[0].x, points[0].y, colour);
}
