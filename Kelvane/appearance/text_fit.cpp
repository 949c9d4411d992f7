// Fitting text into a box: a single line that ends with an ellipsis (in a lighter or smaller font
// first where that makes it fit), or lines wrapped between words with the words that are wider
// than a line broken.
#include "appearance/drawing.h"

void DrawRowText(HDC dc, const WCHAR* text, const RECT* rect, COLORREF colour, int effect, int alignment) {
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (alignment == 1) flags |= DT_CENTER;
  if (alignment == 2) flags |= DT_RIGHT;
  DrawShadowText(dc, text, rect, colour, effect, flags);
}

static int IsBlank(WCHAR c) { return c == TEXT(' ') || c == TEXT('\n') || c == TEXT('\r') || c == TEXT('\t'); }

// How many of the count code units from word fit into width (at least one).
static int FittingPart(HDC dc, const WCHAR* word, int count, int width) {
  int fit = 0;
  SIZE size = {};
  GetTextExtentExPointW(dc, word, count, width, &fit, nullptr, &size);
  if (fit < 1) fit = 1;
  // A piece ends better after a path's separator or a hyphen, where one falls inside it.
  for (int i = fit - 1; i > 0; --i)
    if (word[i] == TEXT('\\') || word[i] == TEXT('/') || word[i] == TEXT('-')) return i + 1;
  return fit;
}

void BreakLongWords(HDC dc, const WCHAR* text, int width, WCHAR* out, int outCch) {
  if (!out || outCch <= 0) return;
  int n = 0;
  const WCHAR* p = text ? text : TEXT("");
  while (*p && n < outCch - 1) {
    if (IsBlank(*p)) {
      out[n++] = *p++;
      continue;
    }
    int length = 0;
    while (p[length] && !IsBlank(p[length])) ++length;
    SIZE size = {};
    GetTextExtentPoint32W(dc, p, length, &size);
    while (length > 0 && n < outCch - 1) {
      int piece = size.cx > width ? FittingPart(dc, p, length, width) : length;
      for (int i = 0; i < piece && n < outCch - 1; ++i) out[n++] = p[i];
      p += piece;
      length -= piece;
      if (length > 0 && n < outCch - 1) out[n++] = TEXT('\n');
      if (length > 0) GetTextExtentPoint32W(dc, p, length, &size);
    }
  }
  out[n] = 0;
}

int WrappedTextHeight(HDC dc, const WCHAR* broken, int width) {
  RECT r = {0, 0, width, 0};
  DrawTextW(dc, broken, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return r.bottom;
}
