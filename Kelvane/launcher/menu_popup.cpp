// The popup every launcher list is drawn in: its buffers and window, how it reaches the screen,
// and its window procedure, which closes the menus when another window takes the foreground.
#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "launcher/menu_list.h"

// The popup is a window of the program's one class. It carries a title of its own, so that a
// second instance and the setup hooks, which look for the class with an empty title, always
// reach the main window while a menu is open.
#define POPUP_TITLE TEXT("Menu")

static void CreateBuffer(HDC screen, int w, int h, HDC* dc, HBITMAP* bitmap, HGDIOBJ* old) {
  *dc = CreateCompatibleDC(screen);
  *bitmap = CreateCompatibleBitmap(screen, w, h);
  *old = SelectObject(*dc, *bitmap);
}

int OwnedBy(HWND window, HWND owner) {
  for (int depth = 0; window && depth < 8; ++depth) {
    window = GetWindow(window, GW_OWNER);
    if (window == owner) return 1;
  }
  return 0;
}

static LRESULT CALLBACK PopupWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const MenuPopup* popup = GetAppState()->popup;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (popup) BitBlt(dc, 0, 0, popup->rect.right, popup->rect.bottom, popup->backDC, 0, 0, SRCCOPY);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      if (popup)
        BitBlt((HDC)wParam, 0, 0, popup->rect.right, popup->rect.bottom, popup->backDC, 0, 0,
               SRCCOPY);
      return 1;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE && !OwnedBy((HWND)lParam, hwnd))
        PostMessageW(hwnd, WM_KEL_MENUCLOSE, 0, 0);
      break;  // the default procedure gives the popup the keys when it comes to the front
    case WM_SETTINGCHANGE:
      PostMessageW(hwnd, WM_KEL_MENUCLOSE, 0, 0);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

int PreparePopup(MenuPopup* popup) {
  AppState* app = GetAppState();
  GetBarImage();  // the layout and the skin
  int b = app->rowH, s = b / 5;
  int w = 7 * b + s, h = 7 * b + 17;
  *popup = MenuPopup{};
  SetRect(&popup->rect, 0, 0, w, h);
  popup->top = app->screenH - b - h + 1;
  HDC screen = GetDC(HWND());
  CreateBuffer(screen, w, h, &popup->backDC, &popup->backBitmap, &popup->backOld);
  CreateBuffer(screen, w, h, &popup->frameDC, &popup->frameBitmap, &popup->frameOld);
  ReleaseDC(HWND(), screen);
  popup->window = CreateWindowExW(0, KEL_MAIN_CLASS, POPUP_TITLE, WS_POPUP, 0, popup->top, w, h, app->launcherWnd,
                                  HMENU(), app->instance, nullptr);
  if (!popup->window || !popup->backDC || !popup->frameDC) {
    DestroyPopup(popup);
    return 0;
  }
  app->popup = popup;
  BuildPopupFrame(popup);
  BitBlt(popup->backDC, 0, 0, w, h, popup->frameDC, 0, 0, SRCCOPY);
  SetWindowLongW(popup->window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(PopupWndProc));
  ShowWindow(popup->window, SW_SHOW);
  SetForegroundWindow(popup->window);
  return 1;
}

void DestroyPopup(MenuPopup* popup) {
  AppState* app = GetAppState();
  if (popup->window) {
    // The taskbar takes the keys back unless something else came to the front meanwhile.
    if (GetForegroundWindow() == popup->window && IsWindowVisible(app->launcherWnd))
      SetForegroundWindow(app->launcherWnd);
    DestroyWindow(popup->window);
  }
  popup->window = HWND();
  FreeBufferDC(&popup->backDC, &popup->backBitmap, &popup->backOld);
  FreeBufferDC(&popup->frameDC, &popup->frameBitmap, &popup->frameOld);
  if (app->popup == popup) app->popup = nullptr;
}

void PresentPopup(int first) {
  const MenuPopup* popup = GetAppState()->popup;
  if (!popup || !popup->window) return;
  if (first && FadeEnabled()) {
    HDC dc = GetDC(popup->window);
    for (int i = 0; i < 4; ++i) {
      AlphaCopy(dc, 0, 0, popup->rect.right, popup->rect.bottom, popup->backDC, 0, 0, 80);
      Sleep(1);
    }
    ReleaseDC(popup->window, dc);
  }
  RedrawWindow(popup->window, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
}
