// Drawing the edit bar: the bar with "Done" and "Options" and the glyphs of the modes that are
// on, the cursor keypad's square, the mode bar's seven cells and the picker's row. Each picture
// is made in a back buffer and copied to the window in one step.
#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "launcher/edit_bar.h"

// The built-in icons of cells 1 to 7.
static const int kCellIcons[MODE_BAR_CELLS] = {ICON_SELECT, ICON_COPY, ICON_CUT, ICON_PASTE, ICON_SWITCH, ICON_LOGO, ICON_TASKS};

// The window's rectangle for the bar's mode.
static RECT BarRect(const EditBarState* bar) {
  const AppState* app = GetAppState();
  int b = app->rowH, top = app->screenH - b;
  if (bar->cursorKeypad && bar->drawMode == EDITBAR_DRAW_NORMAL) {
    int x = app->screenW / 2 - b / 2;
    return RECT{x, top, x + b, top + b};
  }
  return RECT{0, top, app->screenW, top + b};
}

void PlaceEditBar(EditBarState* bar) {
  if (!bar->window) return;
  RECT r = BarRect(bar);
  SetWindowPos(bar->window, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

// The glyphs of the modes that are on, from x to the right; returns where they end.
static int DrawModeGlyphs(HDC dc, const EditBarState* bar, int x, int y) {
  COLORREF ink = GetSkinColor(SKIN_BAR_TEXT);
  if (bar->shift) {
    DrawGlyph(dc, GLYPH_UP, x, y, ink);
    x += 9;
  }
  if (bar->symbols) {
    DrawGlyph(dc, bar->upper ? GLYPH_SQUARE : GLYPH_GRID, x, y, ink);
    x += 9;
  }
  if (bar->cursorKeypad) {
    DrawGlyph(dc, GLYPH_LEFT_RIGHT, x, y, ink);
    x += 9;
  }
  return x;
}

static void DrawNormal(HDC dc, const EditBarState* bar, int w, int h) {
  COLORREF ink = GetSkinColor(SKIN_BAR_TEXT);
  int y = h / 2 - 3;
  if (bar->cursorKeypad) {
    // The square: the modes' glyphs centred.
    int width = 9 * (1 + (bar->shift ? 1 : 0)) - 2;
    DrawModeGlyphs(dc, bar, (w - width) / 2, y);
    return;
  }
  int third = w / 3;
  if (bar->drawMode == EDITBAR_DRAW_DONE_PRESSED) {
    RECT pressed = {0, 0, third, h};
    DrawSelectionBar(dc, &pressed, TRUE);
  }
  HFONT old = SelectKindFont(dc, 1);
  RECT left = {4, 0, third, h};
  DrawAlignedText(dc, GetLangText(TXT_DONE), &left, ink, TEXT_SHADOW, 0);
  RECT right = {w - third, 0, w - 4, h};
  DrawAlignedText(dc, GetLangText(TXT_OPTIONS), &right, ink, TEXT_SHADOW, 2);
  RestoreFont(dc, old);
  int count = (bar->shift ? 1 : 0) + (bar->symbols ? 1 : 0) + (bar->cursorKeypad ? 1 : 0);
  DrawModeGlyphs(dc, bar, (w - (count * 9 - 2)) / 2, y);
}

static void DrawModeBar(HDC dc, const EditBarState* bar, int w, int h) {
  for (int cell = 1; cell <= MODE_BAR_CELLS; ++cell) {
    RECT r = {w * (cell - 1) / MODE_BAR_CELLS, 0, w * cell / MODE_BAR_CELLS, h};
    if (cell == bar->modeBarCell) DrawSelectionBar(dc, &r, bar->cellPressed ? TRUE : FALSE);
    DrawStripIcon(dc, kCellIcons[cell - 1], (r.left + r.right - h) / 2, 0);
  }
}

static void DrawPicker(HDC dc, const EditBarState* bar, int w, int h) {
  const AppState* app = GetAppState();
  const WCHAR* row = bar->pickerRow;
  if (!row) return;
  int length = bar->pickerLength, first = 0, count = length;
  if (length > 10) {
    first = bar->upper ? 10 : 0;
    count = length - first < 10 ? length - first : 10;
  }
  COLORREF ink = GetSkinColor(SKIN_BAR_TEXT);
  HFONT old = SelectKindFont(dc, 2);
  for (int p = 0; p < count; ++p) {
    RECT r = {w * p / count, 0, w * (p + 1) / count, h};
    if (p == bar->pickerMarked) DrawSelectionBar(dc, &r, TRUE);
    WCHAR c = row[first + p];
    if (length <= 10 && bar->upper)
      CharUpperBuffW(&c, 1);
    else if (length <= 10)
      CharLowerBuffW(&c, 1);
    if (c == TEXT('\t')) {
      DrawGlyph(dc, GLYPH_RIGHT, (r.left + r.right) / 2 - 2, h / 2 - 3, ink);
    } else {
      WCHAR text[2] = {c, 0};
      // Right of and under the key number, which stands in the cell's top left corner.
      RECT t = {r.left + 6, 3, r.right, h};
      DrawShadowText(dc, text, &t, ink, TEXT_SHADOW, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The key that picks it, small in the corner.
    DrawSmallDigit(dc, (p + 1) % 10, r.left + 1, app->rowH > 20 ? 3 : 1, ink, GetSkinColor(SKIN_BASE));
  }
  RestoreFont(dc, old);
}

void DrawEditBar(EditBarState* bar) {
  if (!bar || !bar->window || !IsWindowVisible(bar->window)) return;
  RECT client;
  GetClientRect(bar->window, &client);
  int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return;
  HDC dc = GetDC(bar->window);
  if (!dc) return;
  HDC back = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  if (back && bitmap) {
    HGDIOBJ oldBitmap = SelectObject(back, bitmap);
    // The bar background under the window's part of the bottom row.
    RECT r = BarRect(bar);
    HDC image = GetBarImage();
    if (image)
      BitBlt(back, 0, 0, w, h, image, r.left, 0, SRCCOPY);
    else
      FillRect(back, &client, GetSysColorBrush(COLOR_ACTIVECAPTION));
    if (bar->drawMode == EDITBAR_DRAW_MODE_BAR)
      DrawModeBar(back, bar, w, h);
    else if (bar->drawMode == EDITBAR_DRAW_PICKER)
      DrawPicker(back, bar, w, h);
    else
      DrawNormal(back, bar, w, h);
    BitBlt(dc, 0, 0, w, h, back, 0, 0, SRCCOPY);
    SelectObject(back, oldBitmap);
  }
  if (bitmap) DeleteObject(bitmap);
  if (back) DeleteDC(back);
  ReleaseDC(bar->window, dc);
}
