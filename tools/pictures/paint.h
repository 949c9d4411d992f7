// A small painter for the pictures generator: shapes drawn with 4 x 4 supersampling into an RGBA
// picture, then written as PNG. Coordinates are pixels of the finished picture (fractions allowed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

struct Colour {
  float r = 0, g = 0, b = 0, a = 0;  // 0..1, straight alpha
};
// 0xRRGGBB, opaque unless alpha says otherwise.
Colour Hex(uint32_t rgb, float alpha = 1.0f);
Colour Mix(Colour a, Colour b, float t);
Colour Darker(Colour c, float amount);
Colour Lighter(Colour c, float amount);

struct Point {
  float x, y;
};

// A picture being painted. Each shape is composed over what is there.
class Canvas {
 public:
  Canvas(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Rect(float x0, float y0, float x1, float y1, Colour c);
  void RoundRect(float x0, float y0, float x1, float y1, float radius, Colour c);
  void Ellipse(float cx, float cy, float rx, float ry, Colour c);
  // The band between two circles.
  void Ring(float cx, float cy, float outer, float inner, Colour c);
  // A band of the given width along a circle from angle a0 to a1 (degrees, clockwise from the
  // right, as y grows downward), with round ends.
  void Arc(float cx, float cy, float radius, float width, float a0, float a1, Colour c);
  // Filled with the non-zero rule.
  void Polygon(const std::vector<Point>& points, Colour c);
  // A line of the given width with round ends.
  void Line(float x0, float y0, float x1, float y1, float width, Colour c);
  // The polygon's edges as lines of the given width.
  void Outline(const std::vector<Point>& points, float width, Colour c);
  // A vertical gradient over a rectangle.
  void VerticalGradient(float x0, float y0, float x1, float y1, Colour top, Colour bottom);
  // One whole pixel, replaced (not composed).
  void SetPixel(int x, int y, Colour c);
  // Another picture composed over this one with its top left at (x, y) (whole pixels).
  void Draw(const Canvas& other, int x, int y);

  // Finished pixels, 8-bit RGBA rows top-down.
  std::vector<uint8_t> Rgba() const;
  // The part width x height at (x, y).
  Canvas Crop(int x, int y, int width, int height) const;
  // A copy enlarged by a whole factor without smoothing, for looking at pixels.
  Canvas Zoomed(int factor) const;

 private:
  template <class Inside>
  void Fill(float x0, float y0, float x1, float y1, Colour c, Inside inside);
  void Blend(size_t i, Colour c, float coverage);

  int width_, height_;
  std::vector<float> px_;  // premultiplied RGBA per subpixel
};

// Writes the canvas as an 8-bit RGBA PNG; false on failure.
bool WritePng(const Canvas& canvas, const std::string& path);

}  // namespace pictures
