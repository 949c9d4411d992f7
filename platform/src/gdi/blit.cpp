// Copies between DCs: BitBlt, StretchBlt, TransparentImage, AlphaBlend; and GradientFill.
#include "gdi/blit.h"

#include <algorithm>
#include <optional>

#include "gdi/dc.h"
#include <plat/kernel.h>

using namespace kel;

namespace {

// Upper limit, 65536, on both the vertex count and the mesh count that GradientFill takes, checked
// before it reads either array.
constexpr ULONG kMaxGradientItems = 1 << 16;

// A rectangle given by a corner and a size that may be negative: the pixels between x and
// x + size.
void Span(int64_t start, int64_t size, int64_t* lo, int64_t* hi) {
  *lo = std::min(start, start + size);
  *hi = std::max(start, start + size);
}

// Gives surface coordinates with sorted edges: at origin 10, x = 5 with width -3 becomes left 12,
// right 15. The sums are done in 64 bits, so extreme int arguments can't overflow. The sign of the
// size is lost here, so a caller that mirrors must compare the signs itself.
raster::Box BoxOf(const DrawAccess& a, int x, int y, int width, int height) {
  raster::Box b;
  Span(a.X(x), width, &b.left, &b.right);
  Span(a.Y(y), height, &b.top, &b.bottom);
  return b;
}

// An edge that lies exactly on the bound still counts as inside.
bool Inside(const raster::Box& box, const RECT& bounds) {
  return box.left >= bounds.left && box.top >= bounds.top && box.right <= bounds.right && box.bottom <= bounds.bottom;
}

// The destination and, unless it is the same DC, the source of a copy, both open for the call.
struct Copy {
  Gdi* gdi = nullptr;
  DeviceContext* dst = nullptr;
  DeviceContext* src = nullptr;
  std::optional<DrawAccess> srcAccess;
  std::optional<DrawAccess> dstAccess;

  // dst is set only after every handle needed has been found, so the bool test covers both DCs.
  // After a failure neither access is open and must not be dereferenced.
  Copy(HDC dstHandle, HDC srcHandle, bool needsSource) {
    gdi = GdiPtr();
    if (!gdi) return;
    DeviceContext* d = FindDC(*gdi, dstHandle);
    DeviceContext* s = needsSource ? FindDC(*gdi, srcHandle) : nullptr;
    if (!d || (needsSource && !s)) return;
    dst = d;
    src = s;
    // When source and destination are one DC, only the writing access is opened and Source() hands
    // it out for reading too. A separate source is opened for reading, so its bits aren't written
    // back.
    if (src && src != dst) srcAccess.emplace(*src, false);
    dstAccess.emplace(*dst, true);
  }
  explicit operator bool() const { return dst != nullptr; }
  const DrawAccess& Source() const { return srcAccess ? *srcAccess : *dstAccess; }
};

BOOL Stretch(HDC dstHandle, int x, int y, int width, int height, HDC srcHandle, int srcX, int srcY, int srcWidth,
             int srcHeight, DWORD rop) {
  // The operation's code is bits 16 to 23 of rop: SRCCOPY, 0x00CC0020, gives 0xCC. If the code
  // uses no source, srcHandle is never looked up and may be null.
  const uint8_t code = static_cast<uint8_t>(rop >> 16);
  const bool usesSource = raster::RopUsesSource(code);
  Copy c(dstHandle, srcHandle, usesSource);
  if (!c) return FALSE;
  const DrawAccess& d = *c.dstAccess;
  const raster::Box dstBox = BoxOf(d, x, y, width, height);
  // The pattern stays 0 when the DC has no brush or a BS_NULL one.
  uint32_t pattern = 0;
  if (c.dst->brush && c.dst->brush->style != BS_NULL) pattern = PixelOf(c.dst->brush->Colour());
  if (!usesSource) {
    raster::Stretch(d.canvas, dstBox, nullptr, dstBox, false, false, code, pattern);
    return TRUE;
  }
  const DrawAccess& s = c.Source();
  const raster::Box srcBox = BoxOf(s, srcX, srcY, srcWidth, srcHeight);
  const raster::Source source = s.AsSource();
  // BoxOf has sorted both boxes, so mirroring is passed on separately. It happens on an axis only
  // when the two signs differ: width -10 from srcWidth 10 is mirrored, -10 from -10 is not.
  raster::Stretch(d.canvas, dstBox, &source, srcBox, (width < 0) != (srcWidth < 0), (height < 0) != (srcHeight < 0),
                  code, pattern);
  return TRUE;
}

// Passes no mirror flags, so callers turn negative sizes away with BadSizes first.
BOOL Keyed(const DrawAccess& d, int x, int y, int width, int height, const raster::Source& source,
           const raster::Box& srcBox, COLORREF transparent) {
  raster::StretchKeyed(d.canvas, BoxOf(d, x, y, width, height), source, srcBox, PixelOf(transparent));
  return TRUE;
}

// True means the call must fail, with the last error already set. Zero sizes pass.
bool BadSizes(int width, int height, int srcWidth, int srcHeight) {
  if (width >= 0 && height >= 0 && srcWidth >= 0 && srcHeight >= 0) return false;
  SetLastError(ERROR_INVALID_PARAMETER);
  return true;
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  // One width and height serve both sides, so the signs agree and nothing is scaled or mirrored.
  return Stretch(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
  return Stretch(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}

// The source is a DC or a bitmap; handles of both come from one counter, so its value tells which.
BOOL TransparentImage(HDC dst, int x, int y, int width, int height, HANDLE src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF transparent) {
  const Gdi* gdi = GdiPtr();
  // Looks with count, not FindDC, because a bitmap's handle is no error here and must not set the
  // last error.
  if (gdi && gdi->dcs.count(src.value)) {
    Copy c(dst, HDC(src), true);
    if (!c || BadSizes(width, height, srcWidth, srcHeight)) return FALSE;
    const DrawAccess& s = c.Source();
    return Keyed(*c.dstAccess, x, y, width, height, s.AsSource(), BoxOf(s, srcX, srcY, srcWidth, srcHeight),
                 transparent);
  }
  Copy c(dst, HDC(), false);
  auto bitmap = c ? Find<BitmapObject>(*c.gdi, HBITMAP(src), OBJ_BITMAP) : nullptr;
  if (!bitmap || BadSizes(width, height, srcWidth, srcHeight)) return FALSE;
  // A bitmap selected into the destination was already pulled when the destination was opened.
  if (bitmap->KeepsOwnBits() && bitmap != c.dst->bitmap) bitmap->PullBits();
  const Surface& s = *bitmap->surface;
  const raster::Source source{&s, {0, 0, s.width, s.height}};
  // A bitmap has no origin, so the coordinates are used as given; widening before the addition
  // keeps the sum from overflowing.
  const raster::Box srcBox{srcX, srcY, static_cast<int64_t>(srcX) + srcWidth, static_cast<int64_t>(srcY) + srcHeight};
  return Keyed(*c.dstAccess, x, y, width, height, source, srcBox, transparent);
}

BOOL GradientFill(HDC handle, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                  ULONG mode) {
  Copy c(handle, HDC(), false);
  if (!c) return FALSE;
  if (!vertices || !mesh || vertexCount < 2 || meshCount < 1 || vertexCount > kMaxGradientItems ||
      meshCount > kMaxGradientItems || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  // The whole mesh is checked before the first rectangle is drawn, so a bad index leaves the
  // destination unchanged.
  for (ULONG i = 0; i < meshCount; ++i)
    if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  const DrawAccess& d = *c.dstAccess;
  const bool vertical = mode == GRADIENT_FILL_RECT_V;
  for (ULONG i = 0; i < meshCount; ++i) {
    // Example for a horizontal fill: if UpperLeft names a red vertex at x = 100 and LowerRight a
    // blue one at x = 20, the box runs from 20 to 100 and the swap makes blue the left colour.
    const TRIVERTEX* a = &vertices[rects[i].UpperLeft];
    const TRIVERTEX* b = &vertices[rects[i].LowerRight];
    const raster::Box box{d.X(std::min(a->x, b->x)), d.Y(std::min(a->y, b->y)), d.X(std::max(a->x, b->x)),
                          d.Y(std::max(a->y, b->y))};
    // Each vertex's colour stays at its own side, whichever corner it names.
    if (vertical ? a->y > b->y : a->x > b->x) std::swap(a, b);
    const uint16_t c0[3] = {a->Red, a->Green, a->Blue}, c1[3] = {b->Red, b->Green, b->Blue};
    raster::Gradient(d.canvas, box, c0, c1, vertical);
  }
  return TRUE;
}

namespace kel {

BOOL WINAPI AlphaBlendEntry(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                            int srcHeight, BLENDFUNCTION blend) {
  Copy c(dst, src, true);
  if (!c || BadSizes(width, height, srcWidth, srcHeight)) return FALSE;
  const DrawAccess& s = c.Source();
  // The source box is tested against the DC's clip, so a source that reaches past it fails the
  // call instead of being cut.
  const raster::Box srcBox = BoxOf(s, srcX, srcY, srcWidth, srcHeight);
  // As on the phone: only the source-over operation, and a source inside its surface.
  if (blend.BlendOp != AC_SRC_OVER || (blend.AlphaFormat & ~AC_SRC_ALPHA) || !Inside(srcBox, s.canvas.clip)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The check above leaves AlphaFormat as either 0 or AC_SRC_ALPHA, so this comparison settles
  // whether the source's own alpha is used.
  raster::AlphaBlend(c.dstAccess->canvas, BoxOf(*c.dstAccess, x, y, width, height), s.AsSource(), srcBox,
                     blend.SourceConstantAlpha, blend.AlphaFormat == AC_SRC_ALPHA);
  return TRUE;
}

}  // namespace kel
