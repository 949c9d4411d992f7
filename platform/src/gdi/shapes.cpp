// Pixels, lines, rectangles, round rectangles, ellipses, polygons and pattern fills of a DC.
#include <algorithm>
#include <utility>
#include <vector>

#include "gdi/dc.h"
#include <plat/kernel.h>

using namespace kel;

namespace {

// Draws on the surface behind a DC handle and reads pixels back from it. A drawing call resolves
// the handle through Drawing, checks its arguments, then opens a DrawAccess, which maps the
// caller's coordinates to the canvas and carries the clip, and leaves the pixels to the raster
// functions. Lines and shapes take their pen, brush and raster operation from the DC, while
// FillRect and FrameRect take a brush argument and overwrite what is there. MoveToEx and LineTo
// share the position kept in the DC.
constexpr int kMaxPoints = 1 << 16;

// Looks the handle up once for a call. A non-null dc implies a non-null gdi, so callers test only
// the object before using either.
struct Drawing {
  Gdi* gdi = nullptr;
  DeviceContext* dc = nullptr;
  explicit Drawing(HDC handle) {
    gdi = GdiPtr();
    dc = gdi ? FindDC(*gdi, handle) : nullptr;
  }
  explicit operator bool() const { return dc != nullptr; }
};

// The DC's pen as the rasteriser takes it, or false for a null pen.
bool PenOf(const DeviceContext& dc, raster::Pen* pen) {
  // On false *pen is left unwritten, so callers must not read it.
  if (!dc.pen || dc.pen->style == PS_NULL) return false;
  *pen = {PixelOf(dc.pen->colour), dc.pen->width, dc.pen->style == PS_DASH && dc.pen->width == 1};
  return true;
}

// Writes *pixel only on true; PatBlt relies on this to keep its own default for a null brush.
bool BrushOf(const DeviceContext& dc, uint32_t* pixel) {
  if (!dc.brush || dc.brush->style == BS_NULL) return false;
  *pixel = PixelOf(dc.brush->Colour());
  return true;
}

// A rectangle from two corners in either order.
raster::Box Normalised(const DrawAccess& a, int l, int t, int r, int b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  return a.Box(l, t, r, b);
}

BOOL Shape(HDC handle, int l, int t, int r, int b, int64_t cornerW, int64_t cornerH, bool ellipse) {
  Drawing d(handle);
  if (!d) return FALSE;
  DrawAccess a(*d.dc, true);
  raster::Box box = Normalised(a, l, t, r, b);
  raster::Pen pen;
  uint32_t fill;
  const bool hasPen = PenOf(*d.dc, &pen), hasFill = BrushOf(*d.dc, &fill);
  // A zero corner width marks a rectangle here, so a RoundRect with corner width 0 shrinks too.
  // Right and bottom are exclusive: a box from 0 to 10 becomes 0 to 9 and fills columns 0 to 8.
  if (!hasPen && !ellipse && cornerW == 0) {
    // Without a pen a rectangle's fill is one pixel smaller on the right and at the bottom.
    --box.right;
    --box.bottom;
  }
  // An ellipse is a round box whose corners are as wide and high as the box itself.
  if (ellipse) cornerW = box.right - box.left, cornerH = box.bottom - box.top;
  raster::DrawRoundBox(a.canvas, box, cornerW, cornerH, hasPen ? &pen : nullptr, hasFill ? &fill : nullptr,
                       d.dc->rop2);
  return TRUE;
}

}  // namespace

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour) {
  Drawing d(handle);
  if (!d) return CLR_INVALID;
  DrawAccess a(*d.dc, true);
  const int64_t sx = a.X(x), sy = a.Y(y);
  // The test is made on the 64-bit values, before any narrowing, and leaves out the right and
  // bottom edges.
  if (sx < a.canvas.clip.left || sx >= a.canvas.clip.right || sy < a.canvas.clip.top || sy >= a.canvas.clip.bottom)
    return CLR_INVALID;
  raster::PutPixel(a.canvas, sx, sy, PixelOf(colour), R2_COPYPEN);
  return colour & 0xFFFFFF;
}

COLORREF GetPixel(HDC handle, int x, int y) {
  Drawing d(handle);
  if (!d) return CLR_INVALID;
  DrawAccess a(*d.dc, false);
  const int64_t sx = a.X(x), sy = a.Y(y);
  if (sx < a.canvas.clip.left || sx >= a.canvas.clip.right || sy < a.canvas.clip.top || sy >= a.canvas.clip.bottom)
    return CLR_INVALID;
  // The clip test above keeps sx and sy in int range, which makes the cast and the row index
  // valid.
  return ColorOf(a.canvas.surface->Row(static_cast<int>(sy))[sx]);
}

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
  Drawing d(handle);
  if (!d) return FALSE;
  if (previous) *previous = d.dc->position;
  // The position is stored in the caller's coordinates and mapped only when LineTo draws.
  d.dc->position = {x, y};
  return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
  Drawing d(handle);
  if (!d) return FALSE;
  raster::Pen pen;
  if (PenOf(*d.dc, &pen)) {
    DrawAccess a(*d.dc, true);
    raster::DrawLine(a.canvas, a.X(d.dc->position.x), a.Y(d.dc->position.y), a.X(x), a.Y(y), pen, d.dc->rop2);
  }
  // The position moves even when a null pen draws nothing, so a chain of LineTo calls stays
  // connected.
  d.dc->position = {x, y};
  return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
  Drawing d(handle);
  if (!d) return FALSE;
  if (!points || count < 2 || count > kMaxPoints) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  raster::Pen pen;
  // Nothing to draw with a null pen still counts as success, but only after the points were
  // checked.
  if (!PenOf(*d.dc, &pen)) return TRUE;
  DrawAccess a(*d.dc, true);
  for (int i = 0; i + 1 < count; ++i)
    raster::DrawLine(a.canvas, a.X(points[i].x), a.Y(points[i].y), a.X(points[i + 1].x), a.Y(points[i + 1].y), pen,
                     d.dc->rop2);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) { return Shape(dc, left, top, right, bottom, 0, 0, false); }

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  return Shape(dc, left, top, right, bottom, cornerWidth < 0 ? 0 : cornerWidth, cornerHeight < 0 ? 0 : cornerHeight, false);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) { return Shape(dc, left, top, right, bottom, 0, 0, true); }

BOOL Polygon(HDC handle, const POINT* points, int count) {
  Drawing d(handle);
  if (!d) return FALSE;
  if (!points || count < 2 || count > kMaxPoints) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawAccess a(*d.dc, true);
  uint32_t fill;
  // The fill goes first so that the outline lies on top of it; either may be missing without
  // failing the call.
  if (BrushOf(*d.dc, &fill)) {
    std::vector<raster::PointF> pts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      pts[static_cast<size_t>(i)] = {static_cast<double>(a.X(points[i].x)), static_cast<double>(a.Y(points[i].y))};
    raster::FillPolygon(a.canvas, pts, fill, d.dc->rop2);
  }
  raster::Pen pen;
  if (PenOf(*d.dc, &pen)) {
    for (int i = 0; i < count; ++i) {
      const POINT& p = points[i];
      // The modulo closes the figure: with 3 points the last line runs from point 2 back to point
      // 0.
      const POINT& q = points[(i + 1) % count];
      raster::DrawLine(a.canvas, a.X(p.x), a.Y(p.y), a.X(q.x), a.Y(q.y), pen, d.dc->rop2);
    }
  }
  return TRUE;
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
  Drawing d(handle);
  if (!d) return 0;
  COLORREF colour;
  if (!rect || !BrushColour(*d.gdi, brush, &colour)) return 0;
  DrawAccess a(*d.dc, true);
  raster::FillBox(a.canvas, a.Box(rect->left, rect->top, rect->right, rect->bottom), PixelOf(colour), R2_COPYPEN);
  return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
  Drawing d(handle);
  if (!d) return 0;
  COLORREF colour;
  if (!rect || !BrushColour(*d.gdi, brush, &colour)) return 0;
  // An empty or inverted rectangle succeeds without drawing; unlike in Shape, its corners are not
  // swapped.
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  DrawAccess a(*d.dc, true);
  const uint32_t px = PixelOf(colour);
  const raster::Box b = a.Box(rect->left, rect->top, rect->right, rect->bottom);
  // Four strips one pixel thick lie inside the rectangle. They overlap at the corners, which does
  // no harm because each one copies the same colour.
  raster::FillBox(a.canvas, {b.left, b.top, b.right, b.top + 1}, px, R2_COPYPEN);
  raster::FillBox(a.canvas, {b.left, b.bottom - 1, b.right, b.bottom}, px, R2_COPYPEN);
  raster::FillBox(a.canvas, {b.left, b.top, b.left + 1, b.bottom}, px, R2_COPYPEN);
  raster::FillBox(a.canvas, {b.right - 1, b.top, b.right, b.bottom}, px, R2_COPYPEN);
  return 1;
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
  Drawing d(handle);
  if (!d) return FALSE;
  // The ternary raster code sits in bits 16 to 23: PATCOPY, 0x00F00021, gives 0xF0. Codes that
  // need a source, such as SRCCOPY's 0xCC, are refused because there is none here.
  const uint8_t code = static_cast<uint8_t>(rop >> 16);
  if (raster::RopUsesSource(code)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawAccess a(*d.dc, true);
  // The sums are 64-bit so they cannot overflow, and a negative size extends left or up: x 10 with
  // width -4 covers 6 to 10.
  const int64_t x1 = static_cast<int64_t>(x) + width, y1 = static_cast<int64_t>(y) + height;
  const raster::Box box{a.X(std::min<int64_t>(x, x1)), a.Y(std::min<int64_t>(y, y1)), a.X(std::max<int64_t>(x, x1)),
                        a.Y(std::max<int64_t>(y, y1))};
  uint32_t pattern = 0;
  BrushOf(*d.dc, &pattern);
  raster::Stretch(a.canvas, box, nullptr, box, false, false, code, pattern);
  return TRUE;
}
