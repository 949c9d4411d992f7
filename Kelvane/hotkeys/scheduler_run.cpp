// Running the entry that fell due, then registering the next.
#include <string.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/constants.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/str_to_int.h"
#include "hotkeys/hotkey_table.h"
#include "hotkeys/keylock.h"
#include "hotkeys/phone_actions.h"
#include "hotkeys/scheduler.h"

// What the shutdown waits for the runs under way: less than the setup hooks give the program.
#define SCHEDULED_RUN_END_MS 3000

// The entry that fell due: the one a timed start of the program found (once), else the one
// registered, else the stored number.
static int DueEntry() {
  AppState* app = GetAppState();
  int n = app->coldRun;
  app->coldRun = 0;
  if (!n) n = app->nextRun;
  if (!n) {
    DWORD stored = 0;
    ReadSetting(TEXT("next_schedules"), REG_DWORD, &stored, 0);
    n = static_cast<int>(stored);
  }
  return n;
}

static void RunAlarm(const ScheduleRecord* rec, const WCHAR* file, const WCHAR* text) {
  WCHAR time[32] = {};
  GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, time, 32);
  WCHAR message[SCHEDULE_PARAM_MAX + LANG_TEXT_MAX + 40];
  StringCchPrintfW(message, ARRAYSIZE(message), TEXT("%s - %s\n%s"), GetLangText(TXT_MY_SCHEDULES), time, text);
  AlarmPopup(file, GetLangText(TXT_ALARM), message, 5, rec->blink, rec->vibrate, 0);
}

DWORD WINAPI RunDueSchedule(LPVOID) {
  AppState* app = GetAppState();
  const int n = DueEntry();
  if (!n) {
    RegisterNextRun(0);
    return 0;
  }
  if (n > app->scheduleCount) return 0;
  // A copy: the panel may change the table meanwhile.
  ScheduleRecord rec = app->schedules[n - 1];

  // An open taskbar or menu of the program closes first (on the main window, or on the
  // deskbar's when the deskbar opened it).
  HWND front = GetForegroundWindow(), bar = app->launcherWnd;
  if (bar && (front == bar || GetParent(front) == bar)) {
    PostMessageW(front, WM_KEYUP, 0, 0);
    PostMessageW(bar, WM_KEYUP, 0, 0);
  }
  const int wasLocked = IsKeypadLocked();
  UnlockForEvent();
  SetForegroundWindow(GetDesktopWindow());
  Sleep(1000);

  // The parameter's two parts around the first separator; later separators are dropped.
  WCHAR first[SCHEDULE_PARAM_MAX + 1], second[SCHEDULE_PARAM_MAX + 1];
  int i = 0, j = 0;
  for (; rec.parameter[i] && rec.parameter[i] != SCHEDULE_SEPARATOR; ++i) first[i] = rec.parameter[i];
  first[i] = 0;
  if (rec.parameter[i]) {
    for (++i; rec.parameter[i]; ++i)
      if (rec.parameter[i] != SCHEDULE_SEPARATOR) second[j++] = rec.parameter[i];
  }
  second[j] = 0;

  switch (rec.action) {
    case TEXT('A'): RunAlarm(&rec, first, second); break;
    case TEXT('R'): ShellRun(first, second[0] ? second : nullptr); break;
    case TEXT('F'): SwitchProfile(static_cast<BYTE>(StrToInt(rec.parameter) & 255)); break;
    case TEXT('B'): RebootPhone(); break;
    case TEXT('S'): PowerOffPhone(); break;
  }
  if (wasLocked) PostMessageW(app->mainWnd, WM_HOTKEY, KEYLOCK_HOTKEY_ID, HOTKEY_PRESS(VK_TKEYLOCK));
  RegisterNextRun(n);
  return 0;
}

// Lets go of the threads of the runs that ended.
static void DropEndedRuns() {
  AppState* app = GetAppState();
  int kept = 0;
  for (int i = 0; i < app->runThreadCount; ++i) {
    if (WaitForSingleObject(app->runThreads[i], 0) == WAIT_OBJECT_0) CloseHandle(app->runThreads[i]);
    else app->runThreads[kept++] = app->runThreads[i];
  }
  app->runThreadCount = kept;
}

void StartScheduledRun() {
  AppState* app = GetAppState();
  DropEndedRuns();
  HANDLE thread = CreateThread(nullptr, 0, RunDueSchedule, nullptr, 0, nullptr);
  if (!thread) return;
  if (app->runThreadCount < SCHEDULED_RUNS_MAX) app->runThreads[app->runThreadCount++] = thread;
  else CloseHandle(thread);
}

void WaitForScheduledRuns() {
  AppState* app = GetAppState();
  if (app->runThreadCount) WaitForMultipleObjects(app->runThreadCount, app->runThreads, TRUE, SCHEDULED_RUN_END_MS);
  for (int i = 0; i < app->runThreadCount; ++i) CloseHandle(app->runThreads[i]);
  app->runThreadCount = 0;
}
