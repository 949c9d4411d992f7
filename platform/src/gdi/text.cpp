// Drawing and measuring lines of text; ExtTextOutW and the text measurements of a DC.
#include "gdi/text.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gdi/dc.h"
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel {

namespace {

// One pixel of ink over d with coverage a (1 to 254): (c * a + d * (255 - a) + 127) / 255 for
// each channel, the division done as (y + 1 + y / 256) / 256, exact for these sums.
uint32_t InkOver(uint32_t colour, uint32_t d, uint32_t a) {
  const uint32_t b = 255 - a;
  // Red and blue side by side in 16-bit lanes, then green.
  uint32_t rb = (colour & 0xFF00FF) * a + (d & 0xFF00FF) * b + 0x007F007F;
  rb = ((rb + 0x00010001 + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  uint32_t g = ((colour >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * b + 127;
  g = (g + 1 + (g >> 8)) >> 8;
  return raster::kOpaque | rb | (g << 8);
}

#if defined(__SSE2__)
// The same for two pixels as 16-bit channels, their coverages spread over their lanes.
__m128i InkOver(__m128i colour, __m128i d, __m128i a) {
  const __m128i y = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(colour, a),
                                                _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))),
                                  _mm_set1_epi16(127));
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(y, _mm_set1_epi16(1)), _mm_srli_epi16(y, 8)), 8);
}
#endif

// Lays a glyph's coverage over the canvas in one colour; four pixels at a time where the host can.
void BlendGlyph(const raster::Canvas& c, const Glyph& g, int64_t x0, int64_t y0, uint32_t colour) {
  const RECT r = raster::Clipped(c.clip, {x0, y0, x0 + g.width, y0 + g.rows});
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i ink = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(raster::kOpaque));
#endif
  for (int y = r.top; y < r.bottom; ++y) {
    const uint8_t* cov = g.coverage.data() + static_cast<size_t>(y - y0) * static_cast<size_t>(g.width);
    uint32_t* out = c.surface->Row(y);
    int x = r.left;
#if defined(__SSE2__)
    for (; x + 4 <= r.right; x += 4) {
      uint32_t four;
      std::memcpy(&four, cov + (x - x0), 4);
      if (four == 0) continue;
      if (four == 0xFFFFFFFFu) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_set1_epi32(static_cast<int>(colour)));
        continue;
      }
      const __m128i a16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);  // a0 a1 a2 a3
      const __m128i pairs = _mm_unpacklo_epi16(a16, a16);                                     // a0 a0 a1 a1 ...
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
      const __m128i lo = InkOver(ink, _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pairs, pairs));
      const __m128i hi = InkOver(ink, _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pairs, pairs));
      __m128i v = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
      // Uncovered pixels keep what they were, their alpha too.
      const __m128i none = _mm_cmpeq_epi32(_mm_unpacklo_epi16(a16, zero), zero);
      v = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, v));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), v);
    }
#endif
    for (; x < r.right; ++x) {
      const uint32_t a = cov[x - x0];
      if (a == 0) continue;
      out[x] = a == 255 ? colour : InkOver(colour, out[x], a);
    }
  }
}

}  // namespace

int TextWidth(FontFace& face, std::u16string_view text) {
  int width = 0;
  ForEachChar(text, [&](char32_t c, size_t, size_t) { width += face.Advance(c); });
  return width;
}

void DrawTextLine(const raster::Canvas& canvas, FontFace& face, int64_t x, int64_t y, std::u16string_view text,
                  const TextPaint& paint) {
  const FontMetrics& m = face.Metrics();
  auto advanceAt = [&](char32_t c, size_t i, size_t n) {
    if (!paint.advances) return static_cast<int64_t>(face.Advance(c));
    return static_cast<int64_t>(paint.advances[i]) + (n == 2 ? paint.advances[i + 1] : 0);
  };
  int64_t width = 0;
  ForEachChar(text, [&](char32_t c, size_t i, size_t n) { width += advanceAt(c, i, n); });
  if (paint.opaque) raster::FillBox(canvas, {x, y, x + width, y + m.height}, paint.background, R2_COPYPEN);

  const int64_t baseline = y + m.ascent;
  int64_t pen = x;
  ForEachChar(text, [&](char32_t c, size_t i, size_t n) {
    const int64_t advance = advanceAt(c, i, n);
    const int64_t nextPen = pen + advance;
    // Only glyphs that can reach the clip are drawn.
    if (pen < canvas.clip.right + m.maxCharWidth && nextPen > canvas.clip.left - m.maxCharWidth) {
      const Glyph& g = face.GlyphOf(c);
      BlendGlyph(canvas, g, pen + g.left, baseline - g.top, paint.colour);
    }
    if (static_cast<long>(i) == paint.underlineAt)
      raster::FillBox(canvas, {pen, baseline + m.underlineOffset, nextPen, baseline + m.underlineOffset + m.underlineThickness},
                      paint.colour, R2_COPYPEN);
    pen = nextPen;
  });
  if (paint.underline)
    raster::FillBox(canvas, {x, baseline + m.underlineOffset, x + width, baseline + m.underlineOffset + m.underlineThickness},
                    paint.colour, R2_COPYPEN);
  if (paint.strikeout)
    raster::FillBox(canvas, {x, baseline - m.strikeoutOffset, x + width, baseline - m.strikeoutOffset + m.underlineThickness},
                    paint.colour, R2_COPYPEN);
}

}  // namespace kel

using namespace kel;

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const int* advances) {
  Gdi* gdi = GdiPtr();
  DeviceContext* dc = gdi ? FindDC(*gdi, handle) : nullptr;
  if (!dc) return FALSE;
  if (count > 0 && !text) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawAccess a(*dc, true);
  raster::Canvas canvas = a.canvas;
  if (rect) {
    const raster::Box box = a.Box(std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                                  std::max(rect->left, rect->right), std::max(rect->top, rect->bottom));
    if (options & ETO_OPAQUE) raster::FillBox(canvas, box, PixelOf(dc->bkColour), R2_COPYPEN);
    if (options & ETO_CLIPPED) canvas.clip = raster::Clipped(canvas.clip, box);
  }
  if (count == 0) return TRUE;
  TextPaint paint;
  paint.colour = PixelOf(dc->textColour);
  paint.opaque = dc->bkMode == OPAQUE;
  paint.background = PixelOf(dc->bkColour);
  paint.underline = dc->font && dc->font->logfont.lfUnderline;
  paint.strikeout = dc->font && dc->font->logfont.lfStrikeOut;
  paint.advances = advances;
  DrawTextLine(canvas, FaceOf(*gdi, *dc), a.X(x), a.Y(y), std::u16string_view(text, count), paint);
  return TRUE;
}

BOOL GetTextExtentExPointW(HDC handle, LPCWSTR text, int count, int maxExtent, int* fit, int* extents, LPSIZE size) {
  Gdi* gdi = GdiPtr();
  DeviceContext* dc = gdi ? FindDC(*gdi, handle) : nullptr;
  if (!dc) return FALSE;
  if (count < 0 || (count > 0 && !text)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FontFace& face = FaceOf(*gdi, *dc);
  int64_t width = 0;
  int fits = 0;
  ForEachChar(std::u16string_view(text, static_cast<size_t>(count)), [&](char32_t c, size_t i, size_t n) {
    width += face.Advance(c);
    for (size_t k = i; k < i + n; ++k) {
      if (extents) extents[k] = static_cast<int>(std::min<int64_t>(width, INT32_MAX));
      if (width <= maxExtent && fits == static_cast<int>(k)) fits = static_cast<int>(k) + 1;
    }
  });
  if (fit) *fit = fits;
  if (size) *size = {static_cast<LONG>(std::min<int64_t>(width, INT32_MAX)), face.Metrics().height};
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, LPSIZE size) {
  if (!size) {
    if (GdiPtr()) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return GetTextExtentExPointW(handle, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextMetricsW(HDC handle, LPTEXTMETRICW metrics) {
  Gdi* gdi = GdiPtr();
  DeviceContext* dc = gdi ? FindDC(*gdi, handle) : nullptr;
  if (!dc) return FALSE;
  if (!metrics) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const FontMetrics& m = FaceOf(*gdi, *dc).Metrics();
  const LOGFONTW& lf = dc->font->logfont;
  *metrics = {};
  metrics->tmHeight = m.height;
  metrics->tmAscent = m.ascent;
  metrics->tmDescent = m.descent;
  metrics->tmInternalLeading = m.internalLeading;
  metrics->tmAveCharWidth = m.aveCharWidth;
  metrics->tmMaxCharWidth = m.maxCharWidth;
  metrics->tmWeight = lf.lfWeight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL;
  metrics->tmDigitizedAspectX = 96;
  metrics->tmDigitizedAspectY = 96;
  metrics->tmFirstChar = 0x20;
  metrics->tmLastChar = 0xFFFC;
  metrics->tmDefaultChar = 0x25A1;
  metrics->tmBreakChar = 0x20;
  metrics->tmItalic = 0;  // the faces are upright
  metrics->tmUnderlined = lf.lfUnderline ? 1 : 0;
  metrics->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  metrics->tmPitchAndFamily = TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS;
  metrics->tmCharSet = lf.lfCharSet;
  return TRUE;
}
