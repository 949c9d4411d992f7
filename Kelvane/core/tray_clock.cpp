// The tray clock: hours and minutes as two notification icons (or the skinned tray's text),
// redrawn when the minute changes, the timer re-armed to fire on the minute.
#include "core/tray_clock.h"

#include <strsafe.h>

#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/constants.h"
#include "core/settings.h"
#include "core/tray_skin.h"

HICON MakeTrayIcon(void (*draw)(HDC color, HDC mask, int w, int h, int value), int value) {
  int w = GetSystemMetrics(SM_CXSMICON), h = GetSystemMetrics(SM_CYSMICON);
  HDC screen = GetDC(HWND());
  HDC colorDC = CreateCompatibleDC(screen), maskDC = CreateCompatibleDC(screen);
  HBITMAP color = CreateCompatibleBitmap(screen, w, h), mask = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(HWND(), screen);
  HGDIOBJ oldColor = SelectObject(colorDC, color), oldMask = SelectObject(maskDC, mask);
  draw(colorDC, maskDC, w, h, value);
  SelectObject(colorDC, oldColor);
  SelectObject(maskDC, oldMask);
  DeleteDC(colorDC);
  DeleteDC(maskDC);
  ICONINFO info = {TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(color);
  DeleteObject(mask);
  return icon;
}

// Two digits of value: the digit cells opaque, the rest of the icon clear.
static void DrawNumber(HDC color, HDC mask, int w, int h, int value) {
  RECT all = {0, 0, w, h};
  FillRect(mask, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));  // white: clear
  // The digit cells: 5 x 7 on a 20-pixel status bar, else 7 x 9 drawn from two pixels above y.
  int small = GetAppState()->rowH == 20;
  int cellW = small ? 5 : 7, cellH = small ? 7 : 9;
  int x = (w - 2 * cellW) / 2, y = (h - cellH) / 2 + (small ? 0 : 2);
  COLORREF fore = GetSkinColor(SKIN_BAR_TEXT), back = GetSkinColor(SKIN_BASE);
  int digits[2] = {value / 10 % 10, value % 10};
  for (int i = 0; i < 2; ++i) {
    DrawSmallDigit(color, digits[i], x + i * cellW, y, fore, back);
    DrawSmallDigit(mask, digits[i], x + i * cellW, y, 0, 0);  // black: opaque
  }
}

static int ClockHour(int hour) {
  if (!(GetAppState()->generalSettings & GS_CLOCK_12H)) return hour;
  if (hour > 12) return hour - 12;
  return hour == 0 ? 12 : hour;
}

static void SetUpIconRecord(NOTIFYICONDATA* record, UINT id) {
  record->cbSize = sizeof(NOTIFYICONDATA);
  record->hWnd = GetAppState()->mainWnd;
  record->uID = id;
  record->uFlags = NIF_ICON;
}

static void RemoveClockIcons() {
  AppState* app = GetAppState();
  NOTIFYICONDATA* records[2] = {&app->hoursIcon, &app->minutesIcon};
  for (NOTIFYICONDATA* r : records) {
    if (app->clockShown) Shell_NotifyIcon(NIM_DELETE, r);
    if (r->hIcon) DestroyIcon(r->hIcon);
    r->hIcon = HICON();
  }
  app->lastClockMinute = NO_MINUTE;
  app->clockShown = 0;
}

// Draws both icons anew and adds or changes them in the tray, hours first.
static void ShowClockIcons(const SYSTEMTIME* now, DWORD message) {
  AppState* app = GetAppState();
  SetUpIconRecord(&app->hoursIcon, CLOCK_HOURS_ID);
  SetUpIconRecord(&app->minutesIcon, CLOCK_MINUTES_ID);
  NOTIFYICONDATA* records[2] = {&app->hoursIcon, &app->minutesIcon};
  int values[2] = {ClockHour(now->wHour), now->wMinute};
  for (int i = 0; i < 2; ++i) {
    if (records[i]->hIcon) DestroyIcon(records[i]->hIcon);
    records[i]->hIcon = MakeTrayIcon(DrawNumber, values[i]);
    Shell_NotifyIcon(message, records[i]);
  }
}

void CALLBACK UpdateTrayClock(HWND, UINT message, UINT_PTR, DWORD) {
  AppState* app = GetAppState();
  KillTimer(app->mainWnd, app->clockTimerId);
  int on = (app->generalSettings & GS_TRAY_CLOCK) != 0;
  // Off and nothing shown: the timer stays off until the clock is called again.
  if (!on && !app->clockShown) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  app->clockRunMinute = static_cast<BYTE>(now.wMinute);
  if (!on) {
    RemoveClockIcons();
    if (IsTraySkinActive()) SetSkinClockText(TEXT(""));
    return;
  }
  if (IsTraySkinActive()) {
    if (message == CLOCK_FORCE) app->lastClockMinute = NO_MINUTE;
    WCHAR text[8];
    StringCchPrintfW(text, ARRAYSIZE(text), TEXT("%02i:%02i"), ClockHour(now.wHour), static_cast<int>(now.wMinute));
    SetSkinClockText(text);
  } else if (!app->clockShown) {
    ShowClockIcons(&now, NIM_ADD);
    app->lastClockMinute = static_cast<BYTE>(now.wMinute);
  } else if (message == CLOCK_FORCE || now.wMinute != app->lastClockMinute) {
    ShowClockIcons(&now, NIM_MODIFY);
    app->lastClockMinute = static_cast<BYTE>(now.wMinute);
  }
  app->clockShown = 1;
  // On the minute: at 12:59:45 the next call comes 15 seconds later.
  app->clockTimerId = SetTimer(app->mainWnd, CLOCK_TIMER_ID, (60 - now.wSecond) * 1000, UpdateTrayClock);
}

DWORD FollowTrayClock() {
  const AppState* app = GetAppState();
  if (!app->clockShown) return INFINITE;
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (now.wMinute != app->clockRunMinute) UpdateTrayClock(app->mainWnd, WM_TIMER, CLOCK_TIMER_ID, GetTickCount());
  return (60 - now.wSecond) * 1000 - now.wMilliseconds;
}
