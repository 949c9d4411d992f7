// Starting and stopping the takeover mode: the phone's Start-key command, or the deskbar's thread.
#include "core/takeover.h"

#include <strsafe.h>

#include "core/app_state.h"
#include "core/deskbar_keys.h"
#include "core/settings.h"

// Switches the takeover on and off, by running the deskbar in a thread of its own or by writing
// the phone's Start-key command to the registry. StartTakeover notes in activeTakeover what it
// really started, and StopTakeover undoes exactly that, even if the takeoverMode setting has
// changed since. Both share the deskbar's thread handle, thread id and window through the
// application state. The key functions pair up through deskbarKeysOn, so a repeated call changes
// nothing.
#define DESKBAR_STOP_WAIT_MS 5000

static void WriteStartCommand(const WCHAR* command) {
  WriteRegValue(HKEY_LOCAL_MACHINE, START_KEY_PATH, START_KEY_VALUE, REG_SZ, command);
}

void StartTakeover() {
  AppState* app = GetAppState();
  app->activeTakeover = TAKEOVER_NONE;
  if (app->takeoverMode == TAKEOVER_DESKBAR) {
    app->deskbarThreadId = 1;
    DWORD id = 0;
    app->deskbarThread = CreateThread(nullptr, 0, DeskbarThread, nullptr, 0, &id);
    if (!app->deskbarThread) {
      app->deskbarThreadId = 0;
      return;
    }
    // The thread may have ended already (and cleared the id) by the time it is known.
    if (app->deskbarThreadId) app->deskbarThreadId = id;
    app->activeTakeover = TAKEOVER_DESKBAR;
  } else if (app->takeoverMode == TAKEOVER_STARTMENU || app->takeoverMode == TAKEOVER_TASKBAR) {
    app->activeTakeover = app->takeoverMode;
    WCHAR path[MAX_PATH], command[MAX_PATH + 16];
    GetModuleFileNameW(HMODULE(), path, MAX_PATH);
    StringCchPrintfW(command, ARRAYSIZE(command),
                     app->takeoverMode == TAKEOVER_STARTMENU ? TEXT("\"%s\" StartMenu") : TEXT("\"%s\" Taskbar"), path);
    WriteStartCommand(command);
    app->deskbarThreadId = 0;
    if (HWND start = FindWindowW(TEXT("MSStart"), TEXT("Start"))) ShowWindow(start, SW_HIDE);
  }
}

void StopTakeover(int wait) {
  AppState* app = GetAppState();
  WCHAR command[MAX_PATH + 1] = {};
  ReadRegValue(HKEY_LOCAL_MACHINE, START_KEY_PATH, START_KEY_VALUE, REG_SZ, command, MAX_PATH);
  if (_wcsicmp(command, PHONE_START_COMMAND) != 0) WriteStartCommand(PHONE_START_COMMAND);
  if (app->activeTakeover == TAKEOVER_STARTMENU || app->activeTakeover == TAKEOVER_TASKBAR) {
    if (HWND start = FindWindowW(TEXT("MSStart"), TEXT("Start")))
      SetWindowPos(start, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    app->deskbarThreadId = 0;
  } else if (app->activeTakeover == TAKEOVER_DESKBAR && app->deskbarThread) {
    if (app->deskbarThreadId) PostThreadMessageW(app->deskbarThreadId, WM_TIMER, DESKBAR_TIMER_ID, DESKBAR_TIMER_ID);
    app->deskbarThreadId = 0;
    if (wait && WaitForSingleObject(app->deskbarThread, DESKBAR_STOP_WAIT_MS) != WAIT_OBJECT_0) {
      // It did not end: it is stopped, and what it held is cleaned up here.
      TerminateThread(app->deskbarThread, 9);
      UnregisterDeskbarKeys();
      // Only its own thread may destroy the window; it goes out of sight at least.
      if (app->deskbarWnd) {
        ShowWindow(app->deskbarWnd, SW_HIDE);
        DestroyWindow(app->deskbarWnd);
      }
      app->deskbarWnd = HWND();
      FreeDeskbarBuffer();
    }
    CloseHandle(app->deskbarThread);
    app->deskbarThread = HANDLE();
    PlaceHomeMenuBar(1);
  }
  app->activeTakeover = TAKEOVER_NONE;
}
