// Fitting a line of text into a width, for the program and the gadget libraries alike.
#include "fit_text.h"

int TextWidth(HDC dc, const WCHAR* text) {
  SIZE size = {};
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
  return size.cx;
}

// A smaller font than this many pixels below the DC's reads too badly: the text is cut instead.
#define FIT_SMALLER 3

HFONT SelectFittingFont(HDC dc, const WCHAR* text, int width) {
  if (TextWidth(dc, text) <= width) return HFONT();
  LOGFONTW font = {};
  if (!GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font)) return HFONT();
  // Lighter first: a bold caption reads best at its own size.
  LOGFONTW tries[FIT_SMALLER + 2];
  int count = 0;
  if (font.lfWeight > FW_MEDIUM) {
    tries[count] = font;
    tries[count++].lfWeight = FW_MEDIUM;
  }
  for (int step = font.lfWeight > FW_NORMAL ? 0 : 1; step <= FIT_SMALLER; ++step) {
    tries[count] = font;
    tries[count].lfWeight = FW_NORMAL;
    tries[count++].lfHeight = font.lfHeight < 0 ? font.lfHeight + step : font.lfHeight - step;
  }
  HFONT previous = HFONT();
  for (int i = 0; i < count; ++i) {
    HFONT made = CreateFontIndirectW(&tries[i]);
    if (!made) break;
    HFONT replaced = static_cast<HFONT>(SelectObject(dc, made));
    if (previous)
      DeleteObject(replaced);
    else
      previous = replaced;
    if (TextWidth(dc, text) <= width) break;
  }
  return previous;
}

void RestoreFont(HDC dc, HFONT previous) { DeleteObject(SelectObject(dc, previous)); }

void CutWithEllipsis(HDC dc, const WCHAR* text, int width, WCHAR* out, int outCch) {
  if (!out || outCch <= 0) return;
  lstrcpynW(out, text ? text : TEXT(""), outCch);
  if (TextWidth(dc, out) <= width) return;
  const WCHAR dots[] = TEXT("...");
  const int room = width - TextWidth(dc, dots);
  int keep = 0;
  SIZE size = {};
  if (room > 0) GetTextExtentExPointW(dc, out, lstrlenW(out), room, &keep, nullptr, &size);
  if (keep > outCch - 4) keep = outCch - 4;
  if (keep < 0) keep = 0;
  lstrcpynW(out + keep, dots, outCch - keep);
}
