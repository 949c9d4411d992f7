// One icon cell of the pictures generator: shapes in design units (16 across the cell), with
// the one-pixel outline every icon of a set has. The icon strip and the phone's program icons
// are drawn with it.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "icons.h"

namespace pictures {

// Draws one icon cell: design units 0..16 across the cell at (ox, 0).
struct Cell {
  Canvas& canvas;
  const IconStyle& st;
  float ox;
  float k;  // pixels per unit

  float X(float v) const { return ox + std::round(v * k); }
  float Y(float v) const { return std::round(v * k); }
  float Px() const { return 1.0f; }  // one pixel, the width of every outline
  Point P(float x, float y) const { return {ox + x * k, y * k}; }
  std::vector<Point> Ps(std::initializer_list<Point> pts) const {
    std::vector<Point> out;
    for (const Point& p : pts) out.push_back(P(p.x, p.y));
    return out;
  }

  // A rectangle with a one-pixel edge inside it.
  void Box(float x0, float y0, float x1, float y1, Colour fill) const {
    canvas.Rect(X(x0), Y(y0), X(x1), Y(y1), st.outline);
    canvas.Rect(X(x0) + 1, Y(y0) + 1, X(x1) - 1, Y(y1) - 1, fill);
  }
  void RoundBox(float x0, float y0, float x1, float y1, float r, Colour fill) const {
    canvas.RoundRect(X(x0), Y(y0), X(x1), Y(y1), r * k, st.outline);
    canvas.RoundRect(X(x0) + 1, Y(y0) + 1, X(x1) - 1, Y(y1) - 1, r * k - 1, fill);
  }
  void Disc(float cx, float cy, float r, Colour fill) const {
    canvas.Ellipse(ox + cx * k, cy * k, r * k, r * k, st.outline);
    canvas.Ellipse(ox + cx * k, cy * k, r * k - 1, r * k - 1, fill);
  }
  void Shape(std::initializer_list<Point> pts, Colour fill) const {
    std::vector<Point> p = Ps(pts);
    canvas.Polygon(p, fill);
    canvas.Outline(p, Px(), st.outline);
  }
  // A stroke with an outline: the dark line a pixel wider on each side, then the colour.
  void Stroke(float x0, float y0, float x1, float y1, float width, Colour c) const {
    canvas.Line(ox + x0 * k, y0 * k, ox + x1 * k, y1 * k, width * k + 2, st.outline);
    canvas.Line(ox + x0 * k, y0 * k, ox + x1 * k, y1 * k, width * k, c);
  }
  void Thin(float x0, float y0, float x1, float y1, Colour c) const {
    canvas.Rect(X(x0), Y(y0), X(x1), std::max(Y(y1), Y(y0) + 1), c);
  }
  // A page with its top right corner folded.
  void Page(float x0, float y0, float x1, float y1, int lines) const {
    float f = 3;
    Shape({{x0, y0}, {x1 - f, y0}, {x1, y0 + f}, {x1, y1}, {x0, y1}}, st.paper);
    Shape({{x1 - f, y0}, {x1 - f, y0 + f}, {x1, y0 + f}}, Darker(st.paper, 0.18f));
    for (int i = 0; i < lines; ++i) Thin(x0 + 2, y0 + 4.5f + 2.5f * i, x1 - 2, y0 + 5.2f + 2.5f * i, st.paperLine);
  }
  void CheckMark(float x, float y, float scale, Colour c) const {
    canvas.Line(ox + x * k, (y + 2.5f * scale) * k, ox + (x + 2.5f * scale) * k, (y + 5 * scale) * k, 2.2f * k, c);
    canvas.Line(ox + (x + 2.5f * scale) * k, (y + 5 * scale) * k, ox + (x + 7 * scale) * k, y * k, 2.2f * k, c);
  }
  void Clipboard(float x0, float y0, float x1, float y1) const {
    RoundBox(x0, y0 + 1.5f, x1, y1, 1.5f, st.folder);
    float cx = (x0 + x1) / 2;
    RoundBox(cx - 3, y0, cx + 3, y0 + 3.5f, 1, st.metal);
  }
};

// Icons of the strip that the phone's programs share: a handset calling out, a person, the
// settings check box with its pen, a landscape.
void CallHandset(const Cell& c);
void Person(const Cell& c);
void SettingsCheck(const Cell& c);
void Landscape(const Cell& c);

}  // namespace pictures
