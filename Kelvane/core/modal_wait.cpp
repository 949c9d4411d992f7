// The modal loops' wait: for their own messages, or for the program's end.
#include "core/modal_wait.h"

#include "core/app_state.h"
#include "core/messages.h"
#include "core/tray_clock.h"

// The program's messages that no open loop may hold up.
static const UINT kEndingMessages[] = {WM_KEL_EXIT, WM_KEL_RESTART};

int ProgramEnding() {
  const AppState* app = GetAppState();
  if (app->endAsked) return 1;
  MSG msg;
  for (UINT message : kEndingMessages) {
    if (!PeekMessageW(&msg, HWND(), message, message, PM_NOREMOVE)) continue;
    // Posted to another window of the thread, one that another program took for the main
    // window: it is the main window's, and stays queued when that window goes.
    if (msg.hwnd != app->mainWnd && PeekMessageW(&msg, msg.hwnd, message, message, PM_REMOVE))
      PostMessageW(app->mainWnd, message, 0, 0);
    return 1;
  }
  return 0;
}

// The deskbar's thread runs its launcher in these loops too; a stop of the deskbar (for a keypad
// lock, a new look) waits for that thread, so its loops end as they do for the program's end.
static int DeskbarStopping() {
  const AppState* app = GetAppState();
  return !app->deskbarThreadId && app->deskbarWnd &&
         GetWindowThreadProcessId(app->deskbarWnd, nullptr) == GetCurrentThreadId();
}

static int OnMainThread() {
  const HWND main = GetAppState()->mainWnd;
  return main && GetWindowThreadProcessId(main, nullptr) == GetCurrentThreadId();
}

BOOL GetModalMessage(MSG* msg, HWND window, UINT first, UINT last) {
  for (;;) {
    if (ProgramEnding() || DeskbarStopping()) {
      *msg = MSG();
      return FALSE;
    }
    if (window && !IsWindow(window)) return -1;
    // The main window's clock goes on while a loop for another of its thread's windows runs.
    const DWORD untilMinute = OnMainThread() ? FollowTrayClock() : INFINITE;
    if (PeekMessageW(msg, window, first, last, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
    // Whatever comes next, the loop's own message or the main window's exit, wakes the wait;
    // what a filter left queued (keys for the main loop) does not.
    MsgWaitForMultipleObjectsEx(0, nullptr, untilMinute, QS_ALLINPUT, 0);
  }
}

int PassEndToMainWindow(UINT message) {
  for (UINT ending : kEndingMessages) {
    if (message != ending) continue;
    PostMessageW(GetAppState()->mainWnd, message, 0, 0);
    return 1;
  }
  return 0;
}
