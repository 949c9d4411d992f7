// The program entry. A second instance hands its start word to the running one and ends; the
// first one waits for the phone shell, starts up and runs the main loop.
#include <string.h>

#include "core/app_state.h"
#include "core/find_main_window.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/takeover.h"
#include "core/tray_clock.h"
#include "core/tray_skin.h"
#include "hotkeys/keylock.h"
#include "hotkeys/scheduler.h"
#include "program/program.h"

// The start words that post a code, in code order.
static const WCHAR* const kStartWords[] = {TEXT("Taskbar"), TEXT("Clipboard"), TEXT("StartMenu"), TEXT("TaskMenu"), TEXT("Plugins")};

void HandleStartParam(HWND window, LPCWSTR word) {
  for (int i = 0; i < 5; ++i) {
    if (wcscmp(word, kStartWords[i]) == 0) {
      PostMessageW(window, WM_KEL_STARTPARAM, static_cast<WPARAM>(i + 1), 0);
      return;
    }
  }
  if (wcscmp(word, TEXT("StartUp")) == 0) {
    DWORD seconds = 0;
    ReadSetting(TEXT("startup_wait"), REG_DWORD, &seconds, 0);
    if (seconds) Sleep(seconds * 1000);
  } else if (wcscmp(word, TEXT("AppRunAtTime")) == 0) {
    PostMessageW(window, WM_KEL_RUNATTIME, 0, 0);
  }
}

// A scheduled start while the program runs: the running main window takes the message at once
// (it answers 288); the windows behind it are tried in turn until one does.
static void DeliverRunAtTime(HWND window) {
  MSG msg = {};
  msg.message = WM_KEL_RUNATTIME;
  msg.time = GetTickCount();
  for (HWND w = window; w; w = GetWindow(w, GW_HWNDNEXT)) {
    msg.hwnd = w;
    if (DispatchMessageW(&msg) == KEL_RUNATTIME_ANSWER) return;
  }
}

// The first start claims this name before it waits for the phone shell, so that a start meanwhile
// knows that it is not the first; the event is set once the first start's main window stands (or
// its start-up failed).
#define FIRST_START_EVENT TEXT("Kelvane first start")
#define FIRST_START_POLL_MS 1000

// Another start is under way: its main window, once it stands (null when its start-up failed).
static HWND WaitForFirstStart(HANDLE claim) {
  while (WaitForSingleObject(claim, FIRST_START_POLL_MS) != WAIT_OBJECT_0) {
  }
  return FindMainWindow();
}

static void WaitForShell() {
  for (;;) {
    HWND desktop = GetDesktopWindow();
    if (IsWindowVisible(desktop) && desktop && IsWindow(desktop)) return;
    Sleep(1000);
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  const WCHAR* word = commandLine ? commandLine : TEXT("");
  // Every instance shares the program's image and so AppState: nothing of it is touched before
  // this start is known to be the first.
  HWND running = FindMainWindow();
  HANDLE claim = HANDLE();
  if (!running) {
    claim = CreateEventW(nullptr, TRUE, FALSE, FIRST_START_EVENT);
    if (claim && GetLastError() == ERROR_ALREADY_EXISTS) {
      running = WaitForFirstStart(claim);
      CloseHandle(claim);
      if (!running) return 1;
    }
  }
  if (running) {
    if (wcscmp(word, TEXT("AppRunAtTime")) == 0)
      DeliverRunAtTime(running);
    else if (word[0] == 0)
      PostMessageW(running, WM_KEL_STARTPARAM, START_TASKBAR, 0);
    else
      HandleStartParam(running, word);
    return 1;
  }

  AppState* app = GetAppState();
  // A restart begins while the ending instance still holds the image: start from zero again.
  memset(static_cast<void*>(app), 0, sizeof(AppState));
  app->firstStart = claim;
  WaitForShell();
  const int started = InitApp(instance);
  if (claim) SetEvent(claim);
  if (!started) {
    if (claim) CloseHandle(claim);
    return 1;
  }
  HandleStartParam(app->mainWnd, word);
  LoadSchedules();
  StartActivityWatch();
  StartTakeover();
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  StartTraySkin();
  app->clockShown = 0;
  app->clockTimerId = SetTimer(app->mainWnd, CLOCK_TIMER_ID, 10000, UpdateTrayClock);
  UpdateTrayClock(app->mainWnd, WM_TIMER, CLOCK_TIMER_ID, GetTickCount());
  RunMainLoop();
  ShutdownApp();
  return 0;
}
