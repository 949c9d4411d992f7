// The taskbar's run: the window it stands on (the main window, or the deskbar's) moved to the
// bottom row and shown over the phone's soft-key bar, slid or faded in, then its loop of keys and
// idle ticks until it closes.
#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/deskbar_keys.h"
#include "core/find_main_window.h"
#include "core/messages.h"
#include "core/modal_wait.h"
#include "gadgethost/gadgets.h"
#include "hotkeys/hotkey_table.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/launcher.h"
#include "launcher/taskbar.h"
#include "script/viewer.h"
#include "taskmgr/task_manager.h"

// Drops the timer's queued ticks and hands any other timer to its procedure.
static void DropTaskbarTicks(HWND window) {
  MSG msg;
  while (PeekMessageW(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE))
    if (msg.wParam != TASKBAR_TIMER) DispatchMessageW(&msg);
}

// What follows a menu, the task manager, the plugin list or the gadget bar: 0 closes the bar.
static int AfterMenu(int result) {
  AppState* app = GetAppState();
  TaskbarState* bar = app->taskbar;
  HWND window = app->launcherWnd;
  if (GetForegroundWindow() != window) return 0;
  bar->pressed = BAR_PRESSED_NONE;
  if (result) DrawTaskbar(1);
  bar->lastActivity = GetTickCount();
  WaitAllKeysReleased();
  DropQueuedKeys(window);
  DropQueuedHotkeys(window);
  DropMessages(window, WM_KEL_MENUKEY, WM_KEL_MENUKEY);
  return result;
}

static int Press(BYTE pressed) {
  TaskbarState* bar = GetAppState()->taskbar;
  bar->pressed = pressed;
  DrawTaskbar(1);
  return 1;
}

// The deskbar runs and the home screen is right behind the bar's window.
static int HomeBehind(HWND window) {
  return GetAppState()->deskbarThreadId && GetWindow(window, GW_HWNDNEXT) == GetDesktopWindow();
}

// The deskbar runs and the window behind the one in front belongs to the home screen.
static int DeskbarBehind() {
  const AppState* app = GetAppState();
  if (!app->deskbarThreadId) return 0;
  HWND next = GetWindow(GetForegroundWindow(), GW_HWNDNEXT);
  return next && GetParent(next) == GetDesktopWindow();
}

int TaskbarKey(UINT message, WPARAM key) {
  AppState* app = GetAppState();
  TaskbarState* bar = app->taskbar;
  if (!bar || !IsWindowVisible(app->launcherWnd)) return 0;
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && key == VK_THOME) {
    SetForegroundWindow(GetDesktopWindow());
    return 0;
  }
  if (message == WM_KEYDOWN) {
    switch (key) {
      case VK_TSOFT1:
        if (bar->pressed == BAR_PRESSED_START) return 1;
        Press(BAR_PRESSED_START);
        return AfterMenu(OpenStartMenu());
      case VK_TSOFT2:
        if (bar->pressed == BAR_PRESSED_TASK) return 1;
        Press(BAR_PRESSED_TASK);
        return AfterMenu(RunTaskManager());
      case VK_LEFT:
      case VK_RIGHT:
        Press(BAR_PRESSED_GADGETS);
        return AfterMenu(RunGadgetBar());
      case VK_RETURN:
        if (bar->pressed != BAR_PRESSED_ACTION) Press(BAR_PRESSED_ACTION);
        return 1;
      default:
        bar->lastActivity = GetTickCount();
        DropTaskbarTicks(app->launcherWnd);
        return 1;
    }
  }
  if (message == WM_KEYUP) {
    if (key != VK_RETURN) return 0;
    Press(BAR_PRESSED_PLUGINS);
    return AfterMenu(OpenPluginViewer(DrawTaskbar));
  }
  if (message == WM_TIMER && key == TASKBAR_TIMER) {
    if (DeskbarBehind()) return 0;
    if (app->autohide && GetTickCount() - bar->lastActivity > app->autohide * 1000) return 0;
    FollowTaskbarClock();
  }
  return 1;
}

void FollowTaskbarClock() {
  const TaskbarState* bar = GetAppState()->taskbar;
  if (!bar) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (now.wMinute != bar->shownMinute) DrawTaskbar(1);
}

LRESULT CALLBACK TaskbarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const AppState* app = GetAppState();
  const TaskbarState* bar = app->taskbar;
  switch (message) {
    case WM_ACTIVATE:
      // Back in front (a menu closed): the default procedure gives the bar the keys again.
      if (LOWORD(wParam) != WA_INACTIVE) break;
      [[fallthrough]];
    case WM_SETTINGCHANGE:
      // A running menu keeps the bar.
      if (bar && bar->pressed == BAR_PRESSED_NONE) PostMessageW(hwnd, WM_CHAR, 0, 0);
      return 0;
    case WM_HOTKEY:
      // The bar has the keys while it runs; a hotkey that comes meanwhile is dropped.
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (bar && bar->backDC) BitBlt(dc, 0, 0, app->screenW, app->rowH, bar->backDC, 0, 0, SRCCOPY);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      if (bar && bar->backDC)
        BitBlt((HDC)wParam, 0, 0, app->screenW, app->rowH, bar->backDC, 0, 0, SRCCOPY);
      return 1;
  }
  // Everything else is the window's own: the program's messages reach it whatever runs.
  if (!bar) return DefWindowProcW(hwnd, message, wParam, lParam);
  return CallWindowProcW(bar->ownProc, hwnd, message, wParam, lParam);
}

// Slides the bar up from below the screen, or fades it in, before the window shows it.
static void AnimateTaskbar(const TaskbarState* bar) {
  const AppState* app = GetAppState();
  int w = app->screenW, b = app->rowH, h = app->screenH;
  BOOL fade = FadeEnabled();
  HDC screen = GetDC(HWND());
  for (int i = 0; i < b; ++i) {
    if (fade) {
      if (i % 2 == 0) AlphaCopy(screen, 0, h - b, w, b, bar->backDC, 0, 0, 40);
    } else if (app->animation) {
      BitBlt(screen, 0, h - i + 1, w, b, bar->backDC, 0, 0, SRCCOPY);
    }
    Sleep(5);
  }
  BitBlt(screen, 0, h - b, w, b, bar->backDC, 0, 0, SRCCOPY);
  ReleaseDC(HWND(), screen);
}

// The loop of the shown bar, until a key, a tick or the closing character ends it.
static void RunTaskbarLoop(TaskbarState* bar) {
  AppState* app = GetAppState();
  HWND window = app->launcherWnd;
  OpenGameInput();
  WaitAllKeysReleased();
  DropQueuedKeys(window);
  SetHotkeysActive(0);
  SetTimer(window, TASKBAR_TIMER, 1000, nullptr);
  bar->lastActivity = GetTickCount();
  MSG msg;
  while (GetModalMessage(&msg, window, WM_KEYFIRST, WM_TIMER) > 0) {
    if (msg.message == WM_CHAR && msg.wParam == 0 && msg.lParam == 0) break;
    if ((msg.message == WM_TIMER && msg.wParam != TASKBAR_TIMER) || msg.message == WM_CHAR) DispatchMessageW(&msg);
    if (!TaskbarKey(msg.message, msg.wParam)) break;
    if (msg.message == WM_TIMER) continue;
    if (bar->closeAfterUse) break;
    if (HomeBehind(window)) {
      // The home screen is behind: the deskbar takes the bottom row and the soft keys back.
      if (window != app->deskbarWnd) {
        SetWindowPos(app->deskbarWnd, HWND(), 0, app->barTop, app->screenW, app->rowH, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(window, HWND(), 0, app->screenH, app->screenW, app->rowH, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      RegisterDeskbarKeys();
      break;
    }
  }
  KillTimer(window, TASKBAR_TIMER);
  CloseGameInput();
  SetHotkeysActive(1);
}

void ShowTaskbar(HWND window) {
  AppState* app = GetAppState();
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
  HWND front = GetForegroundWindow();
  GetBarImage();
  TaskbarState bar = {};
  HDC screen = GetDC(HWND());
  bar.backDC = CreateCompatibleDC(screen);
  bar.backBitmap = CreateCompatibleBitmap(screen, app->screenW, app->rowH);
  ReleaseDC(HWND(), screen);
  bar.backOld = SelectObject(bar.backDC, bar.backBitmap);
  bar.ownProc = reinterpret_cast<WNDPROC>(GetWindowLongW(window, GWL_WNDPROC));
  app->taskbar = &bar;
  app->launcherWnd = window;

  int y = app->screenH - app->rowH;
  MSG msg;
  if (PeekMessageW(&msg, window, WM_KEL_MENUOPEN, WM_KEL_MENUOPEN, PM_REMOVE) && msg.wParam == MENUOPEN_ONE_ACTION &&
      !(app->deskbarThreadId && front == GetDesktopWindow())) {
    y = app->screenH;  // below the screen: opened for one action only
    bar.closeAfterUse = 1;
  }
  SetWindowPos(window, HWND(), 0, y, app->screenW, app->rowH, SWP_NOZORDER | SWP_NOACTIVATE);
  HWND tray = FindTrayWindow();
  if (tray) SetWindowPos(tray, HWND(), 0, -app->rowH, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  int deskbarKept = 0;
  DrawTaskbar(0);
  SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(TaskbarWndProc));
  if (PeekMessageW(&msg, window, WM_KEL_MENUKEY, WM_KEL_MENUKEY, PM_REMOVE)) {
    // The Start menu, the task manager or the plugin list runs at once, without the bar's loop.
    ShowWindow(window, SW_SHOWNA);
    SetHotkeysActive(0);
    TaskbarKey(msg.wParam == VK_RETURN ? WM_KEYUP : WM_KEYDOWN, msg.wParam);
    SetHotkeysActive(1);
  } else {
    AnimateTaskbar(&bar);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    UpdateWindow(window);
    RunTaskbarLoop(&bar);
    deskbarKept = HomeBehind(window);
  }
  SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(bar.ownProc));

  if (!deskbarKept) ShowWindow(window, SW_HIDE);
  if (tray) SetWindowPos(tray, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  app->taskbar = nullptr;
  app->launcherWnd = HWND();
  FreeBufferDC(&bar.backDC, &bar.backBitmap, &bar.backOld);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}
