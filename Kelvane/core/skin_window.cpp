// The skin window over the status bar: it answers the replaced procedures' questions, skins the
// foreground application's soft-key bar when that changes, and draws the skinned status bar
// (the skin's picture, the window title in front, the program's clock or press indicator).
#include <aygshell.h>
#include <strsafe.h>

#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/tray_skin.h"

// The system colour under the skin picture.
#define SKIN_FILL_COLOR 6

void FreeTraySkinPicture(TraySkin* skin) {
  FreeBufferDC(&skin->pictureDC, &skin->pictureBitmap, &skin->pictureOld);
}

void ReloadTraySkin(TraySkin* skin) {
  ForgetSkinShown();
  GetClientRect(skin->statusWnd, &skin->statusRect);
  skin->statusHeight = skin->statusRect.bottom;
  int w = skin->statusRect.right, h = skin->statusHeight;
  FreeTraySkinPicture(skin);
  HDC screen = GetDC(HWND());
  skin->pictureDC = CreateCompatibleDC(screen);
  skin->pictureBitmap = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(HWND(), screen);
  if (!skin->pictureDC || !skin->pictureBitmap) {
    if (skin->pictureBitmap) DeleteObject(skin->pictureBitmap);
    if (skin->pictureDC) DeleteDC(skin->pictureDC);
    skin->pictureDC = HDC();
    skin->pictureBitmap = HBITMAP();
    return;
  }
  skin->pictureOld = SelectObject(skin->pictureDC, skin->pictureBitmap);
  // The skin's bar background is made for a row as high as the status bar.
  RECT all = {0, 0, w, h};
  FillRect(skin->pictureDC, &all, GetSysColorBrush(COLOR_ACTIVECAPTION));
  if (HDC bar = GetBarImage()) BitBlt(skin->pictureDC, 0, 0, w, h, bar, 0, 0, SRCCOPY);
  if (skin->skinWnd)
    SetWindowPos(skin->skinWnd, HWND(), 0, 0, w - skin->clockWidth, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The foreground application's bar gets the skin's procedure; the one before gets its own back.
static void RefreshMenuBar(TraySkin* skin) {
  AppState* app = GetAppState();
  HWND front = GetForegroundWindow();
  // The title shown is the window's in front.
  if (front != skin->lastFront) {
    skin->lastFront = front;
    InvalidateRect(skin->skinWnd, nullptr, FALSE);
  }
  HWND bar = SHFindMenuBar(front);
  if (!bar || bar == skin->skinnedMenuBar) return;
  WNDPROC own = reinterpret_cast<WNDPROC>(GetWindowLongW(bar, GWL_WNDPROC));
  // Taking the skin's own procedure for the bar's original one would make it hand messages back to
  // itself.
  if (own == SkinMenuBarProc) return;
  HWND previous = skin->skinnedMenuBar;
  // The application state has room for one original procedure, so the earlier bar's is set aside
  // before the new one overwrites it.
  WNDPROC previousOwn = app->menuBarOwnProc;
  app->menuBarOwnProc = own;
  skin->skinnedMenuBar = bar;
  SetWindowLongW(bar, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SkinMenuBarProc));
  InvalidateRect(bar, nullptr, FALSE);
  // The earlier bar may have gone with its application, so its procedure is put back only if the
  // window still exists.
  if (previous && IsWindow(previous) && previousOwn) {
    SetWindowLongW(previous, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previousOwn));
    InvalidateRect(previous, nullptr, FALSE);
  }
}

void ForgetSkinShown() {
  SkinShown* shown = &GetAppState()->skinShown;
  if (shown->dc) {
    SelectObject(shown->dc, shown->old);
    DeleteDC(shown->dc);
  }
  if (shown->bitmap) DeleteObject(shown->bitmap);
  *shown = SkinShown{};
}

// The picture of the skin window, drawn into shown->dc (which the caller made width x height).
static void DrawSkinPicture(SkinShown* shown, const TraySkin* skin, int w, int h) {
  const AppState* app = GetAppState();
  HDC work = shown->dc;
  RECT client = {0, 0, w, h};
  FillRect(work, &client, GetSysColorBrush(SKIN_FILL_COLOR));
  if (skin->pictureDC) BitBlt(work, 0, 0, w, h, skin->pictureDC, 0, 1, SRCCOPY);
  int clockLeft = w;
  if (app->skinIndicator) {
    clockLeft = w - skin->iconSize - 1;
    DrawIconEx(work, clockLeft, (skin->statusHeight - skin->iconSize) / 2, app->skinIndicator, 0, 0, 0, HBRUSH(),
               DI_NORMAL);
  } else if (app->skinClockText[0]) {
    HFONT font = SelectKindFont(work, 2);
    SIZE size = {};
    GetTextExtentPoint32W(work, app->skinClockText, lstrlenW(app->skinClockText), &size);
    clockLeft = w - size.cx - 3;
    RECT text = {clockLeft, 0, w - 2, h};
    DrawShadowText(work, app->skinClockText, &text, shown->ink, TEXT_PLAIN, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreFont(work, font);
    // A line in the base colour parts the clock from the title.
    RECT line = {clockLeft - 2, 2, clockLeft - 1, h - 2};
    HBRUSH brush = CreateSolidBrush(shown->base);
    FillRect(work, &line, brush);
    DeleteObject(brush);
  }
  HFONT font = SelectKindFont(work, 1);
  RECT text = {h / 5, 0, clockLeft - 4, h};
  HFONT fitted = SelectFittingFont(work, shown->title, text.right - text.left);
  DrawRowText(work, shown->title, &text, shown->ink, TEXT_PLAIN, 0);
  if (fitted) RestoreFont(work, fitted);
  RestoreFont(work, font);
}

static void DrawSkinWindow(HWND hwnd, const TraySkin* skin) {
  const AppState* app = GetAppState();
  SkinShown* shown = &GetAppState()->skinShown;
  RECT client;
  GetClientRect(hwnd, &client);
  int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return;
  WCHAR title[SKIN_TITLE_MAX + 1] = {};
  HWND front = GetForegroundWindow();
  if (front) GetWindowTextW(front, title, SKIN_TITLE_MAX + 1);
  COLORREF ink = GetSkinColor(SKIN_BAR_TEXT), base = GetSkinColor(SKIN_BASE);
  int same = shown->picture && shown->picture == skin->pictureDC && shown->width == w && shown->height == h &&
             shown->ink == ink && shown->base == base && shown->indicator == app->skinIndicator &&
             wcscmp(shown->clock, app->skinClockText) == 0 && wcscmp(shown->title, title) == 0;
  HDC dc = GetDC(hwnd);
  if (!same) {
    if (!shown->dc || shown->width != w || shown->height != h) {
      ForgetSkinShown();
      shown->dc = CreateCompatibleDC(dc);
      shown->bitmap = CreateCompatibleBitmap(dc, w, h);
      if (!shown->dc || !shown->bitmap) {
        ForgetSkinShown();
        ReleaseDC(hwnd, dc);
        return;
      }
      shown->old = SelectObject(shown->dc, shown->bitmap);
      shown->width = w;
      shown->height = h;
    }
    shown->ink = ink;
    shown->base = base;
    shown->indicator = app->skinIndicator;
    StringCchCopyW(shown->clock, ARRAYSIZE(shown->clock), app->skinClockText);
    StringCchCopyW(shown->title, ARRAYSIZE(shown->title), title);
    DrawSkinPicture(shown, skin, w, h);
    shown->picture = skin->pictureDC;
  }
  BitBlt(dc, 0, 0, w, h, shown->dc, 0, 0, SRCCOPY);
  ReleaseDC(hwnd, dc);
}

LRESULT CALLBACK SkinWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TraySkin* skin = GetAppState()->traySkin;
  if (!skin || skin->skinWnd != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_KEL_SKINQUERY:
      if (wParam == 0) return (LRESULT)skin->pictureDC;
      if (wParam == 1) return static_cast<LRESULT>(GetSkinColor(SKIN_BASE));
      if (wParam == 2) return static_cast<LRESULT>(GetSkinColor(SKIN_BAR_TEXT));
      return 0;
    case WM_KEL_SKINMETRIC:
      if (wParam == SKIN_METRIC_ICON) return skin->iconSize;
      if (wParam == SKIN_METRIC_CLOCK) return skin->clockWidth;
      if (wParam == SKIN_METRIC_HEIGHT) return skin->statusHeight;
      return 0;
    case WM_KEL_SKINRELOAD:
      ReloadTraySkin(skin);
      InvalidateRect(hwnd, nullptr, FALSE);
      // The soft-key bar in front is drawn on the same picture.
      if (skin->skinnedMenuBar && IsWindow(skin->skinnedMenuBar)) InvalidateRect(skin->skinnedMenuBar, nullptr, FALSE);
      return 0;
    case WM_KEL_SKINREFRESH:
      RefreshMenuBar(skin);
      return 1;
    case WM_TIMER:
      if (wParam == SKIN_WATCH_TIMER) RefreshMenuBar(skin);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      DrawSkinWindow(hwnd, skin);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
