// The replaced window procedures. They run on the threads of the processes that own the bars
// (the shell's status bar, the application's soft-key bar) and reach the skin only through the
// skin window's messages.
#include <commctrl.h>

#include "appearance/drawing.h"
#include "core/app_state.h"
#include "core/tray_skin.h"

// The status bar's own drawing under the skin's picture: its background colour is left out,
// everything it drew shows in ink. Both pictures are read and written in memory: the clock
// area is repainted with every paint of the bar.
static void RecomposeClockArea(HWND hwnd, HWND skinWnd) {
  int clockWidth = static_cast<int>(SendMessageW(skinWnd, WM_KEL_SKINMETRIC, SKIN_METRIC_CLOCK, 0));
  int h = static_cast<int>(SendMessageW(skinWnd, WM_KEL_SKINMETRIC, SKIN_METRIC_HEIGHT, 0));
  HDC picture = (HDC)SendMessageW(skinWnd, WM_KEL_SKINQUERY, 0, 0);
  COLORREF ink = static_cast<COLORREF>(SendMessageW(skinWnd, WM_KEL_SKINQUERY, 2, 0));
  RECT client;
  GetClientRect(hwnd, &client);
  int left = client.right - clockWidth;
  if (clockWidth <= 0 || h <= 0 || left < 0) return;
  HDC dc = GetDC(hwnd);
  HDC own = CreateCompatibleDC(dc), work = CreateCompatibleDC(dc);
  DWORD *ownBits = nullptr, *workBits = nullptr;
  HBITMAP ownBitmap = CreatePixelBitmap(dc, clockWidth, h, &ownBits);
  HBITMAP workBitmap = CreatePixelBitmap(dc, clockWidth, h, &workBits);
  if (own && work && ownBitmap && workBitmap) {
    HGDIOBJ oldOwn = SelectObject(own, ownBitmap), oldWork = SelectObject(work, workBitmap);
    BitBlt(own, 0, 0, clockWidth, h, dc, left, 0, SRCCOPY);
    RECT area = {0, 0, clockWidth, h};
    FillRect(work, &area, GetSysColorBrush(6));
    if (picture) BitBlt(work, 0, 0, clockWidth, h, picture, left, 0, SRCCOPY);
    // A DIB pixel is 0x00RRGGBB; its top byte is the platform's and stays as drawn.
    const DWORD colour = 0x00FFFFFF;
    const DWORD inkPixel = ((ink & 0xFF) << 16) | (ink & 0xFF00) | ((ink >> 16) & 0xFF);
    const DWORD background = ownBits[0] & colour;
    const int count = clockWidth * h;
    for (int i = 0; i < count; ++i)
      if ((ownBits[i] & colour) != background) workBits[i] = (workBits[i] & ~colour) | inkPixel;
    BitBlt(dc, left, 0, clockWidth, h, work, 0, 0, SRCCOPY);
    SelectObject(own, oldOwn);
    SelectObject(work, oldWork);
  }
  if (ownBitmap) DeleteObject(ownBitmap);
  if (workBitmap) DeleteObject(workBitmap);
  if (own) DeleteDC(own);
  if (work) DeleteDC(work);
  ReleaseDC(hwnd, dc);
}

LRESULT CALLBACK SkinStatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const AppState* app = GetAppState();
  WNDPROC own = app->statusOwnProc;
  const TraySkin* skin = app->traySkin;
  HWND skinWnd = skin ? skin->skinWnd : HWND();
  if (!own) return DefWindowProcW(hwnd, message, wParam, lParam);
  // Posted rather than sent, so the bar does not wait for the skin window on every message it
  // gets.
  if (skinWnd) PostMessageW(skinWnd, WM_KEL_SKINREFRESH, 0, 0);
  switch (message) {
    case WM_PAINT: {
      // The bar paints first: its pixels are the source for the recomposing, and its painting
      // validates the update region, so the drawing afterwards can use a plain GetDC.
      LRESULT result = CallWindowProcW(own, hwnd, message, wParam, lParam);
      if (skinWnd) {
        RecomposeClockArea(hwnd, skinWnd);
        InvalidateRect(skinWnd, nullptr, FALSE);  // the bar's own drawing may have covered it
      }
      return result;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      // Sent before the bar's own procedure runs, so the skin has handled the change first.
      // WM_SIZE below takes the opposite order, because the bar must have its new size before the
      // skin reads it.
      if (skinWnd) SendMessageW(skinWnd, WM_KEL_SKINRELOAD, 0, 0);
      return CallWindowProcW(own, hwnd, message, wParam, lParam);
    case WM_SIZE: {
      // The bar resized itself (the screen turned): the skin follows its new size.
      LRESULT result = CallWindowProcW(own, hwnd, message, wParam, lParam);
      if (skinWnd) SendMessageW(skinWnd, WM_KEL_SKINRELOAD, 0, 0);
      return result;
    }
  }
  return CallWindowProcW(own, hwnd, message, wParam, lParam);
}

// A small arrow pointing up, beside the caption of a button that opens a menu.
static void DrawMenuArrow(HDC dc, int x, int y, int size, COLORREF colour) {
  // Row n is 2n + 1 pixels wide and centred on x: size 4 gives widths 1, 3, 5 and 7, from x - 3 to
  // x + 3 at the base.
  for (int row = 0; row < size; ++row) {
    RECT line = {x - row, y + row, x + row + 1, y + row + 1};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &line, brush);
    DeleteObject(brush);
  }
}

// The bar's two buttons read from the bar itself, drawn on the skin's picture.
static void DrawSkinnedMenuBar(HWND hwnd, HWND skinWnd) {
  HDC picture = (HDC)SendMessageW(skinWnd, WM_KEL_SKINQUERY, 0, 0);
  COLORREF base = static_cast<COLORREF>(SendMessageW(skinWnd, WM_KEL_SKINQUERY, 1, 0));
  COLORREF ink = static_cast<COLORREF>(SendMessageW(skinWnd, WM_KEL_SKINQUERY, 2, 0));
  RECT client;
  GetClientRect(hwnd, &client);
  int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return;
  HDC dc = GetDC(hwnd);
  HDC work = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  if (work && bitmap) {
    HGDIOBJ old = SelectObject(work, bitmap);
    HBRUSH brush = CreateSolidBrush(base);
    FillRect(work, &client, brush);
    DeleteObject(brush);
    if (picture) BitBlt(work, 0, 0, w, h, picture, 0, 0, SRCCOPY);
    HFONT font = SelectKindFont(work, 1);
    int count = static_cast<int>(SendMessageW(hwnd, TB_BUTTONCOUNT, 0, 0));
    int pad = h / 4, arrow = h / 4;
    for (int i = 0; i < count && i < 2; ++i) {
      TBBUTTON button = {};
      if (!SendMessageW(hwnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button))) continue;
      WCHAR text[64] = {};
      TBBUTTONINFOW info = {};
      info.cbSize = sizeof(info);
      info.dwMask = TBIF_TEXT | TBIF_STATE | TBIF_STYLE;
      info.pszText = text;
      info.cchText = 64;
      if (SendMessageW(hwnd, TB_GETBUTTONINFOW, static_cast<WPARAM>(button.idCommand), reinterpret_cast<LPARAM>(&info)) < 0)
        continue;
      if (info.fsState & TBSTATE_HIDDEN) continue;
      COLORREF colour = (info.fsState & TBSTATE_ENABLED) ? ink : BlendColor(base, ink, 110);
      RECT r = {i == 0 ? pad : w / 2, 0, i == 0 ? w / 2 : w - pad, h};
      if (info.fsStyle & TBSTYLE_DROPDOWN) {
        DrawMenuArrow(work, i == 0 ? r.left + arrow : r.right - arrow, (h - arrow) / 2, arrow, colour);
        (i == 0 ? r.left : r.right) += (i == 0 ? 1 : -1) * (2 * arrow + 3);
      }
      HFONT fitted = SelectFittingFont(work, text, r.right - r.left);
      DrawRowText(work, text, &r, colour, TEXT_PLAIN, i == 0 ? 0 : 2);
      if (fitted) RestoreFont(work, fitted);
    }
    RestoreFont(work, font);
    BitBlt(dc, 0, 0, w, h, work, 0, 0, SRCCOPY);
    SelectObject(work, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (work) DeleteDC(work);
  ReleaseDC(hwnd, dc);
}

LRESULT CALLBACK SkinMenuBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const AppState* app = GetAppState();
  WNDPROC own = app->menuBarOwnProc;
  const TraySkin* skin = app->traySkin;
  // An inactive skin counts as no skin window, so painting falls through to the bar's own
  // procedure.
  HWND skinWnd = skin && skin->active ? skin->skinWnd : HWND();
  if (!own) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (skinWnd && (message == WM_PAINT || message == WM_ERASEBKGND)) {
    // Answering 1 reports the background as erased, which keeps the bar's own background from
    // flashing before the skin is drawn.
    if (message == WM_ERASEBKGND) return 1;
    PAINTSTRUCT ps;
    // The empty pair only validates the update region; without it WM_PAINT would keep coming. The
    // drawing then uses GetDC, so it covers the whole bar and is not clipped to that region.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    DrawSkinnedMenuBar(hwnd, skinWnd);
    return 0;
  }
  return CallWindowProcW(own, hwnd, message, wParam, lParam);
}
