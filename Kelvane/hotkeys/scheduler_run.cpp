// Finding and registering the entry due next, and running the one that fell due.
#include <string.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/str_to_int.h"
#include "hotkeys/hotkey_table.h"
#include "hotkeys/keylock.h"
#include "hotkeys/phone_actions.h"
#include "hotkeys/scheduler.h"

#define DAY_100NS 864000000000ULL

void RegisterNextRun() {
  AppState* app = GetAppState();
  WCHAR path[MAX_PATH];
  GetModuleFileNameW(HMODULE(), path, MAX_PATH);
  DWORD none = 0;
  WriteSetting(TEXT("next_schedules"), REG_DWORD, &none);
  app->nextRun = 0;
  CeRunAppAtTime(path, nullptr);

  SYSTEMTIME now;
  GetLocalTime(&now);
  const int nowMinutes = now.wHour * 60 + now.wMinute;
  int best = -1, bestK = 7, bestT = 0;
  for (int i = 0; i < app->scheduleCount; ++i) {
    const ScheduleRecord* rec = &app->schedules[i];
    const int t = ScheduleTimeValue(rec->time[1]) * 60 + ScheduleTimeValue(rec->time[0]);
    // Today counts only for a time later than the current minute.
    for (int k = 0; k < 7; ++k) {
      if (rec->days[(now.wDayOfWeek + k) % 7] != TEXT('1') || (k == 0 && t <= nowMinutes)) continue;
      if (k < bestK || (k == bestK && t < bestT)) {
        best = i;
        bestK = k;
        bestT = t;
      }
      break;
    }
  }
  if (best < 0) return;
  const int hour = ScheduleTimeValue(app->schedules[best].time[1]);
  const int minute = ScheduleTimeValue(app->schedules[best].time[0]);
  // A time character outside the alphabet reads as -1: no time of day.
  if (hour > 24 || minute >= 60 || hour < 0 || minute < 0) return;

  SYSTEMTIME run = now;
  run.wHour = static_cast<WORD>(hour);
  run.wMinute = static_cast<WORD>(minute);
  run.wSecond = 0;
  FILETIME file;
  if (!SystemTimeToFileTime(&run, &file)) return;
  ULONGLONG ticks = (static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  ticks += static_cast<ULONGLONG>(bestK) * DAY_100NS;
  file.dwLowDateTime = static_cast<DWORD>(ticks);
  file.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  if (!FileTimeToSystemTime(&file, &run)) return;

  DWORD number = static_cast<DWORD>(best + 1);
  WriteSetting(TEXT("next_schedules"), REG_DWORD, &number);
  app->nextRun = best + 1;
  CeRunAppAtTime(path, &run);
}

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
  StringCchPrintfW(message, ARRAYSIZE(message), TEXT("%s - %s\n%s"), GetLangText(56), time, text);
  AlarmPopup(file, GetLangText(75), message, 5, rec->blink, rec->vibrate, 0);
}

DWORD WINAPI RunDueSchedule(LPVOID) {
  AppState* app = GetAppState();
  const int n = DueEntry();
  if (!n) {
    RegisterNextRun();
    return 0;
  }
  if (n > app->scheduleCount) return 0;
  // A copy: the panel may change the table meanwhile.
  ScheduleRecord rec = app->schedules[n - 1];

  // An open taskbar or menu of the program closes first.
  HWND front = GetForegroundWindow();
  if (front == app->mainWnd || GetParent(front) == app->mainWnd) {
    PostMessageW(front, WM_KEYUP, 0, 0);
    PostMessageW(app->mainWnd, WM_KEYUP, 0, 0);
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
  if (wasLocked) PostMessageW(app->mainWnd, WM_HOTKEY, KEYLOCK_KEY, KEYLOCK_HOTKEY_LPARAM);
  RegisterNextRun();
  return 0;
}
