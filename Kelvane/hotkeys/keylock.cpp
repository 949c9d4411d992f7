// The keypad lock: the phone shell is given its lock key, the program's hotkeys and idle watch
// step aside (the main loop, which carries the lock out, stops the shell takeover around it), and a cover window on the phone's lock screen shows the screen saver
// until the lock screen's soft-key bar is gone (the user unlocked by the phone's sequence).
#include "hotkeys/keylock.h"

#include <aygshell.h>

#include "core/app_state.h"
#include "core/constants.h"
#include "core/modal_wait.h"
#include "hotkeys/hotkey_table.h"
#include "hotkeys/key_toolkit.h"
#include "screens/screen_saver.h"

#define COVER_TIMER 2

int IsKeypadLocked() { return GetAppState()->locked; }

LRESULT CALLBACK CoverWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (GetAppState()->saverDrawing && (message == WM_PAINT || message == WM_ERASEBKGND)) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (message == WM_ERASEBKGND)
      FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_WINDOWFRAME));
    else
      DrawScreenSaver(dc);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Lays the saver over the whole lock screen: the locked window stretched over the screen (below
// the status bar with show-tray), its soft-key bar shrunk away, and the cover exactly on the
// screen area the saver paints, whatever frame the locked window keeps around its client.
static void CoverWithSaver(HWND cover) {
  AppState* app = GetAppState();
  StartScreenSaver(cover);
  int top = app->saverShowTray ? app->rowH : 0;
  SetWindowPos(app->lockedWnd, HWND(), -1, top - 1, app->screenW + 2, app->screenH - top + 2, SWP_FRAMECHANGED);
  SetWindowPos(app->lockMenuBar, HWND(), 0, 0, 0, 0, 0);
  POINT origin = {0, top};
  ScreenToClient(app->lockedWnd, &origin);
  SetWindowPos(cover, HWND(), origin.x, origin.y, app->screenW, app->screenH - top, 0);
  app->saverDrawing = 1;
}

// Redraws the cover when the minute has changed since the last redraw.
static void RedrawOnNewMinute(HWND cover, WORD* lastMinute) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (now.wMinute == *lastMinute) return;
  RedrawWindow(cover, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
  *lastMinute = now.wMinute;
}

void KeylockLoop() {
  AppState* app = GetAppState();
  app->saverDrawing = 0;
  const int withSaver = app->saverKind != 0;

  // The lock key pressed and released, as the shell takes its own hotkey.
  SendKeyToShell(VK_TKEYLOCK);

  app->locked = 1;
  app->lockedWnd = GetForegroundWindow();
  app->lockMenuBar = SHFindMenuBar(app->lockedWnd);

  StopActivityWatch();
  ReleaseAllHotkeys();

  HWND cover = CreateWindowExW(0, TEXT("Static"), nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, app->lockedWnd, HMENU(),
                               app->instance, nullptr);
  if (cover) SetWindowLongW(cover, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(CoverWndProc));
  if (cover && withSaver) CoverWithSaver(cover);

  // A timer of the thread rather than of the cover: the cover goes with the lock screen, and the
  // loop must still wake to see that the lock ended.
  UINT_PTR timer = SetTimer(HWND(), COVER_TIMER, 2000, nullptr);
  WORD lastMinute = NO_MINUTE;
  MSG msg;
  // The lock lasts while the lock screen's bar exists; without one it ends at the first message.
  // The program's own messages (from WM_HOTKEY up) stay queued for the main loop, which takes
  // them once the lock has ended.
  while (GetModalMessage(&msg, HWND(), 0, WM_HOTKEY - 1) > 0) {
    if (!IsWindow(app->lockMenuBar)) break;
    if (msg.message == WM_CLOSE) break;
    if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == timer) {
      if (app->saverDrawing) RedrawOnNewMinute(cover, &lastMinute);
      continue;
    }
    if (msg.message == WM_PAINT && msg.hwnd == cover && !app->saverDrawing) {
      PAINTSTRUCT ps;
      BeginPaint(cover, &ps);
      EndPaint(cover, &ps);
      continue;
    }
    // The lock screen repaints under the cover (its clock, its moves), so the saver paints
    // itself on every paint of the cover; the clock in it still changes once a minute.
    DispatchMessageW(&msg);
  }

  KillTimer(HWND(), timer);
  if (app->saverDrawing) EndScreenSaver();
  app->saverDrawing = 0;
  if (cover && IsWindow(cover)) DestroyWindow(cover);

  RegisterAllHotkeys();
  StartActivityWatch();
  app->lockedWnd = HWND();
  app->lockMenuBar = HWND();
  app->locked = 0;
}

void UnlockForEvent() {
  AppState* app = GetAppState();
  if (!app->locked) return;
  EnableHardwareKeyboard(FALSE);
  // "Unlock" on the lock screen's left soft key, then its second key.
  SendKeyToShell(VK_TSOFT1);
  Sleep(2000);
  const UINT second = app->oldOs ? VK_TPOUND : VK_TSTAR;
  PostKeybdMessage(FOCUS_WINDOW, second, KeyStateDownFlag, 0, nullptr, nullptr);
  PostKeybdMessage(FOCUS_WINDOW, second, KeyStateToggledFlag, 0, nullptr, nullptr);
  EnableHardwareKeyboard(TRUE);
  while (app->locked) Sleep(100);
}
