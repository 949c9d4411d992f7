// The screen saver's status strip: signal bars and power on the right, every paint; the
// missed-call and message symbols on the left, only when they change. The sprites are the
// program's status bitmap.
#include "core/app_state.h"
#include "core/settings.h"
#include "screens/screen_saver.h"

// Sprites of the status bitmap: x and width; all are 17 high.
#define SPRITE_MISSED 0, 13
#define SPRITE_ENVELOPE 13, 17
#define SPRITE_BATTERY 30, 19
#define SPRITE_FILLING_X 49  // 14 wide, drawn as far as the charge goes
#define SPRITE_PLUG 63, 10
#define SPRITE_ANTENNA 73, 10
#define SPRITE_BARS_X 83     // 11 wide, drawn as far as the signal goes
#define SPRITE_H 17
#define MAGENTA 0xFF00FF

static void Sprite(HDC dc, HDC sprites, int x, int y, int srcX, int width) {
  if (width > 0) TransparentImage(dc, x, y, width, SPRITE_H, sprites, srcX, 0, width, SPRITE_H, MAGENTA);
}

static void Restore(HDC dc, int left, int top, int right, int bottom) {
  BitBlt(dc, left, top, right - left, bottom - top, GetAppState()->saverBackDC, left, top, SRCCOPY);
}

void DrawStatusStrip(HDC dc, RECT* work) {
  AppState* app = GetAppState();
  const int H = app->rowH, W = app->screenW;
  const int y = (H - 16) / 2, R = work->right - H / 5;
  Restore(dc, 3 * H, 0, W, H);
  HBITMAP bitmap = LoadBitmapW(app->instance, MAKEINTRESOURCEW(IDB_SAVER_STATUS));
  HDC sprites = bitmap ? CreateCompatibleDC(dc) : HDC();
  HGDIOBJ old = sprites ? SelectObject(sprites, bitmap) : HGDIOBJ();

  DWORD signal = 0;
  ReadRegValue(HKEY_LOCAL_MACHINE, TEXT("System\\State\\Phone"), TEXT("Signal Strength"), REG_DWORD, &signal, 0);
  if (signal > 100) signal = 100;
  const int bars = static_cast<int>(signal * 11 / 100);
  if (sprites) {
    Sprite(dc, sprites, R - 16, y, SPRITE_ANTENNA);
    Sprite(dc, sprites, R - bars - 1, y, SPRITE_BARS_X, bars);
  }

  SYSTEM_POWER_STATUS_EX2 power = {};
  GetSystemPowerStatusEx2(&power, sizeof(power), TRUE);
  int b = R - 18;
  if (power.ACLineStatus == 1) {
    if (sprites) Sprite(dc, sprites, b - 10, y, SPRITE_PLUG);
    b -= 12;
  }
  const int percent = power.BatteryLifePercent > 100 ? 0 : power.BatteryLifePercent;
  if (sprites) {
    Sprite(dc, sprites, b - 19, y, SPRITE_BATTERY);
    Sprite(dc, sprites, b - 14, y, SPRITE_FILLING_X, percent * 14 / 100);
  }
  work->top += H;

  DWORD missedCount = 0;
  WCHAR account[64] = {};
  ReadRegValue(HKEY_CURRENT_USER, TEXT("System\\State\\Phone"), TEXT("Missed Call Count"), REG_DWORD, &missedCount, 0);
  ReadRegValue(HKEY_CURRENT_USER, TEXT("System\\State\\Messages"), TEXT("Last Received Account"), REG_SZ, account, ARRAYSIZE(account) - 1);
  const int missed = missedCount != 0, message = account[0] != 0;
  if (missed != app->saverMissed || message != app->saverMessage) {
    app->saverMissed = missed;
    app->saverMessage = message;
    Restore(dc, 0, 0, 3 * H, H);
    int x = H / 5;
    if (message && sprites) Sprite(dc, sprites, x, y, SPRITE_ENVELOPE);
    x += H;
    if (missed && sprites) Sprite(dc, sprites, x + 2, y, SPRITE_MISSED);
  }

  if (sprites) {
    SelectObject(sprites, old);
    DeleteDC(sprites);
  }
  if (bitmap) DeleteObject(bitmap);
}
