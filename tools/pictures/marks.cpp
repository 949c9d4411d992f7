// The program's own marks: the logo badge, the Start button picture and the press indicator.
#include <algorithm>
#include <cmath>

#include "icons.h"

namespace pictures {

namespace {

// A glossy pill or badge: the colour, a lighter upper half, a dark edge.
void DrawBadge(Canvas& canvas, float x0, float y0, float x1, float y1, float r, Colour base, Colour edge) {
  canvas.RoundRect(x0, y0, x1, y1, r, edge);
  canvas.RoundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r - 1, base);
  float mid = std::round((y0 + y1) / 2);
  canvas.RoundRect(x0 + 2, y0 + 1.5f, x1 - 2, mid, std::max(1.0f, r - 2), Colour{1, 1, 1, 0.28f});
}

}  // namespace

void DrawMark(Canvas& canvas, float x, float y, float w, float h, float t, Colour c) {
  float mid = y + std::round((h - t) / 2), bottom = y + h;
  // The first figure, its bottom bar running on under the gap to meet the second.
  canvas.Rect(x, y, x + w, y + t, c);
  canvas.Rect(x + w - t, y, x + w, mid + t, c);
  canvas.Rect(x, mid, x + w, mid + t, c);
  canvas.Rect(x, mid, x + t, bottom, c);
  canvas.Rect(x, bottom - t, x + w + t, bottom, c);
  // The second, one stroke wider, without its bottom bar.
  float x2 = x + w + t, w2 = w + t;
  canvas.Rect(x2, y, x2 + w2, y + t, c);
  canvas.Rect(x2 + w2 - t, y, x2 + w2, mid + t, c);
  canvas.Rect(x2, mid, x2 + w2, mid + t, c);
  canvas.Rect(x2, mid, x2 + t, bottom, c);
}

void DrawLogoBadge(Canvas& canvas, float x, float y, float w, float h, const IconStyle& style) {
  DrawBadge(canvas, x, y, x + w, y + h, std::max(2.0f, w / 5), style.brand, Darker(style.brand, 0.55f));
  // At 16 pixels the mark is the 14 x 7 of the pixel glyphs; larger badges get a taller one.
  float mw = w < 20 ? 6 : 7, mh = w < 20 ? 7 : 9;
  DrawMark(canvas, x + std::floor((w - 2 * mw - 2) / 2), y + std::floor((h - mh) / 2), mw, mh, 1, Hex(0xFFFFFF));
}

void MarkInPill(Canvas& canvas, int width, int height, Colour c) {
  // A two-pixel stroke from 20 pixels up; the mark about half the pill's height.
  float t = height >= 20 ? 2 : 1, h = std::round(height * 0.45f), w = std::round(h * 0.75f);
  DrawMark(canvas, std::floor((width - 2 * w - 2 * t) / 2), std::floor((height - h) / 2), w, h, t, c);
}

Canvas StartPicture(int width, int height) {
  Canvas c(width, height);
  IconStyle style = DefaultStyle();
  // The pill stands one pixel inside the picture so the bar shows around it.
  DrawBadge(c, 1, 1, static_cast<float>(width - 1), static_cast<float>(height - 1), (height - 2) / 2.0f, style.brand,
            Darker(style.brand, 0.6f));
  MarkInPill(c, width, height, Hex(0xFFFFFF));
  return c;
}

Canvas PressStrip(int size) {
  Canvas strip(9 * size, size);
  const float pi = 3.14159265f;
  float centre = size / 2.0f, radius = size * 0.36f, dot = size * 0.1f;
  for (int level = 0; level < 9; ++level) {
    float ox = static_cast<float>(level * size);
    // Eight dots round a circle, lit clockwise from the top as the press goes on.
    for (int i = 0; i < 8; ++i) {
      float a = -pi / 2 + i * pi / 4;
      float x = ox + centre + radius * std::cos(a), y = centre + radius * std::sin(a);
      bool lit = i < level;
      strip.Ellipse(x, y, dot + 0.8f, dot + 0.8f, Hex(0x1A1A1A, lit ? 1.0f : 0.55f));
      strip.Ellipse(x, y, dot, dot, lit ? Hex(0x4CD964) : Hex(0x9AA3AD, 0.8f));
    }
  }
  return strip;
}

}  // namespace pictures
