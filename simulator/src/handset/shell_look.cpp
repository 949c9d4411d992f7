/*
 * Supplies the measurements, fonts and drawing steps from which the handset's windows build their
 * pages. Sizes derive from the system metrics, mainly the caption height used as the row unit.
 * Callers normally draw the heading first, since it paints over the whole client area, then select
 * a ScopedFont and add their rows with Fill and Text.
 */
#include "handset/shell_look.h"

namespace kel::sim {

Metrics ScreenMetrics() {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), GetSystemMetrics(SM_CYCAPTION),
          GetSystemMetrics(SM_CXSMICON)};
}

ScopedFont::ScopedFont(HDC dc, int pixels, bool bold) : dc_(dc) {
  LOGFONTW lf{};
  // A negative height asks for the character height, without internal leading.
  lf.lfHeight = -pixels;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfQuality = ANTIALIASED_QUALITY;
  font_ = CreateFontIndirectW(&lf);
  old_ = font_ ? SelectObject(dc, HGDIOBJ(font_)) : HGDIOBJ();
}

ScopedFont::~ScopedFont() {
  if (!font_) return;
  // The old font goes back first, because a font must not be deleted while it is selected into a
  // DC.
  SelectObject(dc_, old_);
  DeleteObject(HGDIOBJ(font_));
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(HGDIOBJ(brush));
}

void FillGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) {
  // TRIVERTEX channels have 16 bits, so 0x38 becomes 0x3800.
  TRIVERTEX v[2] = {
      {r.left, r.top, static_cast<COLOR16>(GetRValue(top) << 8), static_cast<COLOR16>(GetGValue(top) << 8),
       static_cast<COLOR16>(GetBValue(top) << 8), 0},
      {r.right, r.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8), static_cast<COLOR16>(GetGValue(bottom) << 8),
       static_cast<COLOR16>(GetBValue(bottom) << 8), 0},
  };
  GRADIENT_RECT mesh{0, 1};
  GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

void Text(HDC dc, const WCHAR* text, RECT r, UINT format, COLORREF colour) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  // DT_VCENTER works only with DT_SINGLELINE; DT_NOPREFIX keeps an "&" in a name visible.
  DrawTextW(dc, text, -1, &r, format | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void DrawPageHeading(HDC dc, const RECT& client, const WCHAR* title, int height) {
  const Metrics m = ScreenMetrics();
  const int pad = m.row / 4;
  Fill(dc, client, colour::kPage);
  Fill(dc, RECT{0, 0, client.right, height}, colour::kHeading);
  ScopedFont font(dc, m.row * 3 / 5, true);
  Text(dc, title, RECT{pad, 0, client.right - pad, height}, DT_LEFT | DT_VCENTER, colour::kSelectionText);
}

void FormatTime(const SYSTEMTIME& t, WCHAR (&out)[8]) { wsprintfW(out, u"%02i:%02i", t.wHour, t.wMinute); }

}  // namespace kel::sim
