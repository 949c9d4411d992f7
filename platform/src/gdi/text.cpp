// Drawing and measuring lines of text; ExtTextOutW and the text measurements of a DC.
#include "gdi/text.h"

#include <algorithm>

#include "gdi/dc.h"
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel {

namespace {

// Draws and measures lines of text for a device context. ExtTextOutW turns the DC's colours, modes
// and font into a TextPaint and maps the position, then DrawTextLine walks the characters and
// BlendGlyph puts each visible glyph on the surface. Measuring adds up the same face advances that
// drawing uses, so the two agree unless the caller passes advances of its own.
void BlendGlyph(const raster::Canvas& c, const Glyph& g, int64_t x0, int64_t y0, uint32_t colour) {
  const RECT r = raster::Clipped(c.clip, {x0, y0, x0 + g.width, y0 + g.rows});
  if (r.left >= r.right || r.top >= r.bottom) return;
  Surface& s = *c.surface;
  uint32_t* out = s.Row(r.top) + r.left;
  // The first coverage byte inside the clip: a glyph 8 wide at (-3, -2) against a clip starting at
  // (0, 0) begins at 2 * 8 + 3 = 19.
  const size_t from = static_cast<size_t>(r.top - y0) * static_cast<size_t>(g.width) + static_cast<size_t>(r.left - x0);
  raster::CoverRows(out, static_cast<size_t>(s.width), s.pixels.size() - static_cast<size_t>(out - s.pixels.data()),
                    g.coverage.data() + from, static_cast<size_t>(g.width), g.coverage.size() - from, r.right - r.left,
                    r.bottom - r.top, colour);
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
  // Caller advances are per code unit, so a surrogate pair moves the pen by the sum of its two
  // entries.
  auto advanceAt = [&](char32_t c, size_t i, size_t n) {
    if (!paint.advances) return static_cast<int64_t>(face.Advance(c));
    return static_cast<int64_t>(paint.advances[i]) + (n == 2 ? paint.advances[i + 1] : 0);
  };
  // The full width is needed before any glyph is drawn, because glyphs blend over the background
  // and it must be filled first.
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
      // The glyph's top counts upwards from the baseline: baseline 20 and top 12 start the bitmap
      // at row 8.
      BlendGlyph(canvas, g, pen + g.left, baseline - g.top, paint.colour);
    }
    // The index is matched against a character's first code unit, so one that points at the second
    // half of a pair underlines nothing.
    if (static_cast<long>(i) == paint.underlineAt)
      raster::FillBox(canvas, {pen, baseline + m.underlineOffset, nextPen, baseline + m.underlineOffset + m.underlineThickness},
                      paint.colour, R2_COPYPEN);
    // The pen moves past skipped glyphs too, which keeps later ones in place.
    pen = nextPen;
  });
  if (paint.underline)
    raster::FillBox(canvas, {x, baseline + m.underlineOffset, x + width, baseline + m.underlineOffset + m.underlineThickness},
                    paint.colour, R2_COPYPEN);
  // This offset goes up from the baseline, where the underline's goes down; both lines share one
  // thickness.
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
  // A copy, so that ETO_CLIPPED narrows the clip for this call's text only.
  raster::Canvas canvas = a.canvas;
  if (rect) {
    // The corners may come in either order: left 50 and right 20 become 20 and 50.
    const raster::Box box = a.Box(std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                                  std::max(rect->left, rect->right), std::max(rect->top, rect->bottom));
    if (options & ETO_OPAQUE) raster::FillBox(canvas, box, PixelOf(dc->bkColour), R2_COPYPEN);
    if (options & ETO_CLIPPED) canvas.clip = raster::Clipped(canvas.clip, box);
  }
  // Tested after the fill, so an opaque rectangle is painted even without text.
  if (count == 0) return TRUE;
  TextPaint paint;
  paint.colour = PixelOf(dc->textColour);
  // The background mode fills the text's own cell, independently of ETO_OPAQUE, which fills the
  // rectangle.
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
  // Both units of a surrogate pair get the width after the whole character, so the fit never ends
  // inside a pair. The fit grows only while it is unbroken from the start: advances 6, 6 and 8
  // with a limit of 13 give extents 6, 12 and 20 and a fit of 2.
  ForEachChar(std::u16string_view(text, static_cast<size_t>(count)), [&](char32_t c, size_t i, size_t n) {
    width += face.Advance(c);
    for (size_t k = i; k < i + n; ++k) {
      if (extents) extents[k] = static_cast<int>(std::min<int64_t>(width, INT32_MAX));
      if (width <= maxExtent && fits == static_cast<int>(k)) fits = static_cast<int>(k) + 1;
    }
  });
  if (fit) *fit = fits;
  // The size is that of the whole text, not just of the part that fits.
  if (size) *size = {static_cast<LONG>(std::min<int64_t>(width, INT32_MAX)), face.Metrics().height};
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, LPSIZE size) {
  if (!size) {
    if (GdiPtr()) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The limit of 0 has no effect here, since it only bears on the fit, which is not asked for.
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
  // Only two weights are reported: 600 and up reads as 700, anything lower as 400.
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
  // By the Windows convention a set TMPF_FIXED_PITCH bit means variable pitch, the reverse of its
  // name.
  metrics->tmPitchAndFamily = TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS;
  metrics->tmCharSet = lf.lfCharSet;
  return TRUE;
}
