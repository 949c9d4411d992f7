// The deskbar: while the home screen is in front, the program's own bar lies in place of the
// home screen's soft-key bar and its soft keys (and Back) open the launcher. It runs on its own
// thread; a thread id of 0 is its stop request.
#include "core/find_main_window.h"
#include "core/takeover.h"

#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "appearance/lang_table.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/constants.h"
#include "core/deskbar_keys.h"
#include "core/messages.h"
#include "core/settings.h"
#include "hotkeys/hotkey_table.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/taskbar.h"

#define HOME_WAIT_MS 1000
// So that the deskbar is in place as soon as the home screen is in front.
#define DESKBAR_WATCH_MS 250

static int HomeInFront() { return GetForegroundWindow() == GetDesktopWindow(); }

void FreeDeskbarBuffer() {
  AppState* app = GetAppState();
  FreeBufferDC(&app->deskbarDC, &app->deskbarBitmap, &app->deskbarOld);
}

// A back buffer for the screen as it is now.
static void MakeDeskbarBuffer() {
  AppState* app = GetAppState();
  FreeDeskbarBuffer();
  GetBarImage();
  app->deskbarColor = GetSysColor(COLOR_ACTIVECAPTION);
  app->deskbarW = GetSystemMetrics(SM_CXSCREEN);
  app->deskbarH = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(HWND());
  app->deskbarDC = CreateCompatibleDC(screen);
  app->deskbarBitmap = CreateCompatibleBitmap(screen, app->screenW, app->rowH);
  ReleaseDC(HWND(), screen);
  if (app->deskbarDC && app->deskbarBitmap) {
    app->deskbarOld = SelectObject(app->deskbarDC, app->deskbarBitmap);
  } else {
    if (app->deskbarBitmap) DeleteObject(app->deskbarBitmap);
    if (app->deskbarDC) DeleteDC(app->deskbarDC);
    app->deskbarDC = HDC();
    app->deskbarBitmap = HBITMAP();
  }
}

void DrawDeskbar(HWND hwnd) {
  AppState* app = GetAppState();
  HDC dc = app->deskbarDC;
  if (!dc) return;
  int w = app->screenW, b = app->rowH, third = (w + 1) / 3;
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (now.wMinute != app->deskbarLastMinute) {
    app->deskbarLastMinute = now.wMinute;
    if (HDC bar = GetBarImage()) BitBlt(dc, 0, 0, w, b, bar, 0, 0, SRCCOPY);
    if (app->startDC[0]) BitBlt(dc, 0, 0, w / 3, b, app->startDC[0], 0, 0, SRCCOPY);
    COLORREF ink = GetSkinColor(SKIN_BAR_TEXT);
    HFONT old = SelectKindFont(dc, 1);
    WCHAR time[32] = {};
    if (app->generalSettings & GS_DESKBAR_CLOCK) GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &now, nullptr, time, 32);
    const int timeWidth = TextWidth(dc, time);
    if (app->generalSettings & GS_START_TEXT) {
      // Beside the button's picture, up to the clock.
      RECT r = {b * 4 / 3, 0, w / 2 - timeWidth / 2 - 4, b};
      HFONT fitted = SelectFittingFont(dc, app->deskbarStart, r.right - r.left);
      DrawRowText(dc, app->deskbarStart, &r, ink, TEXT_SHADOW, 0);
      if (fitted) RestoreFont(dc, fitted);
    }
    RECT middle = {third, 0, w - third, b};
    DrawRowText(dc, time, &middle, ink, TEXT_SHADOW, 1);
    const int middleRight = w / 2 + timeWidth / 2 + 1;
    if (app->generalSettings & GS_TASK_TEXT)
      DrawTaskCaption(dc, app->deskbarTask, middleRight + 4, w - 4, ink, TEXT_SHADOW);
    else
      DrawStripIcon(dc, ICON_WINDOWS, w - b - 2, 0);
    RestoreFont(dc, old);
  }
  HDC window = GetDC(hwnd);
  BitBlt(window, 0, 0, w, b, dc, 0, 0, SRCCOPY);
  ReleaseDC(hwnd, window);
}

// The home screen has the deskbar in front of it.
static int InFrontOfDesktop(HWND deskbar) {
  HWND desktop = GetDesktopWindow();
  for (HWND h = GetWindow(deskbar, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h == desktop) return 1;
  return 0;
}

static void PlaceDeskbar(HWND deskbar) {
  const AppState* app = GetAppState();
  SetWindowPos(deskbar, HWND_TOP, 0, app->screenH - app->rowH, app->screenW, app->rowH,
               SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE);
  RedrawWindow(deskbar, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
}

// The deskbar's watch: at each tick the loop looks whether the home screen came to the front or
// went behind another window (no message tells it), and the clock is redrawn on a new minute.
static void StartDeskbarTimer() {
  AppState* app = GetAppState();
  if (app->deskbarTimer) KillTimer(HWND(), app->deskbarTimer);
  app->deskbarTimer = SetTimer(HWND(), DESKBAR_TIMER_ID, DESKBAR_WATCH_MS, nullptr);
}

// A deskbar key pressed while another window is in front belongs to the phone: the shell's
// status bar gets it as a press and a release.
static void GiveKeyToShell(const MSG* msg) {
  HWND tray = FindTrayWindow();
  if (!tray || (LOWORD(msg->lParam) & MOD_KEYUP)) return;
  PostHotkeyPressAndRelease(tray, HIWORD(msg->lParam));
}

static HWND CreateDeskbarWindow() {
  AppState* app = GetAppState();
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DeskbarWndProc;
  wc.hInstance = app->instance;
  wc.lpszClassName = DESKBAR_CLASS;
  RegisterClassW(&wc);  // a second registration fails harmlessly
  return CreateWindowExW(0, DESKBAR_CLASS, nullptr, WS_CLIPSIBLINGS, 0, app->screenH - app->rowH, app->screenW,
                         app->rowH, HWND(), HMENU(), app->instance, nullptr);
}

// Step 4: the loop while the deskbar stands, until its stop request.
static void DeskbarLoop() {
  AppState* app = GetAppState();
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0) > 0 && app->deskbarThreadId) {
    HWND deskbar = app->deskbarWnd;
    if (GetSysColor(COLOR_ACTIVECAPTION) != app->deskbarColor || GetSystemMetrics(SM_CXSCREEN) != app->deskbarW ||
        GetSystemMetrics(SM_CYSCREEN) != app->deskbarH) {
      // The look or the screen changed (it turned): a new bar at the new size.
      FreeBarImage();
      app->deskbarLastMinute = NO_MINUTE;
      MakeDeskbarBuffer();
      if (HomeInFront()) PlaceDeskbar(deskbar);
    }
    if (!HomeInFront()) {
      UnregisterDeskbarKeys();
      if (IsWindowVisible(deskbar)) ShowWindow(deskbar, SW_HIDE);
      if (msg.message == WM_HOTKEY) GiveKeyToShell(&msg);
      continue;
    }
    PlaceHomeMenuBar(0);
    if (!IsWindowVisible(deskbar) || !InFrontOfDesktop(deskbar)) {
      RegisterDeskbarKeys();
      PlaceDeskbar(deskbar);
    }
    if (msg.message == WM_TIMER && !msg.hwnd) {
      if (!app->deskbarBusy) DeskbarWndProc(deskbar, WM_TIMER, DESKBAR_TIMER_ID, DESKBAR_TIMER_ID);
    } else if (msg.hwnd) {
      DispatchMessageW(&msg);
    }
  }
}

DWORD WINAPI DeskbarThread(LPVOID) {
  AppState* app = GetAppState();
  lstrcpynW(app->deskbarStart, GetLangText(TXT_START), ARRAYSIZE(app->deskbarStart));
  lstrcpynW(app->deskbarTask, GetLangText(TXT_TASK), ARRAYSIZE(app->deskbarTask));
  MakeDeskbarBuffer();
  app->deskbarLastMinute = NO_MINUTE;
  app->deskbarWnd = HWND();
  while (app->deskbarThreadId) {
    // Step 2: the deskbar waits for the home screen.
    while (app->deskbarThreadId && !HomeInFront()) Sleep(HOME_WAIT_MS);
    if (!app->deskbarThreadId) break;
    PlaceHomeMenuBar(0);
    app->deskbarWnd = CreateDeskbarWindow();
    if (!app->deskbarWnd) break;
    RegisterDeskbarKeys();
    StartDeskbarTimer();
    PlaceDeskbar(app->deskbarWnd);
    DeskbarLoop();
    KillTimer(HWND(), app->deskbarTimer);
    app->deskbarTimer = 0;
    UnregisterDeskbarKeys();
    DestroyWindow(app->deskbarWnd);
    app->deskbarWnd = HWND();
    PlaceHomeMenuBar(1);
  }
  FreeDeskbarBuffer();
  app->deskbarThreadId = 0;
  return 0;
}

// A deskbar key: the launcher runs on this thread on the deskbar's window, as if the key had been
// pressed on the taskbar. What it sends the program (its commands) goes to the main window.
static void RunLauncherFromDeskbar(HWND hwnd, WORD key) {
  AppState* app = GetAppState();
  app->deskbarBusy = 1;
  KillTimer(HWND(), app->deskbarTimer);
  SetHotkeysActive(0);
  WPARAM first = key;
  if (key == DESKBAR_KEY_PLUGINS) first = VK_RETURN;
  if (key == DESKBAR_KEY_GADGETS) first = VK_LEFT;
  if (key == VK_TBACK) first = HIWORD(app->deskbarBehavior) == 1 ? VK_RETURN : VK_LEFT;
  PostMessageW(hwnd, WM_KEL_MENUKEY, first, 0);
  ShowTaskbar(hwnd);
  StartDeskbarTimer();
  // The keys the launcher left queued were its own.
  DropQueuedHotkeys(hwnd);
  app->deskbarLastMinute = NO_MINUTE;
  RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
  // The launcher may have hidden the bar: the loop places it again at once.
  PostMessageW(hwnd, WM_KEL_DESKBARCLOCK, 0, 0);
  SetHotkeysActive(1);
  app->deskbarBusy = 0;
}

LRESULT CALLBACK DeskbarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AppState* app = GetAppState();
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      DrawDeskbar(hwnd);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_ACTIVATE:
      // The deskbar never keeps the front (only a launcher running on it has it): the home screen
      // behind it takes the keys, and the deskbar stays in place for it.
      if (LOWORD(wParam) != WA_INACTIVE && !app->deskbarBusy) {
        SetForegroundWindow(GetDesktopWindow());
        PostMessageW(hwnd, WM_KEL_DESKBARCLOCK, 0, 0);
      }
      return 0;
    case WM_CLOSE:
    case WM_QUIT: return 0;
    case WM_TIMER:
    case WM_KEL_DESKBARCLOCK: {
      SYSTEMTIME now;
      GetLocalTime(&now);
      if (now.wMinute != app->deskbarLastMinute) DrawDeskbar(hwnd);
      return 0;
    }
    case WM_HOTKEY: {
      WORD key = HIWORD(lParam);
      if (key != VK_TBACK && key != VK_TSOFT1 && key != VK_TSOFT2 && key != DESKBAR_KEY_PLUGINS &&
          key != DESKBAR_KEY_GADGETS)
        break;
      // The press opens the launcher; its release has nothing left to do.
      if (!(LOWORD(lParam) & MOD_KEYUP)) RunLauncherFromDeskbar(hwnd, key);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
