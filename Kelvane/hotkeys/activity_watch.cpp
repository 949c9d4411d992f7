// The idle watch: a thread at idle priority that follows the platform's user-activity event and,
// once the phone has been left alone for the idle time of "autokeylock", asks the main window
// for the keypad lock (again every five seconds until the lock begins and stops the thread).
#include "core/app_state.h"
#include "core/constants.h"
#include "hotkeys/keylock.h"

DWORD WINAPI ActivityWatch(LPVOID) {
  AppState* app = GetAppState();
  DWORD idleStart = GetTickCount();
  while (app->activityThreadId) {
    // Without the event every wait times out (a null handle would not wait at all).
    if (!app->activityEvent) {
      Sleep(5000);
    } else if (WaitForSingleObject(app->activityEvent, 5000) == WAIT_OBJECT_0) {
      idleStart = GetTickCount();
      continue;
    }
    DWORD now = GetTickCount();
    if (app->lockIdleSeconds == 0 || app->locked) continue;
    if (now - idleStart < app->lockIdleSeconds * 1000u) continue;  // not idle long enough
    if (app->lockHomeOnly && GetForegroundWindow() != GetDesktopWindow()) {
      idleStart = now;
      continue;
    }
    if (app->lockNotOnPower) {
      SYSTEM_POWER_STATUS_EX2 power = {};
      GetSystemPowerStatusEx2(&power, sizeof(power), TRUE);
      if (power.ACLineStatus == 1) {
        idleStart = now;
        continue;
      }
    }
    PostMessageW(app->mainWnd, WM_HOTKEY, KEYLOCK_HOTKEY_ID, HOTKEY_PRESS(VK_TKEYLOCK));
  }
  return 0;
}

void StartActivityWatch() {
  AppState* app = GetAppState();
  if (app->activityThreadId) return;
  app->activityEvent = OpenEventW(0x1F0003, FALSE, TEXT("PowerManager/UserActivity_Active"));
  DWORD id = 0;
  // The thread looks at its id field as the running flag: set it before the thread can run.
  app->activityThreadId = 1;
  app->activityThread = CreateThread(nullptr, 0, ActivityWatch, nullptr, CREATE_SUSPENDED, &id);
  if (!app->activityThread) {
    app->activityThreadId = 0;
    if (app->activityEvent) CloseHandle(app->activityEvent);
    app->activityEvent = HANDLE();
    return;
  }
  app->activityThreadId = id;
  SetThreadPriority(app->activityThread, THREAD_PRIORITY_IDLE);
  ResumeThread(app->activityThread);
}

void StopActivityWatch() {
  AppState* app = GetAppState();
  if (!app->activityThreadId) return;
  TerminateThread(app->activityThread, 0);
  CloseHandle(app->activityThread);
  app->activityThread = HANDLE();
  if (app->activityEvent) CloseHandle(app->activityEvent);
  app->activityEvent = HANDLE();
  app->activityThreadId = 0;
}
