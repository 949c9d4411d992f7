// The clock face: a light vertical gradient, rim marks with a white highlight one pixel down
// and right, and the two hands as kites, a white outer outline around a dark filled inner one.
#include "clock_face.h"

#include "aa_draw.h"

#define MARK_COLOUR RGB(0x22, 0x22, 0x22)
#define DOT_COLOUR RGB(0x33, 0x33, 0x33)
#define HIGHLIGHT RGB(0xFF, 0xFF, 0xFF)
#define SECOND_COLOUR 0x999900

// The hour hand moves half a degree a minute: at 15:30 it is (60 * 3 + 30) * 0.5 = 105 degrees.
double HourAngle(const SYSTEMTIME* time) { return (60 * (time->wHour % 12) + time->wMinute) * 0.5; }
double MinuteAngle(const SYSTEMTIME* time) { return time->wMinute * 6.0; }

static void FillFaceGradient(HDC dc, const RECT* rect) {
  TRIVERTEX v[2] = {};
  v[0].x = rect->left;
  v[0].y = rect->top;
  // TRIVERTEX channels have 16 bits with the intensity in the high byte; 0xFF * 255 is 0xFE01 and
  // still fits.
  v[0].Red = v[0].Green = v[0].Blue = 0xFF * 255;
  v[1].x = rect->right;
  v[1].y = rect->bottom;
  v[1].Red = v[1].Green = v[1].Blue = 0xBB * 255;
  GRADIENT_RECT r = {0, 1};
  GradientFill(dc, v, 2, &r, 1, GRADIENT_FILL_RECT_V);
}

static void DrawRimMarks(HDC dc, int xc, int yc, int f, int e) {
  for (int i = 0; i < 60; ++i) {
    const double theta = 6.0 * i;
    POINT p = CirclePoint(xc + 1, yc + 1, static_cast<float>(f), theta);
    if (i % 5 == 0) {
      // These are diameters, so a mark is half the difference long: with e 16, 8 pixels at the
      // quarters and 4 at the other five-minute marks.
      const int inner = i % 15 == 0 ? f - e : f - e / 2;
      POINT q = CirclePoint(xc + 1, yc + 1, static_cast<float>(inner), theta);
      // The highlight goes first so that the dark mark covers it where the two overlap.
      LineAA(dc, p.x + 1, p.y + 1, q.x + 1, q.y + 1, HIGHLIGHT);
      LineAA(dc, p.x, p.y, q.x, q.y, MARK_COLOUR);
    } else {
      PlotAA(dc, p.x + 1, p.y + 1, HIGHLIGHT);
      PlotAA(dc, p.x, p.y, DOT_COLOUR);
    }
  }
}

// A hand: the back, side, tip and side diameters of its kite at angle a.
static void DrawHand(HDC dc, int xc, int yc, double a, float back, float side, float tip) {
  // The corners go round the kite in order, back, side, tip, side, so that its edges do not cross.
  // The sides lie 60 degrees off the tip's direction.
  POINT outer[4] = {CirclePoint(xc, yc, back, a + 180), CirclePoint(xc, yc, side, a + 60),
                    CirclePoint(xc, yc, tip, a), CirclePoint(xc, yc, side, a - 60)};
  OutlineAA(dc, outer, 4, HIGHLIGHT);
  // Two less in diameter moves each corner about one pixel toward the centre, which leaves the
  // white outline showing.
  POINT inner[4] = {CirclePoint(xc, yc, back - 2, a + 180), CirclePoint(xc, yc, side - 2, a + 60),
                    CirclePoint(xc, yc, tip - 2, a), CirclePoint(xc, yc, side - 2, a - 60)};
  // Fills with the brush and the null pen that DrawClockFace selected; the smooth edge comes from
  // the outline drawn next.
  Polygon(dc, inner, 4);
  OutlineAA(dc, inner, 4, MARK_COLOUR);
}

ClockGeometry DrawClockFace(HDC dc, const RECT* rect, int e, const SYSTEMTIME* time) {
  // The width is taken from rect->right, so rect has to start at x 0, as a client rectangle does.
  const int W = rect->right, H = rect->bottom - rect->top;
  ClockGeometry clock;
  // In a 128-pixel square with e 16 the diameter is 112 and the centre 63, leaving about 8 pixels
  // around the rim.
  clock.f = (H < W ? H : W) - e;
  clock.xc = W / 2 - 1;
  clock.yc = rect->top + H / 2 - 1;
  FillFaceGradient(dc, rect);
  DrawRimMarks(dc, clock.xc, clock.yc, clock.f, e);

  HPEN pen = CreatePen(PS_NULL, 0, 0);
  HBRUSH brush = CreateSolidBrush(DOT_COLOUR);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  const float f = static_cast<float>(clock.f);
  DrawHand(dc, clock.xc, clock.yc, HourAngle(time), static_cast<float>(2 * e), static_cast<float>(e / 3), 0.75f * f);
  // Drawn after the hour hand, so the minute hand lies on top where they cross.
  DrawHand(dc, clock.xc, clock.yc, MinuteAngle(time), static_cast<float>(2 * e), static_cast<float>(e / 4), f);
  // A pen or brush must not be deleted while selected, so the old ones go back first.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  return clock;
}

void DrawSecondHand(HDC dc, const ClockGeometry* clock, int second) {
  POINT tip = CirclePoint(clock->xc, clock->yc, static_cast<float>(clock->f), second * 6.0);
  LineAA(dc, clock->xc, clock->yc, tip.x, tip.y, SECOND_COLOUR);
}
