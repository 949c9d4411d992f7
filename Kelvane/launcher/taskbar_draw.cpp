// Drawing the taskbar in its three thirds: the Start button, the clock or the running list's
// title, and the Task button, each with its pressed look.
#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "launcher/launcher_draw.h"
#include "launcher/menu_list.h"
#include "launcher/taskbar.h"

static const COLORREF kBlack = 0x000000;
static const COLORREF kWhite = 0xFFFFFF;

// The pressed look of a part of the bar: a darker gradient of the base colour under a gloss.
static void DrawPressedLook(HDC dc, int left, int right) {
  int b = GetAppState()->rowH;
  COLORREF base = GetSkinColor(SKIN_BASE);
  RECT r = {left + 1, 1, right - 1, b - 1};
  FillGradient(dc, &r, BlendColor(base, kBlack, 10), BlendColor(base, kBlack, 80), 0);
  DrawGloss(dc, &r);
}

static int IsTitle(const WCHAR* title, int textId) { return wcscmp(title, GetLangText(textId)) == 0; }

// middleLeft: where the middle third's text begins, the room the caption may reach into.
static void DrawStartThird(HDC dc, const TaskbarState* bar, int t, int middleLeft) {
  const AppState* app = GetAppState();
  int b = app->rowH;
  COLORREF ink = GetSkinColor(SKIN_BAR_TEXT);
  if (bar->pressed == BAR_PRESSED_PLUGINS) {
    // The plugin viewer takes the left soft key for Back.
    int raised = app->titleMode == TITLE_VIEWER_BACK;
    RECT r = {0, 0, t, b};
    if (raised) DrawGloss(dc, &r);
    RECT text = {0, 0, t - 10, b};
    HFONT fitted = SelectFittingFont(dc, GetLangText(TXT_BACK), text.right - text.left);
    DrawRowText(dc, GetLangText(TXT_BACK), &text, ink, raised ? TEXT_RAISED : TEXT_SHADOW, 2);
    if (fitted) RestoreFont(dc, fitted);
    DrawGlyph(dc, GLYPH_LEFT, t - 9, b / 2 - 3, ink);
    return;
  }
  int lit = bar->pressed == BAR_PRESSED_START;
  if (app->startDC[lit]) BitBlt(dc, 0, 0, t, b, app->startDC[lit], 0, 0, SRCCOPY);
  if (app->generalSettings & GS_START_TEXT) {
    // Beside the button's picture, reaching over the clock's empty left edge when neither a
    // list title nor the gadget bar stands there.
    const WCHAR* start = GetLangText(TXT_START);
    RECT text = {b * 4 / 3, 0, t - 1, b};
    if (app->titleMode == TITLE_NORMAL && bar->pressed != BAR_PRESSED_GADGETS) {
      text.right = t + b / 2;
      if (text.right > middleLeft - 4) text.right = middleLeft - 4 > t - 1 ? middleLeft - 4 : t - 1;
    }
    HFONT bold = SelectFittingFont(dc, start, text.right - text.left);
    DrawRowText(dc, start, &text, ink, lit ? TEXT_RAISED : TEXT_SHADOW, 0);
    if (bold) RestoreFont(dc, bold);
  }
}

void DrawTaskCaption(HDC dc, const WCHAR* caption, int left, int right, COLORREF ink, int effect) {
  const int b = GetAppState()->rowH;
  const int room = right - left - b;  // the icon stands before the caption
  HFONT fitted = SelectFittingFont(dc, caption, room);
  int width = TextWidth(dc, caption);
  if (width > room) width = room > 0 ? room : 0;
  RECT text = {right - width, 0, right, b};
  DrawRowText(dc, caption, &text, ink, effect, 2);
  if (fitted) RestoreFont(dc, fitted);
  DrawStripIcon(dc, ICON_WINDOWS, right - width - b, 0);
}

// What the middle third shows: "Plugins" while the action key is down, else the clock, whose
// minute the bar remembers.
static void MiddleText(TaskbarState* bar, WCHAR* text, int cch) {
  text[0] = 0;
  SYSTEMTIME now;
  GetLocalTime(&now);
  bar->shownMinute = now.wMinute;
  if (bar->pressed == BAR_PRESSED_ACTION)
    lstrcpynW(text, GetLangText(TXT_PLUGINS), cch);
  else if (GetAppState()->generalSettings & GS_TASKBAR_CLOCK)
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &now, nullptr, text, cch);
}

// The middle third's text centred in the list font; returns half its width.
static int DrawClock(HDC dc, TaskbarState* bar, int t) {
  const AppState* app = GetAppState();
  RECT middle = {t, 0, app->screenW - t, app->rowH};
  WCHAR text[LANG_TEXT_MAX + 1];
  MiddleText(bar, text, LANG_TEXT_MAX + 1);
  HFONT old = SelectKindFont(dc, 0);
  DrawRowText(dc, text, &middle, GetSkinColor(SKIN_BAR_TEXT), TEXT_SHADOW, 1);
  const int width = TextWidth(dc, text);
  RestoreFont(dc, old);
  return width ? width / 2 + 1 : 0;
}

// The Task button: its caption, which may reach left up to the middle third's text, and icon.
static void DrawNormalRight(HDC dc, const TaskbarState* bar, int t, int middleRight) {
  const AppState* app = GetAppState();
  int w = app->screenW, b = app->rowH;
  COLORREF ink = GetSkinColor(SKIN_BAR_TEXT);
  int lit = bar->pressed == BAR_PRESSED_TASK;
  if (lit) {
    RECT r = {w - t, 0, w, b};
    DrawGloss(dc, &r);
  }
  if (app->generalSettings & GS_TASK_TEXT)
    DrawTaskCaption(dc, GetLangText(TXT_TASK), middleRight + 4, w - 4, ink, lit ? TEXT_RAISED : TEXT_SHADOW);
  else
    DrawStripIcon(dc, ICON_WINDOWS, w - b - 2, 0);
}

// A list runs: its icon and title over the two right thirds, the menu glyph and the glyph of
// the keypad entry mode.
static void DrawListTitle(HDC dc, int t) {
  const AppState* app = GetAppState();
  int w = app->screenW, b = app->rowH;
  COLORREF ink = GetSkinColor(SKIN_BAR_TEXT);
  if (app->titleMode == TITLE_OPTIONS) {
    RECT r = {w - t, 0, w, b};
    DrawGloss(dc, &r);
  }
  RECT divider = {t, 2, t + 1, b - 2};
  HBRUSH brush = CreateSolidBrush(BlendColor(GetSkinColor(SKIN_BASE), ink, 120));
  FillRect(dc, &divider, brush);
  DeleteObject(brush);
  const MenuPopup* popup = app->popup;
  const WCHAR* title = popup ? popup->title : TEXT("");
  int schedules = IsTitle(title, TXT_MY_SCHEDULES), panel = IsTitle(title, TXT_CONTROL_PANEL),
      contacts = IsTitle(title, TXT_MY_CONTACTS);
  if (popup && popup->titleIcon)
    DrawIconCentered(dc, popup->titleIcon, t + 3, 0);
  else
    DrawStripIcon(dc, schedules ? ICON_SCHEDULE : panel ? ICON_SETTINGS : contacts ? ICON_CONTACT : ICON_CALL, t + 3, 0);
  RECT text = {t + b + 4, 0, w - 25, b};
  HFONT bar = SelectFittingFont(dc, title, text.right - text.left);
  DrawRowText(dc, title, &text, ink, TEXT_SHADOW, 0);
  if (bar) RestoreFont(dc, bar);
  int y = b / 2 - 3;
  if (!panel) DrawGlyph(dc, app->titleMode == TITLE_OPTIONS ? GLYPH_UP : GLYPH_DOWN, w - 22, y, ink);
  if (!panel && !schedules) {
    static const int kModeGlyphs[3] = {GLYPH_LEFT_RIGHT, GLYPH_ONE_TWO, GLYPH_SEARCH};
    DWORD mode = app->entryMode <= ENTRY_SEARCH ? app->entryMode : ENTRY_NAVIGATE;
    DrawGlyph(dc, kModeGlyphs[mode], w - 12, y, ink);
  }
}

// The plugin list is open: "More" on the right soft key and "Plugins" in the middle.
static void DrawPluginKeys(HDC dc, int t) {
  const AppState* app = GetAppState();
  int w = app->screenW, b = app->rowH;
  COLORREF ink = GetSkinColor(SKIN_BAR_TEXT);
  RECT more = {w - t, 0, w - 14, b};
  DrawRowText(dc, GetLangText(TXT_MORE), &more, ink, TEXT_SHADOW, 2);
  DrawGlyph(dc, app->titleMode == TITLE_OPTIONS ? GLYPH_UP : GLYPH_DOWN, w - 11, b / 2 - 3, ink);
  RECT middle = {t, 0, w - t, b};
  HFONT old = SelectKindFont(dc, 0);
  DrawRowText(dc, GetLangText(TXT_PLUGINS), &middle, kWhite, TEXT_SHADOW, 1);
  RestoreFont(dc, old);
}

void DrawTaskbar(int update) {
  AppState* app = GetAppState();
  TaskbarState* bar = app->taskbar;
  if (!bar || !bar->backDC) return;
  HDC dc = bar->backDC;
  HDC background = GetBarImage();
  int w = app->screenW, b = app->rowH, t = w / 3;
  BitBlt(dc, 0, 0, w, b, background, 0, 0, SRCCOPY);
  if (bar->pressed == BAR_PRESSED_ACTION || bar->pressed == BAR_PRESSED_PLUGINS) DrawPressedLook(dc, t, w - t);
  HFONT old = SelectKindFont(dc, 4);
  const int normal = bar->pressed != BAR_PRESSED_PLUGINS && app->titleMode != TITLE_LIST && app->titleMode != TITLE_OPTIONS;
  const int halfClock = normal ? DrawClock(dc, bar, t) : 0;
  DrawStartThird(dc, bar, t, w / 2 - halfClock);
  if (bar->pressed == BAR_PRESSED_PLUGINS)
    DrawPluginKeys(dc, t);
  else if (!normal)
    DrawListTitle(dc, t);
  else
    DrawNormalRight(dc, bar, t, w / 2 + halfClock);
  RestoreFont(dc, old);
  if (update) {
    InvalidateRect(app->launcherWnd, nullptr, FALSE);
    UpdateWindow(app->launcherWnd);
  }
}
