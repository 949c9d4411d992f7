// Drawing on surfaces: pure functions that know nothing of DCs or handles. Coordinates are
// surface pixels, 64-bit so that any 32-bit input plus an origin is exact; everything is clipped
// to the canvas's clip rectangle, and work is bounded by the clipped area, never by the size of
// the coordinates. Pixels written are opaque unless a function says otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include <kel/surface.h>
#include <plat/gdi.h>

namespace kel::raster {

struct Canvas {
  Surface* surface;
  RECT clip;  // within the surface; may be empty
};

// A rectangle of pixels, right and bottom exclusive.
struct Box {
  int64_t left, top, right, bottom;
  bool Empty() const { return right <= left || bottom <= top; }
};

// Sets n pixels to one value.
void FillPixels(uint32_t* p, size_t n, uint32_t value);
// Copies n pixels between rows that do not overlap.
void CopyPixels(uint32_t* out, const uint32_t* in, size_t n);

// The part of box inside the clip (empty when none).
RECT Clipped(const RECT& clip, const Box& box);

constexpr uint32_t kOpaque = 0xFF000000u;

// A pen colour combined with a destination pixel by a mix mode (R2_*).
uint32_t MixRop2(int mode, uint32_t pen, uint32_t dst);

void FillBox(const Canvas& canvas, const Box& box, uint32_t pixel, int rop2);
void PutPixel(const Canvas& canvas, int64_t x, int64_t y, uint32_t pixel, int rop2);

struct Pen {
  uint32_t pixel;
  int width;    // 1 or more: squares of this side along the line
  bool dashed;  // 18 pixels on, 6 off
};
// From (x0, y0) up to, but not including, (x1, y1).
void DrawLine(const Canvas& canvas, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Pen& pen, int rop2);

// A rectangle with elliptic corners of cornerW x cornerH (an ellipse when they are the box's
// size). The pen, when given, draws the outline inside the box; the fill, when given, the rest.
void DrawRoundBox(const Canvas& canvas, const Box& box, int64_t cornerW, int64_t cornerH, const Pen* pen,
                  const uint32_t* fill, int rop2);

struct PointF {
  double x, y;
};
// Fills a polygon by the alternate (even-odd) rule; pixel (x, y) is the point (x, y), filled when
// inside or on a left or top edge.
void FillPolygon(const Canvas& canvas, const std::vector<PointF>& points, uint32_t fill, int rop2);

// --- copies and blends ---

// What a copy reads: a surface and the part of it that may be read.
struct Source {
  const Surface* surface;
  RECT bounds;
};

// Which inputs a ternary raster operation (the high byte of SRCCOPY and its kin) reads.
bool RopUsesSource(uint8_t rop);
bool RopUsesPattern(uint8_t rop);

// Copies src's box onto dst's box (both normalised), scaling by nearest pixel and mirroring
// on request, combining pattern, source and destination by rop. A plain copy keeps the source's
// alpha. Source pixels outside the source's bounds leave the destination alone. src may be
// null for operations that read no source.
void Stretch(const Canvas& dst, const Box& dstBox, const Source* src, const Box& srcBox, bool mirrorX,
             bool mirrorY, uint8_t rop, uint32_t pattern);
// The same copy leaving out source pixels whose colour (alpha aside) is key.
void StretchKeyed(const Canvas& dst, const Box& dstBox, const Source& src, const Box& srcBox, uint32_t key);
// dst = src * a / 255 + dst * (255 - a) / 255 per channel; with perPixel, the source is
// premultiplied and its alpha (times a / 255) sets how much of the destination stays.
void AlphaBlend(const Canvas& dst, const Box& dstBox, const Source& src, const Box& srcBox, uint8_t alpha,
                bool perPixel);
// A two-colour gradient across the box (left to right, or top to bottom when vertical) from
// 16-bit channels c0 to c1: pixel i of n takes c0 + (c1 - c0) * i / n, its high byte.
void Gradient(const Canvas& dst, const Box& box, const uint16_t c0[3], const uint16_t c1[3], bool vertical);

// Rows of ink in one colour (an opaque pixel) over out, pixel x of row y (stride pixels apart)
// covered by cover[y * coverStride + x] / 255: each channel (c * a + d * (255 - a) + 127) / 255,
// opaque; uncovered pixels stay as they are. room and coverRoom are how many pixels and cover
// bytes the buffers hold from out and cover on: pixels past a row may be read and written back
// unchanged.
void CoverRows(uint32_t* out, size_t stride, size_t room, const uint8_t* cover, size_t coverStride, size_t coverRoom,
               int width, int rows, uint32_t colour);
// Draws a picture with straight alpha at its own size, its alpha scaled by opacity / 255.
void DrawPicture(const Canvas& dst, int64_t x, int64_t y, const Surface& picture, uint8_t opacity);
// A copy of a picture with straight alpha at another size: averaged where it shrinks, nearest
// where it grows. Sizes are at least 1.
Surface Resample(const Surface& picture, int width, int height);

}  // namespace kel::raster
