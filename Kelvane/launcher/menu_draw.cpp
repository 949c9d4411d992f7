// Drawing the running list into the popup's back buffer: the work area, the rows with their
// icons, texts, arrows and row numbers, the second line of a two-line list, and the scroll bar.
#include <math.h>
#include <strsafe.h>

#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "launcher/launcher.h"
#include "launcher/launcher_draw.h"
#include "launcher/menu_list.h"

// Redraws the running list from scratch, off screen: DrawMenuList copies the empty frame over the
// back buffer, lays the work area on it, then the rows, then the scroll bar, and PresentPopup
// brings the result to the window. Popup, list, row height and two-line mode all come from the
// shared AppState; without a popup or a list nothing is drawn. Rows are placed by their position
// on the page, and the item behind a row is list->top plus that position. DrawGloss stands apart
// and works on whatever DC and rectangle it is given.
static const COLORREF kBlack = 0x000000;
static const COLORREF kWhite = 0xFFFFFF;
static const COLORREF kLightGrey = 0xE6E6E6;
static const COLORREF kEmptyText = 0x505050;

void FillWorkArea(HDC dc, const RECT* area) {
  FillRect(dc, area, GetSysColorBrush(COLOR_WINDOWFRAME));
  // The frame colour fills the whole area first, so insetting the gradient by one pixel leaves a
  // border line.
  RECT inner = *area;
  InflateRect(&inner, -1, -1);
  FillGradient(dc, &inner, kWhite, kLightGrey, 0);
}

void DrawListScrollBar() {
  const AppState* app = GetAppState();
  const MenuPopup* popup = app->popup;
  const MenuList* list = app->runningList;
  if (!popup || !list || list->count <= 0) return;
  HDC dc = popup->backDC;
  int s = app->rowH / 5, h = popup->rect.bottom;
  COLORREF base = GetSkinColor(SKIN_BASE);
  COLORREF dark = BlendColor(kBlack, base, 160), light = BlendColor(kWhite, base, 160);
  RECT track = {3, 5, s + 3, h - 4};
  FillRect(dc, &track, GetSysColorBrush(COLOR_WINDOWFRAME));
  // No pixel is taken off at the right: the track ends at s + 3, exactly where DrawMenuList starts
  // the work area, whose own border closes the groove.
  RECT groove = {track.left + 1, track.top + 1, track.right, track.bottom - 1};
  FillGradient(dc, &groove, dark, light, 1);
  // Pixels per item. Rounding the top up and the length down makes the thumb end exactly on the
  // track's end at the last page: with rowH 20 the track is 148 high, so 10 items give 14.8 each,
  // and top 3 with a page of 7 gives 45 + 103 = 148.
  double per = static_cast<double>(track.bottom - track.top) / list->count;
  int thumbTop = track.top + static_cast<int>(ceil(list->top * per));
  int thumbBottom = thumbTop + static_cast<int>(floor(ListPage() * per));
  // One pixel wider than the track, so the thumb covers the work area's border line; this needs
  // the area to be drawn before the bar.
  RECT thumb = {3, thumbTop, s + 4, thumbBottom};
  FillRect(dc, &thumb, GetSysColorBrush(COLOR_WINDOWFRAME));
  RECT face = {thumb.left + 1, thumb.top + 1, thumb.right, thumb.bottom - 1};
  FillGradient(dc, &face, light, dark, 1);
}

// A number too long for its room keeps its end, where the digits that tell numbers apart are:
// "..." and as much of the end as fits, right-aligned.
static void DrawNumberEnd(HDC dc, const WCHAR* number, const RECT* room, COLORREF colour) {
  const int width = room->right - room->left;
  const WCHAR* shown = number;
  WCHAR cut[DETAIL_TEXT_MAX + 4];
  if (TextWidth(dc, number) > width) {
    const int length = lstrlenW(number);
    int from = 0;
    do {
      StringCchPrintfW(cut, ARRAYSIZE(cut), TEXT("...%s"), number + ++from);
    } while (from < length && TextWidth(dc, cut) > width);
    shown = cut;
  }
  DrawRowText(dc, shown, room, colour, TEXT_SHADOW, 2);
}

// The width of text in the font of kind, or with smallest set in the smallest font that the
// fitting of text tries.
static int KindTextWidth(HDC dc, int kind, const WCHAR* text, int smallest = 0) {
  HFONT old = SelectKindFont(dc, kind);
  HFONT fitted = smallest ? SelectFittingFont(dc, text, 0) : HFONT();
  const int width = TextWidth(dc, text);
  if (fitted) RestoreFont(dc, fitted);
  RestoreFont(dc, old);
  return width;
}

// The selected row's second line in a two-line list: which kind of number it is, and the
// number. The kind always shows: with its position where the line has room for it, by its
// initial alone where even the smallest fonts leave the number too little beside the kind's
// name; where both are still too wide the number, then the label, take a smaller font, and a
// number that still does not fit keeps its end.
void DrawDetailLine(HDC dc, const ItemDetail* detail, int left, int right, int y, COLORREF colour) {
  const int b = GetAppState()->rowH;
  if (!detail || detail->entryCount <= 0 || detail->current < 0 || detail->current >= detail->entryCount) return;
  const DetailEntry* entry = &detail->entries[detail->current];
  const WCHAR* kind = GetLangText(TXT_MOBILE + entry->kind - DETAIL_MOBILE);
  // The line spans the row, between the two arrows where there are several numbers.
  const int arrows = detail->entryCount >= 2 ? 11 : 3;
  const RECT line = {left + arrows, y, right - arrows, y + b};
  const int room = line.right - line.left, gap = 2;
  WCHAR label[LANG_TEXT_MAX + 16];
  StringCchPrintfW(label, ARRAYSIZE(label), TEXT("%i. %s:"), detail->current + 1, kind);
  if (detail->entryCount < 2 ||
      KindTextWidth(dc, 6, label) + gap + KindTextWidth(dc, 5, entry->text) > room)
    StringCchPrintfW(label, ARRAYSIZE(label), TEXT("%s:"), kind);
  if (KindTextWidth(dc, 6, label, 1) + gap + KindTextWidth(dc, 5, entry->text, 1) > room) {
    int n = 0;
    if (kind[0]) label[n++] = kind[0];
    if (kind[0] >= 0xD800 && kind[0] < 0xDC00 && kind[1]) label[n++] = kind[1];  // a pair stays whole
    label[n++] = TEXT(':');
    label[n] = 0;
  }

  HFONT numberOld = SelectKindFont(dc, 5);
  HFONT numberFitted = SelectFittingFont(dc, entry->text, room - KindTextWidth(dc, 6, label) - gap);
  const int numberWidth = TextWidth(dc, entry->text);
  HFONT labelOld = SelectKindFont(dc, 6);
  HFONT labelFitted = SelectFittingFont(dc, label, room - numberWidth - gap);
  // The label keeps at least half the line where the two do not fit together.
  int labelWidth = TextWidth(dc, label);
  if (labelWidth + gap + numberWidth > room && labelWidth > room / 2) labelWidth = room / 2;
  RECT kindRoom = {line.left, line.top, line.left + labelWidth, line.bottom};
  DrawRowText(dc, label, &kindRoom, colour, TEXT_SHADOW, 0);
  if (labelFitted) RestoreFont(dc, labelFitted);
  RestoreFont(dc, labelOld);
  RECT number = {kindRoom.right + gap, line.top, line.right, line.bottom};
  DrawNumberEnd(dc, entry->text, &number, colour);
  if (numberFitted) RestoreFont(dc, numberFitted);
  RestoreFont(dc, numberOld);
  if (detail->entryCount >= 2) {
    DrawGlyph(dc, GLYPH_LEFT, left + 3, y + b / 2 - 3, colour);
    DrawGlyph(dc, GLYPH_RIGHT, right - 10, y + b / 2 - 3, colour);
  }
}

static void DrawRow(HDC dc, const MenuList* list, int row, int y, const RECT* area, int selected) {
  const AppState* app = GetAppState();
  int b = app->rowH;
  const MenuItem* item = &list->items[list->top + row];
  COLORREF text = selected ? GetSkinColor(SKIN_HIGHLIGHT_TEXT) : kBlack;
  COLORREF outline = ContrastTextColor(text);
  int rows = selected && app->twoLine ? 2 : 1;
  if (selected) {
    // The bar spans both lines of a two-line selection, so it is drawn before the icon and the
    // texts that lie on it.
    RECT bar = {area->left, y, area->right, y + rows * b};
    DrawSelectionBar(dc, &bar, list->pressed);
  }
  if (item->icon)
    DrawIconCentered(dc, item->icon, area->left, y);
  else
    DrawStripIcon(dc, app->twoLine ? 4 : 1, area->left, y);
  RECT r = {area->left + b, y, area->right - (item->hasArrow ? 10 : 3), y + b};
  HFONT old = SelectKindFont(dc, selected && app->twoLine ? 1 : 0);
  DrawRowText(dc, item->text, &r, text, TEXT_SHADOW, 0);
  RestoreFont(dc, old);
  if (item->hasArrow) {
    // The same glyph is drawn twice, first in the contrast colour one pixel right and down as a
    // shadow, then in the text colour on top.
    DrawGlyph(dc, GLYPH_RIGHT, area->right - 8, y + b / 2 - 2, outline);
    DrawGlyph(dc, GLYPH_RIGHT, area->right - 9, y + b / 2 - 3, text);
  }
  // The digit shown is the key to press: ListKeyCommand turns '3' into row 2, which is numbered 3
  // here.
  if (app->entryMode == ENTRY_NUMERIC) DrawSmallDigit(dc, row + 1, area->left + 2, y + b - 9, text, outline);
  // Details are looked up by item index, so that array must keep the same order as the items.
  if (selected && app->twoLine && app->details)
    DrawDetailLine(dc, &app->details[list->top + row], area->left, area->right, y + b, text);
}

void DrawMenuList(int first) {
  const AppState* app = GetAppState();
  const MenuPopup* popup = app->popup;
  MenuList* list = app->runningList;
  if (!popup || !list) return;
  HDC dc = popup->backDC;
  int b = app->rowH, s = b / 5, page = ListPage();
  FetchRowIcons(list, list->top, page);
  RECT area = {4 + (list->count > page ? s - 1 : 0), 5, popup->rect.right - (SkinHasBoxes() ? 8 : s + 5),
               popup->rect.bottom - 4};
  BitBlt(dc, 0, 0, popup->rect.right, popup->rect.bottom, popup->frameDC, 0, 0, SRCCOPY);
  FillWorkArea(dc, &area);
  int rows = list->count < page ? list->count : page;
  for (int r = 0; r < rows; ++r) {
    int y = 9 + r * b + (app->twoLine && r > list->cursor ? b : 0);
    DrawRow(dc, list, r, y, &area, r == list->cursor);
  }
  if (list->count <= 0) {
    HFONT old = SelectKindFont(dc, 0);
    DrawRowText(dc, GetLangText(TXT_EMPTY_FOLDER), &area, kEmptyText, TEXT_SHADOW, 1);
    RestoreFont(dc, old);
  }
  if (list->count > page) DrawListScrollBar();
  PresentPopup(first);
}

void DrawGloss(HDC dc, const RECT* rect) {
  if (!GetAppState()->alphaBlend) return;
  // The gloss covers the upper 40 percent. Heights of 1 or 2 round to no rows and draw nothing.
  int h = rect->bottom - rect->top, w = rect->right - rect->left, rows = h * 40 / 100;
  if (w <= 0 || rows <= 0) return;
  HDC white = CreateCompatibleDC(dc);
  // Made from dc, not from the new memory DC, whose initial bitmap is monochrome and would give a
  // monochrome strip.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, 1);
  HGDIOBJ old = SelectObject(white, bitmap);
  RECT line = {0, 0, w, 1};
  FillRect(white, &line, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // One white line is blended over each row with falling opacity: for 8 rows it starts at 120 and
  // ends at 120 - 7 * 90 / 8 = 42.
  for (int i = 0; i < rows; ++i)
    AlphaCopy(dc, rect->left, rect->top + i, w, 1, white, 0, 0, static_cast<BYTE>(120 - i * 90 / rows));
  SelectObject(white, old);
  DeleteObject(bitmap);
  DeleteDC(white);
}
