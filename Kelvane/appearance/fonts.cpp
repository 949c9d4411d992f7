// The seven font kinds, scaled to the phone's small-icon height.
#include "appearance/drawing.h"

#include "core/app_state.h"

struct FontKind {
  int size;
  int weight;
};

static const FontKind kFontKinds[FONT_KIND_COUNT] = {
    {12, 400}, {13, 800}, {12, 800}, {14, 500}, {14, 800}, {11, 400}, {11, 800},
};

// A size of 16-pixel-icon phones becomes a height on this phone; small phones (icons narrower
// than 17 pixels) draw one size smaller, and the "fontsize" setting adds up to two sizes.
static LONG ScaledFontHeight(int size) {
  const AppState* app = GetAppState();
  int fontSize = app->fontSize > 2 ? 2 : app->fontSize;
  int small = GetSystemMetrics(SM_CXSMICON) < 17 ? 1 : 0;
  int scaled = ((size + fontSize - small) & 255) * GetSystemMetrics(SM_CYSMICON) / 16;
  return -scaled;
}

static HFONT CreateScaledFont(int size, int weight, BYTE quality) {
  LOGFONTW font = {};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font);
  font.lfHeight = ScaledFontHeight(size);
  font.lfWeight = weight;
  int charset = GetAppState()->charset;
  // DEFAULT_CHARSET and OEM_CHARSET leave the stock font's own character set.
  if (charset != DEFAULT_CHARSET && charset != OEM_CHARSET) font.lfCharSet = static_cast<BYTE>(charset);
  font.lfQuality = quality;
  return CreateFontIndirectW(&font);
}

HFONT CreateKindFont(int kind) {
  if (kind < 0 || kind >= FONT_KIND_COUNT) kind = 0;
  return CreateScaledFont(kFontKinds[kind].size, kFontKinds[kind].weight, CLEARTYPE_COMPAT_QUALITY);
}

HFONT CreateSizedFont(int size, int weight, BOOL smooth) {
  return CreateScaledFont(size, weight, smooth ? CLEARTYPE_COMPAT_QUALITY : NONANTIALIASED_QUALITY);
}

HFONT CreateSizedFont(int size, int weight) { return CreateSizedFont(size, weight, TRUE); }

HFONT SelectKindFont(HDC dc, int kind) {
  return static_cast<HFONT>(SelectObject(dc, CreateKindFont(kind)));
}
