// Pixels, rectangles, lines and shapes on a surface.
#include "gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kel::raster {

namespace {

// Turns lines, round-cornered boxes and polygons into horizontal runs, found in 64-bit coordinates
// for the rows the clip can show. ClippedRun cuts such a run to the clip and hands it to FillRun,
// which mixes each pixel through MixRop2 or, for R2_COPYPEN, overwrites them through FillPixels.
// FillBox clips its whole rectangle first and PutPixel tests its own point. FillRun, FillPixels
// and CopyPixels check no bounds, so the clipping has to come before them, and the clip itself
// must lie within the surface.
constexpr uint32_t kRgb = 0x00FFFFFFu;

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// One row's run [x0, x1) in pen colour, mixed by rop2.
void FillRun(Surface& s, int y, int x0, int x1, uint32_t pixel, int rop2) {
  uint32_t* row = s.Row(y);
  if (rop2 == R2_COPYPEN) {
    FillPixels(row + x0, static_cast<size_t>(x1 - x0), pixel);
  } else if (rop2 != R2_NOP) {
    for (int x = x0; x < x1; ++x) row[x] = MixRop2(rop2, pixel, row[x]);
  }
}

// A run clipped to the canvas.
void ClippedRun(const Canvas& c, int64_t y, int64_t x0, int64_t x1, uint32_t pixel, int rop2) {
  // Bounds are compared in 64 bits before the casts to int below, so a far-off coordinate is
  // dropped or cut instead of wrapping into view.
  if (y < c.clip.top || y >= c.clip.bottom) return;
  x0 = std::max<int64_t>(x0, c.clip.left);
  x1 = std::min<int64_t>(x1, c.clip.right);
  if (x0 < x1) FillRun(*c.surface, static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), pixel, rop2);
}

// floor(a / b) for b > 0, exact for any 64-bit products.
int64_t FloorDiv(__int128 a, __int128 b) {
  __int128 q = a / b;
  // Division truncates towards zero, which is one too high for a negative inexact quotient: -7 / 2
  // gives -3 with remainder -1, and the step down makes it -4.
  if ((a % b != 0) && (a < 0)) --q;
  return static_cast<int64_t>(q);
}

}  // namespace

// wmemset is the C library's fill of 32-bit values, tuned to the host's widest stores.
static_assert(sizeof(wchar_t) == sizeof(uint32_t), "FillPixels fills through wmemset");
void FillPixels(uint32_t* p, size_t n, uint32_t value) {
  // The count is in 32-bit elements, not bytes.
  std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(value), n);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) static void CopyPixelsAvx2(uint32_t* out, const uint32_t* in, size_t n) {
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 8));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 16));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 24));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 24), d);
  }
  // What is left after the blocks of 32 goes by eights, then singly: 45 pixels are one block, one
  // eight and five single moves.
  for (; i + 8 <= n; i += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)));
  for (; i < n; ++i) out[i] = in[i];
}
#endif

// Plain loops of wide moves: as fast as memcpy here whatever the two rows' alignment, where
// memcpy slows down several times for some distances between them.
void CopyPixels(uint32_t* out, const uint32_t* in, size_t n) {
#if defined(__x86_64__)
  // The AVX2 routine is compiled for that instruction set on its own, so it may only be entered
  // once the running processor is known to have it. Below eight pixels it would make no wide move
  // at all.
  if (n >= 8 && __builtin_cpu_supports("avx2")) {
    CopyPixelsAvx2(out, in, n);
    return;
  }
#endif
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 4));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 12), d);
  }
  for (; i + 4 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
#endif
  for (; i < n; ++i) out[i] = in[i];
}

RECT Clipped(const RECT& clip, const Box& box) {
  RECT r;
  r.left = static_cast<LONG>(Clamp64(box.left, clip.left, clip.right));
  r.right = static_cast<LONG>(Clamp64(box.right, clip.left, clip.right));
  r.top = static_cast<LONG>(Clamp64(box.top, clip.top, clip.bottom));
  r.bottom = static_cast<LONG>(Clamp64(box.bottom, clip.top, clip.bottom));
  // A box wholly outside the clip already collapses, both edges landing on the same clip edge.
  // This catches reversed boxes, so callers can subtract the edges without getting a negative
  // size.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

uint32_t MixRop2(int mode, uint32_t pen, uint32_t dst) {
  // This mode and R2_NOP return their input with its top byte untouched; the other modes force the
  // result opaque.
  if (mode == R2_COPYPEN) return pen;
  if (mode == R2_NOP) return dst;
  // The mode less one is a truth table: bit (2 * pen bit + destination bit) gives the result.
  uint32_t t = static_cast<uint32_t>(mode - 1) & 15u;
  uint32_t r = 0;
  // Each table bit switches on one of the four pen and destination combinations. R2_XORPEN is 7,
  // so t is 6 and the two middle terms remain: pen & ~dst | ~pen & dst.
  if (t & 8) r |= pen & dst;
  if (t & 4) r |= pen & ~dst;
  if (t & 2) r |= ~pen & dst;
  if (t & 1) r |= ~pen & ~dst;
  // The complemented terms also disturb the top byte, so it is cleared and set to opaque.
  return (r & kRgb) | kOpaque;
}

void FillBox(const Canvas& canvas, const Box& box, uint32_t pixel, int rop2) {
  RECT r = Clipped(canvas.clip, box);
  if (rop2 == R2_COPYPEN && r.left == 0 && r.right == canvas.surface->width && r.top < r.bottom) {
    // Whole rows lie one after the other: one fill.
    FillPixels(canvas.surface->Row(r.top), static_cast<size_t>(r.right) * static_cast<size_t>(r.bottom - r.top), pixel);
    return;
  }
  for (int y = r.top; y < r.bottom; ++y) FillRun(*canvas.surface, y, r.left, r.right, pixel, rop2);
}

void PutPixel(const Canvas& canvas, int64_t x, int64_t y, uint32_t pixel, int rop2) {
  if (x < canvas.clip.left || x >= canvas.clip.right || y < canvas.clip.top || y >= canvas.clip.bottom) return;
  uint32_t& out = canvas.surface->Row(static_cast<int>(y))[x];
  out = MixRop2(rop2, pixel, out);
}

void DrawLine(const Canvas& canvas, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Pen& pen, int rop2) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  // The line advances one pixel per step along its longer axis, x on a tie, so it has no gaps.
  const bool xMajor = adx >= ady;
  const int64_t steps = xMajor ? adx : ady;  // the end point is left out
  if (steps == 0) return;
  const int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorDelta = xMajor ? dy : dx;
  const int w = std::max(pen.width, 1);
  // An even width puts the extra pixel after the point: width 4 reaches 1 before and 2 after,
  // width 3 reaches 1 each way.
  const int before = (w - 1) / 2, after = w / 2;  // the square around each point

  // Only the steps whose square can touch the clip along the major axis are visited.
  const int64_t lo = xMajor ? canvas.clip.left : canvas.clip.top;
  const int64_t hi = xMajor ? canvas.clip.right : canvas.clip.bottom;
  int64_t first, last;  // steps [first, last)
  // Step i covers major0 + i - before to major0 + i + after when rising, and the bounds solve for
  // that range meeting [lo, hi). With width 1, a start at -100 and a clip of 0 to 50, only steps
  // 100 to 149 are visited.
  if (majorStep > 0) {
    first = lo - after - major0;
    last = hi + before - major0;
  } else {
    first = major0 - (hi + before) + 1;
    last = major0 - (lo - after) + 1;
  }
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, steps);

  for (int64_t i = first; i < last; ++i) {
    // The dash phase counts from the line's start, not from the first visible step, so dashes stay
    // in place when the clip changes.
    if (pen.dashed && i % 24 >= 18) continue;
    // Both coordinates come from i alone, which is what lets the loop start at any step. For (0,
    // 0) to (4, 2) the minor values are 0, 1, 1, 2, with halves rounded up. The doubled product is
    // taken in 128 bits because it can exceed 64.
    const int64_t major = major0 + i * majorStep;
    // The minor coordinate rounded to the nearest pixel, as the incremental algorithm finds it.
    const int64_t minor = minor0 + FloorDiv(static_cast<__int128>(2) * i * minorDelta + steps,
                                            static_cast<__int128>(2) * steps);
    const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
    if (w == 1) {
      PutPixel(canvas, x, y, pen.pixel, rop2);
    } else {
      for (int64_t yy = y - before; yy <= y + after; ++yy) ClippedRun(canvas, yy, x - before, x + after + 1, pen.pixel, rop2);
    }
  }
}

void DrawRoundBox(const Canvas& canvas, const Box& box, int64_t cornerW, int64_t cornerH, const Pen* pen,
                  const uint32_t* fill, int rop2) {
  if (box.Empty() || (!pen && !fill)) return;
  const double l = static_cast<double>(box.left), r = static_cast<double>(box.right);
  const double t = static_cast<double>(box.top), b = static_cast<double>(box.bottom);
  // The corner sizes are full widths and heights, halved here to radii. Limiting them to the box
  // keeps opposite corners from overlapping.
  const double rx = static_cast<double>(std::clamp<int64_t>(cornerW, 0, box.right - box.left)) / 2.0;
  const double ry = static_cast<double>(std::clamp<int64_t>(cornerH, 0, box.bottom - box.top)) / 2.0;
  const int w = pen ? std::max(pen->width, 1) : 0;

  // Rows that matter: the visible ones plus the pen's reach above and below.
  const int64_t rowFirst = std::max<int64_t>(box.top, canvas.clip.top - w);
  const int64_t rowLast = std::min<int64_t>(box.bottom, canvas.clip.bottom + w);
  if (rowFirst >= rowLast) return;
  struct Span {
    int64_t x0, x1;  // inclusive; x0 > x1 for an empty row
  };
  std::vector<Span> spans(static_cast<size_t>(rowLast - rowFirst));
  for (int64_t y = rowFirst; y < rowLast; ++y) {
    const double yc = static_cast<double>(y) + 0.5;
    // dy is how far the row's centre lies beyond the centre line of the corner ellipses; it stays
    // 0 in the straight middle part, where the span has the full width.
    double dy = 0;
    if (yc < t + ry) dy = t + ry - yc;
    else if (yc > b - ry) dy = yc - (b - ry);
    double dx = rx;
    if (ry > 0 && dy > 0) {
      // From the ellipse equation, the half-width at height dy is rx * sqrt(1 - (dy / ry)^2).
      const double f = 1.0 - (dy / ry) * (dy / ry);
      dx = f > 0 ? rx * std::sqrt(f) : -1.0;
    }
    Span& s = spans[static_cast<size_t>(y - rowFirst)];
    if (dx < 0) {
      s = {1, 0};
    } else {
      // The span holds the pixels whose centres, at x + 0.5, lie within the shape. For a 4 x 4
      // ellipse at 0, the top row has dx of about 1.32, giving x0 = ceil(0.18) = 1 and x1 =
      // floor(2.82) = 2.
      s.x0 = static_cast<int64_t>(std::ceil(l + rx - dx - 0.5));
      s.x1 = static_cast<int64_t>(std::floor(r - rx + dx - 0.5));
    }
  }
  auto spanAt = [&](int64_t y) -> const Span* {
    if (y < rowFirst || y >= rowLast) return nullptr;
    const Span& s = spans[static_cast<size_t>(y - rowFirst)];
    return s.x0 <= s.x1 ? &s : nullptr;
  };

  const int64_t yFrom = std::max<int64_t>(box.top, canvas.clip.top);
  const int64_t yTo = std::min<int64_t>(box.bottom, canvas.clip.bottom);
  for (int64_t y = yFrom; y < yTo; ++y) {
    const Span* s = spanAt(y);
    if (!s) continue;
    // Without a pen, fill cannot be null, as the check at the top returned when both were.
    if (!pen) {
      ClippedRun(canvas, y, s->x0, s->x1 + 1, *fill, rop2);
      continue;
    }
    // The interior is what lies at least w pixels inside the shape in every direction.
    bool allOutline = y - box.top < w || box.bottom - 1 - y < w;
    int64_t in0 = s->x0 + w, in1 = s->x1 - w;
    // Every row within w above and below narrows the interior to its own span, so the outline
    // keeps its thickness along the curves too. An empty row that near makes the whole row
    // outline.
    for (int k = 1; k <= w && !allOutline; ++k) {
      for (int64_t ny : {y - k, y + k}) {
        const Span* n = ny >= box.top && ny < box.bottom ? spanAt(ny) : nullptr;
        if (!n && ny >= rowFirst && ny < rowLast) {
          allOutline = true;
          break;
        }
        if (n) {
          in0 = std::max(in0, n->x0);
          in1 = std::min(in1, n->x1);
        }
      }
    }
    if (allOutline || in0 > in1) {
      ClippedRun(canvas, y, s->x0, s->x1 + 1, pen->pixel, rop2);
      continue;
    }
    // The three runs meet without overlapping, so a mixing rop2 touches each pixel of the row
    // once.
    ClippedRun(canvas, y, s->x0, in0, pen->pixel, rop2);
    if (fill) ClippedRun(canvas, y, in0, in1 + 1, *fill, rop2);
    ClippedRun(canvas, y, in1 + 1, s->x1 + 1, pen->pixel, rop2);
  }
}

void FillPolygon(const Canvas& canvas, const std::vector<PointF>& points, uint32_t fill, int rop2) {
  if (points.size() < 3) return;
  double minY = points[0].y, maxY = points[0].y;
  for (const PointF& p : points) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Rounding both limits up keeps the rows with minY <= y < maxY: 1.5 to 4.0 gives rows 2 and 3.
  const int64_t yFrom = std::max<int64_t>(canvas.clip.top, static_cast<int64_t>(std::ceil(std::max(minY, -4e18))));
  const int64_t yTo = std::min<int64_t>(canvas.clip.bottom, static_cast<int64_t>(std::ceil(std::min(maxY, 4e18))));
  std::vector<double> xs;
  for (int64_t y = yFrom; y < yTo; ++y) {
    // Pixel (x, y) stands for the point (x, y), as lines draw them: a pixel is filled when its
    // point is inside, or on a left or top edge.
    const double yc = static_cast<double>(y);
    xs.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const PointF& a = points[i];
      // The index wraps, so the last point is joined to the first and callers need not repeat it.
      const PointF& b = points[(i + 1) % points.size()];
      if (a.y == b.y) continue;
      // Each edge includes its upper end and excludes its lower one. A vertex where the outline
      // passes on downwards counts once, and a peak or a dip counts twice or not at all, so the
      // crossings pair up.
      const bool crosses = (a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y);
      if (crosses) xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings alternate between entering and leaving, so each pair bounds one filled run.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // The limits keep the conversions below within the range of int64_t.
      const double xa = std::clamp(xs[i], -4e18, 4e18), xb = std::clamp(xs[i + 1], -4e18, 4e18);
      // Rounding both ends up includes a point on the left edge and excludes one on the right: 2.0
      // to 5.0 fills pixels 2, 3 and 4, so shapes sharing an edge do not both paint it.
      const int64_t x0 = static_cast<int64_t>(std::ceil(xa));
      const int64_t x1 = static_cast<int64_t>(std::ceil(xb));
      ClippedRun(canvas, y, x0, x1, fill, rop2);
    }
  }
}

}  // namespace kel::raster
