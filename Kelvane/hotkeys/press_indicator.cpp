// The press indicator: a tray icon that fills up or empties while a key is watched. It takes the
// place of the clock's minutes icon (id 111) while it runs, and gives it back at the end.
#include "appearance/icon_set.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/tray_clock.h"
#include "core/tray_skin.h"
#include "hotkeys/hotkey_decide.h"

// The frame of the level over the status bar's colour, the whole icon opaque.
static void DrawFrame(HDC color, HDC mask, int w, int h, int level) {
  RECT all = {0, 0, w, h};
  HBRUSH back = CreateSolidBrush(GetSkinColor(SKIN_BASE));
  FillRect(color, &all, back);
  DeleteObject(back);
  FillRect(mask, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DrawPressFrame(color, level, 0, 0);
}

static void SetUpRecord(NOTIFYICONDATA* record, HICON icon) {
  *record = {};
  record->cbSize = sizeof(NOTIFYICONDATA);
  record->hWnd = GetAppState()->mainWnd;
  record->uID = CLOCK_MINUTES_ID;
  record->uFlags = NIF_ICON;
  record->hIcon = icon;
}

void ShowPressIndicator(int level, int show) {
  AppState* app = GetAppState();
  NOTIFYICONDATA record;
  if (show) {
    HICON icon = MakeTrayIcon(DrawFrame, level);
    SetUpRecord(&record, icon);
    if (!app->indicatorShown && !app->clockShown) {
      if (!SetSkinIndicator(icon)) Shell_NotifyIcon(NIM_ADD, &record);
      app->indicatorShown = 1;
    } else if (!SetSkinIndicator(icon)) {
      Shell_NotifyIcon(NIM_MODIFY, &record);
    }
    DestroyIcon(icon);  // the tray keeps its own copy
    return;
  }
  int skinned = SetSkinIndicator(HICON());
  if (!skinned && !app->clockShown && app->indicatorShown) {
    SetUpRecord(&record, HICON());
    Shell_NotifyIcon(NIM_DELETE, &record);
  } else if (app->clockShown) {
    // The minutes come back at once.
    UpdateTrayClock(app->mainWnd, CLOCK_FORCE, 0, 0);
  }
  app->indicatorShown = 0;
}
