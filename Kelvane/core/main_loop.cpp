// The main loop: every message of the main window. Key presses and start words go to the
// hotkey decision, whose result opens the launcher or the edit bar; whatever key presses were
// queued meanwhile are dropped.
#include "core/app.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "hotkeys/hotkey_decide.h"
#include "hotkeys/hotkey_table.h"
#include "launcher/edit_bar.h"
#include "launcher/taskbar.h"

// The deskbar's own codes for its plugin and gadget pages.
#define DESKBAR_PLUGINS 0x01050000
#define DESKBAR_GADGETS 0x01060000

static void OpenLauncher(int result) {
  AppState* app = GetAppState();
  if (result == DECIDE_LAUNCHER && app->deskbarThreadId && GetForegroundWindow() == GetDesktopWindow()) {
    // The home screen is in front and the deskbar runs: it shows its page instead.
    WORD behavior = LOWORD(app->deskbarBehavior);
    if (behavior == 1) PostMessageW(app->deskbarWnd, WM_HOTKEY, 0, DESKBAR_PLUGINS);
    if (behavior == 2) PostMessageW(app->deskbarWnd, WM_HOTKEY, 0, DESKBAR_GADGETS);
    return;
  }
  SetHotkeysActive(0);
  ShowTaskbar();
  SetHotkeysActive(1);
}

void RunMainLoop() {
  AppState* app = GetAppState();
  MSG msg = {};
  for (;;) {
    // A WM_QUIT does not end the loop: only the program's own messages do.
    GetMessageW(&msg, app->mainWndCopy, 0, 0);
    if (msg.message == WM_KEL_EXIT) break;
    if (msg.message == WM_KEL_RESTART) {
      app->restartWanted = 1;
      break;
    }
    if (msg.message >= WM_HOTKEY && msg.message <= WM_KEL_STARTPARAM) {
      int result = DecideHotkey(&msg);
      if (result == DECIDE_LAUNCHER || result == DECIDE_TASKBAR) {
        OpenLauncher(result);
      } else if (result == DECIDE_EDITBAR) {
        SetHotkeysActive(0);
        RunEditBar();
        SetHotkeysActive(1);
      }
      MSG queued;
      while (PeekMessageW(&queued, app->mainWnd, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) {
      }
      continue;
    }
    if (msg.message == WM_CLOSE || msg.message == WM_QUIT) continue;
    DispatchMessageW(&msg);
  }
}
