// The screen saver's analog clock: rim marks and kite-shaped hour and minute hands, drawn with
// the clock faces' own anti-aliased routines, light on the dark background.
#include <aa_draw.h>

#include "core/app_state.h"
#include "screens/screen_saver.h"

// A kite around (xc, yc) pointing at angle: its back, right, tip and left corners at the given
// circle diameters.
static void Kite(POINT* kite, int xc, int yc, float back, float side, float tip, float angle) {
  kite[0] = CirclePoint(xc, yc, back, angle + 180);
  kite[1] = CirclePoint(xc, yc, side, angle + 60);
  kite[2] = CirclePoint(xc, yc, tip, angle);
  kite[3] = CirclePoint(xc, yc, side, angle - 60);
}

// One hand: the outer kite outlined dark, the inner one filled light and outlined white.
static void DrawHand(HDC dc, int xc, int yc, int e, int side, float tip, float angle, HBRUSH fill) {
  POINT outer[4], inner[4];
  Kite(outer, xc, yc, 2.0f * e, static_cast<float>(side), tip, angle);
  OutlineAA(dc, outer, 4, 0x333333);
  Kite(inner, xc, yc, 2.0f * e - 2, static_cast<float>(side - 2), tip - 2, angle);
  HGDIOBJ oldBrush = SelectObject(dc, fill);
  Polygon(dc, inner, 4);
  SelectObject(dc, oldBrush);
  OutlineAA(dc, inner, 4, 0xFFFFFF);
}

void DrawSaverClock(HDC dc, const RECT* rect) {
  const int e = GetAppState()->rowH;
  const int w = rect->right, h = rect->bottom - rect->top;
  const int f = (w < h ? w : h) - e;
  const int xc = w / 2 - 1, yc = rect->top + h / 2 - 1;
  if (f <= 0) return;

  for (int i = 0; i < 60; ++i) {
    float angle = 6.0f * i;
    POINT p = CirclePoint(xc + 1, yc + 1, static_cast<float>(f), angle);
    if (i % 5 == 0) {
      POINT q = CirclePoint(xc + 1, yc + 1, static_cast<float>(f - (i % 15 == 0 ? e : e / 2)), angle);
      LineAA(dc, p.x + 1, p.y + 1, q.x + 1, q.y + 1, 0x000000);
      LineAA(dc, p.x, p.y, q.x, q.y, 0xEEEEEE);
    } else {
      PlotAA(dc, p.x + 1, p.y + 1, 0x000000);
      PlotAA(dc, p.x, p.y, 0xCCCCCC);
    }
  }

  SYSTEMTIME now;
  GetLocalTime(&now);
  const float hourAngle = (60 * (now.wHour % 12) + now.wMinute) * 0.5f;
  const float minuteAngle = now.wMinute * 6.0f;
  HPEN noPen = CreatePen(PS_NULL, 0, 0);
  HBRUSH fill = CreateSolidBrush(0xCCCCCC);
  HGDIOBJ oldPen = SelectObject(dc, noPen);
  DrawHand(dc, xc, yc, e, e / 3, 0.75f * f, hourAngle, fill);
  DrawHand(dc, xc, yc, e, e / 4, static_cast<float>(f), minuteAngle, fill);
  SelectObject(dc, oldPen);
  DeleteObject(noPen);
  DeleteObject(fill);
}
