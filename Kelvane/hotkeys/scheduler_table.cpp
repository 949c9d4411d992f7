// The schedule table and its stored form: "schedules" holds one line per record, 2 time
// characters, 7 day flags, the action letter, the vibrate and blink flags, the parameter and a
// line feed; and the one timed start registered for the entry due next.
#include <string.h>
#include <strsafe.h>

#include "core/app_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "hotkeys/scheduler.h"

#define DAY_100NS 864000000000ULL

static const WCHAR kTimeAlphabet[] = TEXT("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

WCHAR ScheduleTimeChar(int value) {
  if (value < 0) value = 0;
  if (value > 61) value = 61;
  return kTimeAlphabet[value];
}

int ScheduleTimeValue(WCHAR c) {
  for (int i = 0; i < 60; ++i)
    if (kTimeAlphabet[i] == c) return i;
  return -1;
}

// A table of count zeroed records in place of the old one; 0 when memory is short.
static int AllocateSchedules(int count) {
  AppState* app = GetAppState();
  FreeSchedules();
  if (count <= 0) return 1;
  HLOCAL mem = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, static_cast<UINT>(count) * sizeof(ScheduleRecord));
  if (!mem) return 0;
  app->scheduleMem = mem;
  app->schedules = static_cast<ScheduleRecord*>(LocalLock(mem));
  app->scheduleCount = count;
  return 1;
}

void ReadScheduleText(const WCHAR* text) {
  int length = static_cast<int>(wcslen(text)), count = 0;
  for (int i = 0; i < length; ++i)
    if (text[i] == TEXT('\n')) ++count;
  if (!AllocateSchedules(count)) return;
  ScheduleRecord* records = GetAppState()->schedules;
  int p = 0;
  for (int r = 0; r < count; ++r) {
    if (length - p < 13) continue;  // too short: the record stays empty
    ScheduleRecord* rec = &records[r];
    const WCHAR* line = text + p;
    rec->time[0] = line[0];
    rec->time[1] = line[1];
    for (int d = 0; d < 7; ++d) rec->days[d] = line[2 + d];
    rec->action = line[9];
    rec->vibrate = line[10] == TEXT('1');
    rec->blink = line[11] == TEXT('1');
    int end = 12;
    while (p + end < length && line[end] != TEXT('\n')) ++end;
    // A text without its last line feed loses its last character, as if it were one.
    int stop = p + end < length ? end : end - 1;
    int kept = stop - 12 > SCHEDULE_PARAM_MAX ? SCHEDULE_PARAM_MAX : stop - 12;
    if (kept > 0) memcpy(rec->parameter, line + 12, static_cast<size_t>(kept) * sizeof(WCHAR));
    rec->parameter[kept > 0 ? kept : 0] = 0;
    p += end + 1;
    if (p > length) p = length;
  }
}

// An entry read from a line too short to hold one, or whose fixed fields took a line feed, has
// no line of its own to be stored as.
static int Storable(const ScheduleRecord* rec) {
  WCHAR fixed[10] = {rec->time[0], rec->time[1], rec->action};
  for (int d = 0; d < 7; ++d) fixed[3 + d] = rec->days[d];
  for (int i = 0; i < 10; ++i)
    if (fixed[i] == 0 || fixed[i] == TEXT('\n')) return 0;
  return 1;
}

void FormatScheduleText(WCHAR* text, int textCch) {
  const AppState* app = GetAppState();
  int used = 0;
  text[0] = 0;
  for (int i = 0; i < app->scheduleCount; ++i) {
    const ScheduleRecord* rec = &app->schedules[i];
    if (!Storable(rec)) continue;
    WCHAR line[SCHEDULE_PARAM_MAX + 16];
    StringCchPrintfW(line, ARRAYSIZE(line), TEXT("%s%s%c%c%c%s\n"), rec->time, rec->days, rec->action,
                     rec->vibrate ? TEXT('1') : TEXT('0'), rec->blink ? TEXT('1') : TEXT('0'), rec->parameter);
    int n = static_cast<int>(wcslen(line));
    // Only whole lines, so that what is stored can always be read back.
    if (used + n > textCch - 1) break;
    memcpy(text + used, line, static_cast<size_t>(n + 1) * sizeof(WCHAR));
    used += n;
  }
}

// The minute of the day an entry is due (meaningless for a time outside the alphabet).
static int EntryMinute(const ScheduleRecord* rec) {
  return ScheduleTimeValue(rec->time[1]) * 60 + ScheduleTimeValue(rec->time[0]);
}

// Whether the entry of minute t, at index i, comes today after the reference minute: later than
// it, or, after the entry served (1-based, 0 for none) at that minute, later in the table.
static int LaterToday(int t, int i, int reference, int served) {
  return t > reference || (served && t == reference && i > served - 1);
}

void RegisterNextRun(int served) {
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
  // After a run, the minute it was due: what came due during the run and the entries of that
  // same minute after it still come today (a run that went past midnight counts from now).
  int reference = nowMinutes;
  if (served < 1 || served > app->scheduleCount) served = 0;
  if (served) {
    const int due = EntryMinute(&app->schedules[served - 1]);
    if (due >= 0 && due <= nowMinutes) reference = due;
    else served = 0;
  }
  int best = -1, bestK = 7, bestT = 0;
  for (int i = 0; i < app->scheduleCount; ++i) {
    const ScheduleRecord* rec = &app->schedules[i];
    const int t = EntryMinute(rec);
    for (int k = 0; k < 7; ++k) {
      if (rec->days[(now.wDayOfWeek + k) % 7] != TEXT('1') || (k == 0 && !LaterToday(t, i, reference, served)))
        continue;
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

void LoadSchedules() {
  AppState* app = GetAppState();
  // Started by the timed start (its message is waiting): the entry that fell due is the one
  // registered before the program ended, which the registration below replaces.
  MSG due;
  if (app->mainWnd && PeekMessageW(&due, app->mainWnd, WM_KEL_RUNATTIME, WM_KEL_RUNATTIME, PM_NOREMOVE)) {
    DWORD n = 0;
    ReadSetting(TEXT("next_schedules"), REG_DWORD, &n, 0);
    app->coldRun = static_cast<int>(n);
  }
  HLOCAL mem = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, (SCHEDULE_TEXT_MAX + 1) * sizeof(WCHAR));
  if (mem) {
    WCHAR* text = static_cast<WCHAR*>(LocalLock(mem));
    ReadSetting(TEXT("schedules"), REG_SZ, text, SCHEDULE_TEXT_MAX);
    ReadScheduleText(text);
    LocalFree(mem);
  }
  RegisterNextRun(0);
}

void SaveSchedules() {
  HLOCAL mem = LocalAlloc(LMEM_FIXED, (SCHEDULE_TEXT_MAX + 1) * sizeof(WCHAR));
  if (mem) {
    WCHAR* text = static_cast<WCHAR*>(LocalLock(mem));
    FormatScheduleText(text, SCHEDULE_TEXT_MAX + 1);
    WriteSetting(TEXT("schedules"), REG_SZ, text);
    LocalFree(mem);
  }
  RegisterNextRun(0);
}

int AddSchedule(const ScheduleRecord* record) {
  AppState* app = GetAppState();
  HLOCAL mem = LocalAlloc(LMEM_FIXED, static_cast<UINT>(app->scheduleCount + 1) * sizeof(ScheduleRecord));
  if (!mem) return 0;
  ScheduleRecord* records = static_cast<ScheduleRecord*>(LocalLock(mem));
  if (app->scheduleCount) memcpy(records, app->schedules, static_cast<size_t>(app->scheduleCount) * sizeof(ScheduleRecord));
  records[app->scheduleCount] = *record;
  ScheduleRecord* added = &records[app->scheduleCount];
  added->time[2] = 0;
  added->days[7] = 0;
  added->parameter[SCHEDULE_PARAM_MAX] = 0;
  if (app->scheduleMem) LocalFree(app->scheduleMem);
  app->scheduleMem = mem;
  app->schedules = records;
  ++app->scheduleCount;
  return 1;
}

void RemoveSchedule(int index) {
  AppState* app = GetAppState();
  if (index < 0 || index >= app->scheduleCount) return;
  memmove(&app->schedules[index], &app->schedules[index + 1],
          static_cast<size_t>(app->scheduleCount - index - 1) * sizeof(ScheduleRecord));
  --app->scheduleCount;
}

void FreeSchedules() {
  AppState* app = GetAppState();
  if (app->scheduleMem) LocalFree(app->scheduleMem);
  app->scheduleMem = HLOCAL();
  app->schedules = nullptr;
  app->scheduleCount = 0;
}
