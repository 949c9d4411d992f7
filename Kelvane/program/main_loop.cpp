// The main loop: every message of the main window. Key presses and start words go to the
// hotkey decision, whose result the loop carries out (the launcher, the edit bar, the keypad
// lock), commands to the dispatcher; whatever key presses were queued meanwhile are dropped.
#include "core/app_state.h"
#include "core/constants.h"
#include "core/messages.h"
#include "hotkeys/hotkey_decide.h"
#include "hotkeys/hotkey_table.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/edit_bar.h"
#include "launcher/taskbar.h"
#include "program/commands.h"
#include "program/program.h"

static void OpenLauncher(int result) {
  AppState* app = GetAppState();
  // The deskbar's launcher is open on its own thread: it is the launcher asked for.
  if (app->taskbar) return;
  if (result == DECIDE_LAUNCHER && app->deskbarThreadId && GetForegroundWindow() == GetDesktopWindow()) {
    // The home screen is in front and the deskbar runs: it shows its page instead.
    WORD behavior = LOWORD(app->deskbarBehavior);
    if (behavior == 1) PostMessageW(app->deskbarWnd, WM_HOTKEY, 0, HOTKEY_PRESS(DESKBAR_KEY_PLUGINS));
    if (behavior == 2) PostMessageW(app->deskbarWnd, WM_HOTKEY, 0, HOTKEY_PRESS(DESKBAR_KEY_GADGETS));
    return;
  }
  SetHotkeysActive(0);
  ShowTaskbar(app->mainWnd);
  SetHotkeysActive(1);
}

// An exit or a restart taken from the queue, or noted by the main window's procedure while a
// menu or dialog ran: the loop ends (1). It stays noted, so that the loops of other threads
// (the deskbar's launcher) end too as the shutdown stops them.
static int EndsLoop(UINT message) {
  AppState* app = GetAppState();
  if (message != WM_KEL_EXIT && message != WM_KEL_RESTART) message = app->endAsked;
  if (!message) return 0;
  app->endAsked = message;
  app->restartWanted = message == WM_KEL_RESTART;
  return 1;
}

void RunMainLoop() {
  AppState* app = GetAppState();
  MSG msg = {};
  for (;;) {
    // A WM_QUIT does not end the loop: only the program's own messages do, or the main window
    // gone (then nothing is left to take).
    if (GetMessageW(&msg, app->mainWnd, 0, 0) == -1) break;
    if (EndsLoop(msg.message)) break;
    if (msg.message >= WM_HOTKEY && msg.message <= WM_KEL_STARTPARAM) {
      int result = DECIDE_NOTHING;
      if (msg.message == WM_KEL_COMMAND)
        RunCommand(&msg);
      else
        result = DecideHotkey(&msg);
      if (result == DECIDE_LAUNCHER || result == DECIDE_TASKBAR) {
        OpenLauncher(result);
      } else if (result == DECIDE_EDITBAR) {
        SetHotkeysActive(0);
        RunEditBar();
        SetHotkeysActive(1);
      } else if (result == DECIDE_KEYLOCK) {
        LockKeypad();
      }
      // What was pressed or asked for while that ran is dropped: a start word that came while
      // the launcher was open was answered by the open launcher.
      DropQueuedHotkeys(app->mainWnd);
      if (result != DECIDE_NOTHING) DropMessages(app->mainWnd, WM_KEL_STARTPARAM, WM_KEL_STARTPARAM);
      if (EndsLoop(0)) break;
      continue;
    }
    if (msg.message == WM_CLOSE || msg.message == WM_QUIT) continue;
    DispatchMessageW(&msg);
    if (EndsLoop(0)) break;
  }
}
