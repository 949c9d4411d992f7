// The main window's procedure and the one table of the program's messages. Whatever stands on
// the main window (the plain hidden window, the taskbar, a menu running from it) handles only its
// painting, keys and activation and hands every other message to this procedure, so that none of
// the program's messages can fall through to the default procedure.
#include "core/app_state.h"
#include "core/messages.h"
#include "core/tray_clock.h"
#include "hotkeys/scheduler.h"
#include "program/program.h"

// The answer tells the second instance delivering this that it reached the running program.
static LRESULT StartDueRun(HWND, UINT, WPARAM, LPARAM) {
  StartScheduledRun();
  return KEL_RUNATTIME_ANSWER;
}

static LRESULT RefreshClock(HWND hwnd, UINT, WPARAM, LPARAM) {
  UpdateTrayClock(hwnd, CLOCK_FORCE, CLOCK_TIMER_ID, GetTickCount());
  return 0;
}

// Closing asks the user first; the window stays.
static LRESULT AskToExit(HWND hwnd, UINT, WPARAM, LPARAM) {
  PostMessageW(hwnd, WM_KEL_COMMAND, CMD_EXIT_QUESTION, 0);
  return 0;
}

// WM_QUIT, and a WM_KEL_MENUOPEN that no taskbar took when it started (the launcher asked for was
// the deskbar's, open already): nothing is left to do.
static LRESULT Ignore(HWND, UINT, WPARAM, LPARAM) { return 0; }

// A message that the main loop takes and that reached the procedure instead (sent by another
// program, or given to another window of the class): it goes back to the main window's queue,
// where the loop takes it.
static LRESULT KeepForLoop(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageW(GetAppState()->mainWnd, message, wParam, lParam);
  return 0;
}

// An exit or a restart that a loop of the platform's (a menu, a dialog) took, or that another
// program sent: noted, so that every loop on the way ends and the main loop leaves; the menu or
// dialog in front ends as the front goes to the home screen; queued once more for a main loop
// that waits idle.
static LRESULT NoteEnd(HWND, UINT message, WPARAM, LPARAM) {
  AppState* app = GetAppState();
  if (app->endAsked) return 0;
  app->endAsked = message;
  DWORD front = 0;
  GetWindowThreadProcessId(GetForegroundWindow(), &front);
  if (front == GetCurrentProcessId()) SetForegroundWindow(GetDesktopWindow());
  PostMessageW(app->mainWnd, message, 0, 0);
  return 0;
}

struct ProgramMessage {
  UINT message;
  LRESULT (*answer)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

static const ProgramMessage kProgramMessages[] = {
    {WM_KEL_RUNATTIME, StartDueRun},
    {WM_KEL_CLOCKREFRESH, RefreshClock},
    {WM_CLOSE, AskToExit},
    {WM_QUIT, Ignore},
    {WM_KEL_MENUOPEN, Ignore},
    {WM_KEL_COMMAND, KeepForLoop},
    {WM_KEL_MENUKEY, KeepForLoop},
    {WM_KEL_STARTPARAM, KeepForLoop},
    {WM_KEL_EXIT, NoteEnd},
    {WM_KEL_RESTART, NoteEnd},
};

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  for (const ProgramMessage& entry : kProgramMessages)
    if (entry.message == message) return entry.answer(hwnd, message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
