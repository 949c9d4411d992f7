// Drawing the task manager into its back buffer: the rows with their icons and names, the scroll
// bar, the bottom row of four buttons, and the opening animation.
#include <math.h>

#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "launcher/launcher_draw.h"
#include "taskmgr/task_manager.h"

// Paints the task manager into the back buffer tm->backDC, from which WM_PAINT copies the finished
// picture. DrawTaskManager is the way in: its part argument picks the list, the button row or
// both, and a full draw also plays the opening animation. Sizes derive from rowH, and the bottom
// rowH pixels of the client area belong to the buttons. Drawing the rows also records the selected
// entry in the shared TaskManager, so the list is more than read here.
static const COLORREF kBlack = 0x000000;
static const COLORREF kWhite = 0xFFFFFF;
static const COLORREF kProtectedText = 0x757575;

#define FADE_STEPS 7
#define FADE_ALPHA_STEP 30
#define SLIDE_STEPS 50

static HBRUSH FrameBrush() { return GetSysColorBrush(COLOR_WINDOWFRAME); }

// The x range of a button: the last two exist only with a selected entry.
static void ButtonRange(const TaskManager* tm, int button, int* from, int* to) {
  int b = GetAppState()->rowH, w = tm->clientRect.right;
  switch (button) {
    case TASK_BUTTON_CAPTURE: *from = 0, *to = b + 13; break;
    // Options takes the width the other buttons leave: with b = 20 and w = 162 it spans 33 to 122,
    // or 33 to 162 when the list is empty.
    case TASK_BUTTON_OPTIONS: *from = b + 13, *to = tm->count > 0 ? w - 2 * b : w; break;
    case TASK_BUTTON_SWITCH: *from = w - 2 * b, *to = w - b; break;
    default: *from = w - b, *to = w; break;
  }
}

// Divides by tm->count, so call it only when count exceeds pageRows, as both callers check.
static void DrawScrollBar(const TaskManager* tm) {
  const AppState* app = GetAppState();
  HDC dc = tm->backDC;
  int b = app->rowH, w = tm->clientRect.right, h = tm->clientRect.bottom;
  COLORREF base = GetSkinColor(SKIN_BASE);
  COLORREF dark = BlendColor(kBlack, base, 160), light = BlendColor(kWhite, base, 160);
  RECT track = {w - b / 5 - 1, 0, w, h - b};
  FillRect(dc, &track, FrameBrush());
  RECT groove = {track.left + 1, track.top + 1, track.right - 1, track.bottom - 1};
  FillGradient(dc, &groove, dark, light, 1);
  double per = static_cast<double>(track.bottom - track.top) / tm->count;
  // With a track of 182 pixels, 26 entries and 9 rows shown, per is 7; top = 5 puts the thumb from
  // 35 to 35 + 63 + 1 = 99.
  int thumbTop = track.top + static_cast<int>(ceil(tm->top * per));
  int thumbBottom = thumbTop + static_cast<int>(floor(tm->pageRows * per)) + 1;
  RECT thumb = {track.left, thumbTop, track.right, thumbBottom};
  FillRect(dc, &thumb, FrameBrush());
  RECT face = {thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1};
  FillGradient(dc, &face, light, dark, 1);
}

static void DrawRows(TaskManager* tm) {
  const AppState* app = GetAppState();
  HDC dc = tm->backDC;
  int b = app->rowH, w = tm->clientRect.right, h = tm->clientRect.bottom;
  RECT names = {b + 1, 1, w - 1, h - b - 1};
  FillRect(dc, &names, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT strip = {1, 1, b + 1, h - b - 1};
  FillGradient(dc, &strip, GetSkinColor(SKIN_LIGHT_BASE), GetSkinColor(SKIN_PALE_BASE), 1);
  int scroll = tm->count > tm->pageRows;
  int textRight = scroll ? w - b / 5 - 2 : w - 2;
  HFONT old = SelectKindFont(dc, 0);
  for (int r = 0; r < tm->pageRows && tm->top + r < tm->count; ++r) {
    int index = tm->top + r, y = r * b + 1;
    const TaskEntry* entry = tm->entries[index];
    int selected = r == tm->cursor;
    if (selected) {
      RECT bar = {1, y, scroll ? w - b / 5 - 1 : w - 1, y + b};
      DrawSelectionBar(dc, &bar, TRUE);
      // The cursor counts rows of the page, not entries: with top 4 and cursor 2, selected becomes
      // 6.
      tm->selected = index;
      tm->selectedWindow = tm->mode == TASK_MODE_APPLICATIONS ? 0 : -1;
    }
    // Protection is tested first, so a protected entry keeps its grey even under the selection
    // bar.
    COLORREF colour = entry->isProtected ? kProtectedText : selected ? GetSkinColor(SKIN_HIGHLIGHT_TEXT) : kBlack;
    RECT text = {b + b / 5, y, textRight, y + b};
    DrawRowText(dc, entry->name, &text, colour, TEXT_SHADOW, 0);
    if (entry->icon)
      DrawIconCentered(dc, entry->icon, 1, y);
    else
      DrawStripIcon(dc, tm->mode == TASK_MODE_APPLICATIONS ? ICON_WINDOW : ICON_WINDOWS, 1, y);
  }
  RestoreFont(dc, old);
  // Comes after the fills and rows, because the white name area reaches under the bar and would
  // wipe it.
  if (scroll) DrawScrollBar(tm);
}

// A glyph centred in the rowH square at x, over a one-pixel shadow in the contrast colour.
static void DrawButtonGlyph(HDC dc, int glyph, int x, int y, COLORREF colour) {
  int b = GetAppState()->rowH, gx = x + (b - 7) / 2, gy = y + (b - 7) / 2;
  // The shadow goes first; drawn second, it would cover parts of the glyph.
  DrawGlyph(dc, glyph, gx + 1, gy + 1, ContrastTextColor(colour));
  DrawGlyph(dc, glyph, gx, gy, colour);
}

static void DrawButtons(const TaskManager* tm) {
  const AppState* app = GetAppState();
  HDC dc = tm->backDC;
  int b = app->rowH, w = tm->clientRect.right, h = tm->clientRect.bottom, y = h - b;
  RECT row = {1, y, w - 1, h};
  FillGradient(dc, &row, GetSkinColor(SKIN_LIGHT_BASE), GetSkinColor(SKIN_PALE_BASE), 0);
  RECT bottom = {1, h - 1, w - 1, h};
  FillRect(dc, &bottom, FrameBrush());

  int from, to;
  ButtonRange(tm, tm->button, &from, &to);
  RECT cell = {from < 1 ? 1 : from, y, to > w - 1 ? w - 1 : to, h};
  FillRect(dc, &cell, FrameBrush());
  RECT bar = {from + 1, y, to - 1, h - 1};
  DrawSelectionBar(dc, &bar, tm->pressed);

  int buttons = tm->count > 0 ? 4 : 2;
  for (int i = 0; i < buttons; ++i) {
    ButtonRange(tm, i, &from, &to);
    COLORREF colour = i == tm->button ? GetSkinColor(SKIN_HIGHLIGHT_TEXT) : kBlack;
    if (i == TASK_BUTTON_SWITCH) {
      DrawButtonGlyph(dc, tm->mode == TASK_MODE_APPLICATIONS ? GLYPH_WINDOW : GLYPH_SQUARE, from, y, colour);
    } else if (i == TASK_BUTTON_END) {
      DrawButtonGlyph(dc, GLYPH_CROSS, from, y, colour);
    } else {
      DrawStripIcon(dc, i == TASK_BUTTON_CAPTURE ? ICON_PICTURE : ICON_TASKS, from + 1, y);
      DrawGlyph(dc, GLYPH_UP, to - 10, y + b / 2 - 3, colour);
      if (i == TASK_BUTTON_OPTIONS) {
        RECT text = {2 * b + 14, y, to - 10, h};
        HFONT old = SelectKindFont(dc, 0);
        DrawRowText(dc, GetLangText(TXT_OPTIONS), &text, colour, TEXT_PLAIN, 0);
        RestoreFont(dc, old);
      }
    }
  }
}

// Blends or slides the finished picture onto the window, as the popup menus open.
static void AnimateOpening(const TaskManager* tm) {
  const AppState* app = GetAppState();
  int w = tm->clientRect.right, h = tm->clientRect.bottom;
  HDC dc = GetDC(tm->window);
  if (FadeEnabled()) {
    for (int i = 0; i < FADE_STEPS; ++i) {
      // Alpha runs from 0 to 180 and never gets to opaque; the plain copy after the branches
      // completes the picture.
      AlphaCopy(dc, 0, 0, w, h, tm->backDC, 0, 0, static_cast<BYTE>(i * FADE_ALPHA_STEP));
      Sleep(1);
    }
  } else if (app->animation) {
    for (int x = 0; x < SLIDE_STEPS; ++x) {
      // The top rows of the picture land at the window's bottom, so it seems to rise: for h = 200,
      // step 25 shows 100 rows and step 49 shows 196. Step 0 has nothing to copy.
      int rows = static_cast<int>(floor(x * h * 0.02));
      if (rows > 0) BitBlt(dc, 0, h - rows, w, rows, tm->backDC, 0, 0, SRCCOPY);
      Sleep(1);
    }
  }
  BitBlt(dc, 0, 0, w, h, tm->backDC, 0, 0, SRCCOPY);
  ReleaseDC(tm->window, dc);
}

// Does nothing without a back buffer or once DestroyTaskWindow has cleared tm->window.
void DrawTaskManager(int part) {
  TaskManager* tm = GetAppState()->taskManager;
  if (!tm || !tm->backDC || !tm->window) return;
  if (part == TASK_DRAW_ALL || part == TASK_DRAW_LIST) DrawRows(tm);
  if (part == TASK_DRAW_ALL || part == TASK_DRAW_BUTTONS) DrawButtons(tm);
  if (part != TASK_DRAW_ALL && tm->count > tm->pageRows) DrawScrollBar(tm);
  if (part == TASK_DRAW_ALL) AnimateOpening(tm);
  // No erase is needed, as the copy covers the client area. UpdateWindow paints at once, so a
  // pressed button shows before the caller goes on.
  InvalidateRect(tm->window, nullptr, FALSE);
  UpdateWindow(tm->window);
}
