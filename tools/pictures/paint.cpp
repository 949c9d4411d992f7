// The painter: supersampled shapes, composed in premultiplied form, averaged down to pixels.
#include "paint.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pictures {

namespace {
// Each pixel is stored as kSub x kSub samples, and a sample is either inside a shape or outside
// it. Edges turn smooth only when Rgba averages the 16 samples of a pixel. Every index into px_ is
// scaled by this value, and memory and painting time grow with its square.
constexpr int kSub = 4;  // subpixels per pixel along each axis
constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  // The projection is clamped to the segment, so beyond an end the distance is measured to that
  // end, which makes line ends round. A segment of no length takes t = 0 and becomes a dot instead
  // of dividing by zero.
  float t = len2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0;
  float ex = ax + t * dx - px, ey = ay + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}
}  // namespace

Colour Hex(uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The black carries c's own alpha, so mixing changes the shade and leaves the opacity alone.
Colour Darker(Colour c, float amount) { return Mix(c, Colour{0, 0, 0, c.a}, amount); }
Colour Lighter(Colour c, float amount) { return Mix(c, Colour{1, 1, 1, c.a}, amount); }

// Zeros mean fully transparent. The width is widened to size_t first so that the whole product is
// computed in that type: a 22 x 22 canvas holds 22 * 22 * 16 * 4 = 30976 floats.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height * kSub * kSub * 4, 0.0f) {}

// Here i counts subpixels, not floats, and is not checked, so callers clip first. The straight
// colour is multiplied by its alpha on the way in: half-transparent white over opaque black stores
// 0.5, 0.5, 0.5, 1.
void Canvas::Blend(size_t i, Colour c, float coverage) {
  float a = c.a * coverage;
  float* p = &px_[i * 4];
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

template <class Inside>
void Canvas::Fill(float x0, float y0, float x1, float y1, Colour c, Inside inside) {
  const int sw = width_ * kSub, sh = height_ * kSub;
  // The box is rounded outward so that no touched subpixel is missed, then clipped to the canvas,
  // which lets shapes hang over the edges.
  int sx0 = std::max(0, static_cast<int>(std::floor(x0 * kSub)));
  int sy0 = std::max(0, static_cast<int>(std::floor(y0 * kSub)));
  int sx1 = std::min(sw, static_cast<int>(std::ceil(x1 * kSub)));
  int sy1 = std::min(sh, static_cast<int>(std::ceil(y1 * kSub)));
  for (int sy = sy0; sy < sy1; ++sy)
    for (int sx = sx0; sx < sx1; ++sx) {
      // Samples sit at subpixel centres. A rectangle from x = 0 to 1.5 takes the six columns
      // centred at 0.125 to 1.375, so pixel 1 gets two columns of four and ends up half covered.
      float x = (sx + 0.5f) / kSub, y = (sy + 0.5f) / kSub;
      if (inside(x, y)) Blend(static_cast<size_t>(sy) * sw + sx, c, 1.0f);
    }
}

void Canvas::Rect(float x0, float y0, float x1, float y1, Colour c) {
  // The right and bottom edges are excluded, so rectangles that share an edge never blend the same
  // sample twice.
  Fill(x0, y0, x1, y1, c, [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

void Canvas::RoundRect(float x0, float y0, float x1, float y1, float r, Colour c) {
  // A radius above half the shorter side would give std::clamp below a lower bound greater than
  // its upper one, which is undefined.
  r = std::min(r, std::min(x1 - x0, y1 - y0) / 2);
  Fill(x0, y0, x1, y1, c, [&](float x, float y) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    // This is the nearest point of the rectangle shrunk by r. Along the straight sides the offset
    // has one axis only, so the circle test cuts away just the corners.
    float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
  });
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, Colour c) {
  Fill(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](float x, float y) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
  });
}

void Canvas::Ring(float cx, float cy, float outer, float inner, Colour c) {
  Fill(cx - outer, cy - outer, cx + outer, cy + outer, c, [&](float x, float y) {
    float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d2 <= outer * outer && d2 >= inner * inner;
  });
}

void Canvas::Arc(float cx, float cy, float radius, float width, float a0, float a1, Colour c) {
  float half = width / 2, reach = radius + half;
  float r0 = a0 * kPi / 180, r1 = a1 * kPi / 180;
  float ex0 = cx + radius * std::cos(r0), ey0 = cy + radius * std::sin(r0);
  float ex1 = cx + radius * std::cos(r1), ey1 = cy + radius * std::sin(r1);
  Fill(cx - reach, cy - reach, cx + reach, cy + reach, c, [&](float x, float y) {
    float dx = x - cx, dy = y - cy;
    float d = std::sqrt(dx * dx + dy * dy);
    float a = std::atan2(dy, dx);
    // The angle moved forward from a0 into [a0, a0 + 2 pi).
    while (a < r0) a += 2 * kPi;
    while (a >= r0 + 2 * kPi) a -= 2 * kPi;
    // Angles may run past 360 to cross the right-hand side: with a0 = 300 and a1 = 420, a sample
    // at 0 degrees has been moved to 360 and falls inside.
    if (a <= r1 && std::fabs(d - radius) <= half) return true;
    // The round ends are discs on the centre line, tested in the same pass as the band so that a
    // translucent colour is not composed twice where they overlap.
    auto near = [&](float px, float py) { return (x - px) * (x - px) + (y - py) * (y - py) <= half * half; };
    return near(ex0, ey0) || near(ex1, ey1);
  });
}

void Canvas::Polygon(const std::vector<Point>& pts, Colour c) {
  if (pts.size() < 3) return;
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (const Point& p : pts) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  Fill(x0, y0, x1, y1, c, [&](float x, float y) {
    int winding = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      const Point& a = pts[i];
      const Point& b = pts[(i + 1) % pts.size()];
      // Counting one end of the edge and not the other makes a corner at exactly the sample's
      // height count once, and skips horizontal edges.
      if ((a.y <= y) != (b.y <= y)) {
        float cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        // Only edges to the right of the sample count, +1 going down and -1 going up. For the
        // square (0,0), (4,0), (4,4), (0,4) and the sample (1,1), the right edge gives 1 and the
        // left edge 0, so it is inside.
        winding += b.y > a.y ? (cross > 0 ? 1 : 0) : (cross < 0 ? -1 : 0);
      }
    }
    return winding != 0;
  });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Colour c) {
  float half = width / 2;
  Fill(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half, c,
       [&](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1) <= half; });
}

void Canvas::Outline(const std::vector<Point>& pts, float width, Colour c) {
  // All edges in one pass, so that the corners are not composed twice.
  if (pts.size() < 2) return;
  float half = width / 2;
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (const Point& p : pts) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  Fill(x0 - half, y0 - half, x1 + half, y1 + half, c, [&](float x, float y) {
    for (size_t i = 0; i < pts.size(); ++i) {
      const Point& a = pts[i];
      // The index wraps round, so the last point is joined to the first.
      const Point& b = pts[(i + 1) % pts.size()];
      if (SegmentDistance(x, y, a.x, a.y, b.x, b.y) <= half) return true;
    }
    return false;
  });
}

void Canvas::VerticalGradient(float x0, float y0, float x1, float y1, Colour top, Colour bottom) {
  const int sw = width_ * kSub;
  for (int sy = std::max(0, static_cast<int>(y0 * kSub)); sy < std::min(height_ * kSub, static_cast<int>(y1 * kSub)); ++sy) {
    // The colour is worked out once for each subpixel row, giving four steps per pixel of height.
    float t = y1 > y0 ? Clamp01(((sy + 0.5f) / kSub - y0) / (y1 - y0)) : 0;
    Colour c = Mix(top, bottom, t);
    for (int sx = std::max(0, static_cast<int>(x0 * kSub)); sx < std::min(sw, static_cast<int>(x1 * kSub)); ++sx)
      Blend(static_cast<size_t>(sy) * sw + sx, c, 1.0f);
  }
}

void Canvas::SetPixel(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const int sw = width_ * kSub;
  for (int sy = y * kSub; sy < (y + 1) * kSub; ++sy)
    for (int sx = x * kSub; sx < (x + 1) * kSub; ++sx) {
      float* p = &px_[(static_cast<size_t>(sy) * sw + sx) * 4];
      // All 16 samples get the same premultiplied value, so Rgba gives this colour back whatever
      // was painted before.
      p[0] = c.r * c.a, p[1] = c.g * c.a, p[2] = c.b * c.a, p[3] = c.a;
    }
}

void Canvas::Draw(const Canvas& other, int x, int y) {
  const int sw = width_ * kSub, osw = other.width_ * kSub;
  for (int oy = 0; oy < other.height_ * kSub; ++oy)
    for (int ox = 0; ox < osw; ++ox) {
      int sx = ox + x * kSub, sy = oy + y * kSub;
      // Clipping goes sample by sample, so x and y may be negative; Crop depends on that.
      if (sx < 0 || sy < 0 || sx >= sw || sy >= height_ * kSub) continue;
      const float* s = &other.px_[(static_cast<size_t>(oy) * osw + ox) * 4];
      float* p = &px_[(static_cast<size_t>(sy) * sw + sx) * 4];
      // The source is already premultiplied, so its colour is not multiplied by alpha again.
      // Copying subpixels rather than finished pixels keeps the edges' detail.
      for (int k = 0; k < 4; ++k) p[k] = s[k] + p[k] * (1 - s[3]);
    }
}

std::vector<uint8_t> Canvas::Rgba() const {
  std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
  const int sw = width_ * kSub;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = y * kSub; sy < (y + 1) * kSub; ++sy)
        for (int sx = x * kSub; sx < (x + 1) * kSub; ++sx)
          for (int k = 0; k < 4; ++k) sum[k] += px_[(static_cast<size_t>(sy) * sw + sx) * 4 + k];
      float a = sum[3] / (kSub * kSub);
      uint8_t* o = &out[(static_cast<size_t>(y) * width_ + x) * 4];
      // Dividing by the summed alpha undoes the premultiplication, so empty samples do not darken
      // an edge. Four opaque red samples of 16 give red 255 and alpha 64. Fully empty pixels
      // become zeros.
      for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(std::lround(a > 0 ? Clamp01(sum[k] / sum[3]) * 255 : 0));
      o[3] = static_cast<uint8_t>(std::lround(Clamp01(a) * 255));
    }
  return out;
}

Canvas Canvas::Crop(int x, int y, int width, int height) const {
  Canvas part(width, height);
  // The new canvas starts transparent, so composing copies the samples unchanged, and areas
  // outside the source stay transparent.
  part.Draw(*this, -x, -y);
  return part;
}

Canvas Canvas::Zoomed(int factor) const {
  Canvas z(width_ * factor, height_ * factor);
  // Enlarging starts from the finished 8-bit pixels, so each block shows the averaged colour
  // rather than the subpixels behind it.
  std::vector<uint8_t> rgba = Rgba();
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * width_ + x) * 4];
      Colour c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) z.SetPixel(x * factor + dx, y * factor + dy, c);
    }
  return z;
}

namespace {
// libpng reports errors by jumping back here, so this function keeps no state of its own.
bool WriteRows(png_structp png, png_infop info, FILE* file, int width, int height, const uint8_t* rgba) {
  // This must come before the other libpng calls, which may jump here. The pixel buffer and the
  // file belong to WritePng, so a jump skips no destructor and cleanup still happens there.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // No time stamp or other changing chunk: the same pictures give the same bytes.
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<uint8_t*>(rgba + static_cast<size_t>(y) * width * 4));
  png_write_end(png, nullptr);
  return true;
}
}  // namespace

bool WritePng(const Canvas& canvas, const std::string& path) {
  const std::vector<uint8_t> rgba = canvas.Rgba();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // If either libpng structure could not be created, info is null and nothing is written, but the
  // cleanup below still runs.
  bool ok = info && WriteRows(png, info, file, canvas.Width(), canvas.Height(), rgba.data());
  png_destroy_write_struct(&png, &info);
  // fclose comes first in the condition so that the file is closed even after a failure. Its
  // result counts too, since buffered data may fail to reach the disk only then.
  return std::fclose(file) == 0 && ok;
}

}  // namespace pictures
