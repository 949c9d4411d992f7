// Drawing the Start menu: the quick launch column on its light panel, the system entries on the
// popup's frame, the selection, and the opening slide or fade.
#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "launcher/launcher.h"
#include "launcher/launcher_draw.h"

static const COLORREF kBlack = 0x000000;
static const COLORREF kLightGrey = 0xE6E6E6;
static const COLORREF kDarkGrey = 0x3C3C3C;

// The layout of one drawing.
struct StartLayout {
  int b;      // row height
  int right;  // R: the right edge of the right column
  int bottom; // B
  int left;   // L: the right edge of the left area
};

static StartLayout LayOut(const StartMenu* menu) {
  const AppState* app = GetAppState();
  StartLayout l;
  l.b = app->rowH;
  int s = l.b / 5;
  l.right = menu->popup.rect.right - (SkinHasBoxes() ? 9 : s + 3);
  l.bottom = menu->popup.rect.bottom - 4;
  l.left = menu->column == 1 ? l.b + 6 : l.right - l.b - 1;
  return l;
}

static int RowY(const StartLayout& l, int row) { return row < 6 ? 7 + row * l.b : l.bottom - l.b - 2; }

// The background of the column in front: the frame with the left area's panel and separators.
static void ComposeBackground(HDC dc, const StartMenu* menu, const StartLayout& l) {
  const MenuPopup* popup = &menu->popup;
  BitBlt(dc, 0, 0, popup->rect.right, popup->rect.bottom, popup->frameDC, 0, 0, SRCCOPY);
  RECT area = {4, 5, l.left, l.bottom};
  FillWorkArea(dc, &area);
  int y = l.bottom - l.b - 5;
  RECT leftLine = {5, y, l.left - 1, y + 1};
  FillGradient(dc, &leftLine, kLightGrey, kDarkGrey, 1);
  RECT rightLine = {l.left + 1, y, l.right - 2, y + 1};
  FillGradient(dc, &rightLine, GetSkinColor(SKIN_BOX_TEXT), GetPixel(popup->frameDC, l.right - 2, y), 1);
}

static void DrawDigit(HDC dc, int row, int x, int y, const StartLayout& l, COLORREF text) {
  DrawSmallDigit(dc, row < 6 ? row + 1 : 0, x, y + l.b - 9, text, ContrastTextColor(text));
}

static void DrawSelection(HDC dc, const StartMenu* menu, const StartLayout& l) {
  int y = RowY(l, menu->selection);
  if (menu->column == 0) {
    RECT r = {5, y, l.left - 1, y + l.b};
    DrawSelectionBar(dc, &r, menu->activated);
  } else if (menu->selection == 6) {
    // System Power: its menu opens from the small bar at the right end.
    RECT r = {l.left + 1, y, l.right - 15, y + l.b};
    DrawSelectionBar(dc, &r, FALSE);
    RECT end = {l.right - 14, y, l.right, y + l.b};
    DrawSelectionBar(dc, &end, menu->activated);
  } else {
    RECT r = {l.left + 1, y, l.right, y + l.b};
    DrawSelectionBar(dc, &r, menu->activated);
  }
}

static void DrawLeftRow(HDC dc, const StartMenu* menu, const StartLayout& l, int row, int withText) {
  int y = RowY(l, row);
  if (row < 6) {
    if (menu->launcherIcons[row]) DrawIconCentered(dc, menu->launcherIcons[row], 5, y);
  } else {
    DrawStripIcon(dc, ICON_FORWARD, 5, y);
  }
  if (!withText) return;
  COLORREF text = row == menu->selection ? GetSkinColor(SKIN_HIGHLIGHT_TEXT) : kBlack;
  int folder = row < 6 && menu->launcherIsFolder[row];
  RECT r = {5 + l.b, y, l.left - (folder ? 11 : 1), y + l.b};
  DrawRowText(dc, row < 6 ? menu->launcherNames[row] : GetLangText(TXT_ALL_PROGRAMS), &r, text, TEXT_SHADOW, 0);
  if (folder) {
    DrawGlyph(dc, GLYPH_RIGHT, l.left - 9, y + l.b / 2 - 2, ContrastTextColor(text));
    DrawGlyph(dc, GLYPH_RIGHT, l.left - 10, y + l.b / 2 - 3, text);
  }
  DrawDigit(dc, row, 7, y, l, text);
}

static void DrawRightRow(HDC dc, const StartMenu* menu, const StartLayout& l, int row, int withText) {
  int y = RowY(l, row);
  DrawStripIcon(dc, row, l.left + 1, y);
  if (!withText) return;
  COLORREF text = row == menu->selection ? GetSkinColor(SKIN_HIGHLIGHT_TEXT) : GetSkinColor(SKIN_BOX_TEXT);
  COLORREF outline = ContrastTextColor(text);
  RECT r = {l.left + 1 + l.b, y, row == 4 ? l.right : l.right - 10, y + l.b};
  DrawRowText(dc, GetLangText(TXT_MY_DOCUMENTS + row), &r, text, TEXT_SHADOW, 0);
  int glyph = row < 6 ? GLYPH_RIGHT : (menu->selection == 6 && menu->activated ? GLYPH_UP : GLYPH_DOWN);
  DrawGlyph(dc, glyph, l.right - 8, y + l.b / 2 - 2, outline);
  DrawGlyph(dc, glyph, l.right - 9, y + l.b / 2 - 3, text);
  DrawDigit(dc, row, l.left + 2, y, l, text);
}

HFONT SelectStartColumnFont(HDC dc, const StartMenu* menu) {
  const StartLayout l = LayOut(menu);
  HFONT old = SelectKindFont(dc, 0);
  // The text that runs widest for its row gives the font for all of the column's rows, rather
  // than some of them being cut short or the rows mixing sizes.
  const WCHAR* tightest = TEXT("");
  int tightestWidth = 0, tightestRoom = 1;
  for (int row = 0; row < 7; ++row) {
    int room;
    const WCHAR* text;
    if (menu->column == 1) {
      room = (row == 4 ? l.right : l.right - 10) - (l.left + 1 + l.b);
      text = GetLangText(TXT_MY_DOCUMENTS + row);
    } else {
      int folder = row < 6 && menu->launcherIsFolder[row];
      room = l.left - (folder ? 11 : 1) - (5 + l.b);
      text = row < 6 ? menu->launcherNames[row] : GetLangText(TXT_ALL_PROGRAMS);
    }
    const int width = TextWidth(dc, text);
    if (room > 0 && width * tightestRoom > tightestWidth * room) {
      tightest = text;
      tightestWidth = width;
      tightestRoom = room;
    }
  }
  HFONT listFont = SelectFittingFont(dc, tightest, tightestRoom);
  if (listFont) DeleteObject(listFont);  // replaced by the fitting font, which RestoreFont deletes
  return old;
}

static void DrawRow(HDC dc, const StartMenu* menu, const StartLayout& l, int column, int row) {
  if (column == 0)
    DrawLeftRow(dc, menu, l, row, menu->column == 0);
  else
    DrawRightRow(dc, menu, l, row, menu->column == 1);
}

// Restores the bands of the previous and the new selection in the column in front.
static void RestoreBands(HDC dc, const StartMenu* menu, const StartLayout& l) {
  const MenuPopup* popup = &menu->popup;
  HDC scratch = HDC();
  HBITMAP bitmap;
  HGDIOBJ old;
  HDC source = popup->frameDC;
  int x0 = l.left + 1, x1 = l.right;
  if (menu->column == 0) {
    scratch = CreateCompatibleDC(popup->backDC);
    bitmap = CreateCompatibleBitmap(popup->backDC, popup->rect.right, popup->rect.bottom);
    old = SelectObject(scratch, bitmap);
    ComposeBackground(scratch, menu, l);
    source = scratch;
    x0 = 4;
    x1 = l.left;
  }
  int rows[2] = {menu->previousSelection, menu->selection};
  for (int row : rows) {
    int y = RowY(l, row);
    BitBlt(popup->backDC, x0, y, x1 - x0, l.b, source, x0, y, SRCCOPY);
  }
  if (scratch) {
    SelectObject(scratch, old);
    DeleteObject(bitmap);
    DeleteDC(scratch);
  }
}

// The opening: the menu slides up from the taskbar in 50 steps.
static void SlideIn(const MenuPopup* popup) {
  HDC dc = GetDC(popup->window);
  int w = popup->rect.right, h = popup->rect.bottom;
  for (int x = 0; x < 50; ++x) {
    int shown = static_cast<int>(x * h * 0.02);
    if (shown > 0) BitBlt(dc, 0, h - shown, w, shown, popup->backDC, 0, 0, SRCCOPY);
    Sleep(1);
  }
  ReleaseDC(popup->window, dc);
}

void DrawStartMenu(StartMenu* menu, int mode) {
  const AppState* app = GetAppState();
  MenuPopup* popup = &menu->popup;
  HDC dc = popup->backDC;
  StartLayout l = LayOut(menu);
  int full = mode != START_DRAW_CHANGES || menu->column != menu->previousColumn;
  HFONT old = SelectStartColumnFont(dc, menu);
  if (full) {
    ComposeBackground(dc, menu, l);
    DrawSelection(dc, menu, l);
    for (int column = 0; column < 2; ++column)
      for (int row = 0; row < 7; ++row) DrawRow(dc, menu, l, column, row);
  } else {
    RestoreBands(dc, menu, l);
    DrawSelection(dc, menu, l);
    DrawRow(dc, menu, l, menu->column, menu->previousSelection);
    if (menu->selection != menu->previousSelection) DrawRow(dc, menu, l, menu->column, menu->selection);
  }
  RestoreFont(dc, old);
  if (full && FadeEnabled()) {
    PresentPopup(1);
  } else {
    if (mode == START_DRAW_FIRST && app->animation) SlideIn(popup);
    PresentPopup(0);
  }
  menu->previousSelection = menu->selection;
  menu->previousColumn = menu->column;
}
