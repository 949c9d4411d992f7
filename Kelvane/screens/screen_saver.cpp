// The screen saver. The background is made once into its own buffer, so that each part can be
// restored under itself; the clock, the costliest part, is redrawn only when the minute changes.
#include "screens/screen_saver.h"

#include <kelimage.h>

#include "appearance/drawing.h"
#include "core/app_state.h"
#include "core/constants.h"
#include "core/settings.h"

// A full-screen bitmap compatible with the screen, selected into a memory DC of its own.
static HDC CreateBuffer(HDC screen, int w, int h, HBITMAP* bitmap, HGDIOBJ* old) {
  HDC dc = CreateCompatibleDC(screen);
  *bitmap = CreateCompatibleBitmap(screen, w, h);
  *old = dc && *bitmap ? SelectObject(dc, *bitmap) : HGDIOBJ();
  return dc;
}

// The user's picture stretched over the area, its black left out; nothing when it cannot load.
static void DrawPictureBackground(HDC dc, const RECT* area) {
  WCHAR path[MAX_PATH + 1] = {};
  ReadSetting(TEXT("screensaver_bg_image"), REG_SZ, path, MAX_PATH - 1);
  if (!path[0]) return;
  HKELIMAGE picture = KelImageCreate();
  if (!picture) return;
  if (KelImageLoadFile(picture, path) && KelImageWidth(picture) > 0 && KelImageHeight(picture) > 0) {
    int w = KelImageWidth(picture), h = KelImageHeight(picture);
    HBITMAP bitmap;
    HGDIOBJ old;
    HDC source = CreateBuffer(dc, w, h, &bitmap, &old);
    if (source && bitmap) {
      RECT all = {0, 0, w, h};
      FillRect(source, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      KelImageDraw(picture, source, 0, 0, -1, -1);
      TransparentImage(dc, area->left, area->top, area->right - area->left, area->bottom - area->top, source, 0, 0,
                       w, h, 0);
    }
    if (source) {
      if (old) SelectObject(source, old);
      DeleteDC(source);
    }
    if (bitmap) DeleteObject(bitmap);
  }
  KelImageDestroy(picture);
}

void StartScreenSaver(HWND) {
  AppState* app = GetAppState();
  const int w = app->screenW, h = app->screenH;
  HDC screen = GetDC(HWND());
  app->saverBackDC = CreateBuffer(screen, w, h, &app->saverBackBitmap, &app->saverBackOld);
  app->saverDC = CreateBuffer(screen, w, h, &app->saverBitmap, &app->saverOld);
  ReleaseDC(HWND(), screen);

  RECT area = {0, 0, w, app->saverShowTray ? h - app->rowH : h};
  RECT all = {0, 0, w, h};
  FillRect(app->saverBackDC, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (app->saverGradient) {
    FillGradient(app->saverBackDC, &area, BlendColor(GetSysColor(COLOR_ACTIVECAPTION), 0, 100), 0, 0);
  } else if (app->saverImage) {
    DrawPictureBackground(app->saverBackDC, &area);
  }
  app->saverArea = area;
  app->saverMinute = NO_MINUTE;
  app->saverMissed = 0;
  app->saverMessage = 0;
  BitBlt(app->saverDC, 0, 0, w, h, app->saverBackDC, 0, 0, SRCCOPY);
}

// Copies rect from the background into the composition.
static void Restore(const RECT* rect) {
  const AppState* app = GetAppState();
  BitBlt(app->saverDC, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, app->saverBackDC,
         rect->left, rect->top, SRCCOPY);
}

// The user's text, word-wrapped and centred along the bottom; the area above it is left.
static void DrawSaverText(HDC dc, RECT* work) {
  const AppState* app = GetAppState();
  WCHAR text[128] = {};
  ReadSetting(TEXT("screensaver_text"), REG_SZ, text, ARRAYSIZE(text) - 1);
  if (!text[0]) return;
  HFONT font = CreateSizedFont(14, 800);
  HGDIOBJ old = SelectObject(dc, font);
  RECT measure = {0, work->bottom - app->rowH, work->right, work->bottom};
  DrawTextW(dc, text, -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
  int h = measure.bottom - measure.top;
  RECT place = {0, work->bottom - h, work->right, work->bottom};
  Restore(&place);
  DrawShadowText(dc, text, &place, WHITE, TEXT_SHADOW, DT_NOPREFIX | DT_WORDBREAK | DT_CENTER);
  SelectObject(dc, old);
  DeleteObject(font);
  work->bottom -= h;
}

static void DrawDigitalClock(HDC dc, const RECT* area) {
  WCHAR time[32];
  if (!GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, time, 32)) return;
  HFONT font = CreateSizedFont(32, 800);
  HGDIOBJ old = SelectObject(dc, font);
  DrawShadowText(dc, time, area, WHITE, TEXT_SHADOW, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
}

void DrawScreenSaver(HDC dc) {
  AppState* app = GetAppState();
  if (!app->saverDC) return;
  RECT work = app->saverArea;
  DrawSaverText(app->saverDC, &work);
  if (app->saverNetworkInfo) DrawStatusStrip(app->saverDC, &work);
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (now.wMinute != app->saverMinute) {
    app->saverMinute = now.wMinute;
    Restore(&work);
    if (app->saverKind == 2) DrawDigitalClock(app->saverDC, &work);
    if (app->saverKind == 3) DrawSaverClock(app->saverDC, &work);
  }
  BitBlt(dc, 0, 0, app->screenW, app->screenH, app->saverDC, 0, 0, SRCCOPY);
}

// Puts a buffer's old bitmap back and deletes the DC and the bitmap.
static void DeleteBuffer(HDC* dc, HBITMAP* bitmap, HGDIOBJ* old) {
  if (*dc) {
    if (*old) SelectObject(*dc, *old);
    DeleteDC(*dc);
  }
  if (*bitmap) DeleteObject(*bitmap);
  *dc = HDC();
  *bitmap = HBITMAP();
  *old = HGDIOBJ();
}

void EndScreenSaver() {
  AppState* app = GetAppState();
  DeleteBuffer(&app->saverBackDC, &app->saverBackBitmap, &app->saverBackOld);
  DeleteBuffer(&app->saverDC, &app->saverBitmap, &app->saverOld);
}
