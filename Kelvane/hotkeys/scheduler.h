// The scheduler: entries that at a time of day on chosen weekdays sound an alarm, run a program,
// change the sound profile, reboot or switch off. Exactly one timed start is kept registered
// with the platform, for the next due entry; the platform starts the program with the word
// "AppRunAtTime" then, and the entry runs on a thread of its own.
#pragma once

#include <windows.h>

#define SCHEDULE_PARAM_MAX 519       // parameter characters kept
#define SCHEDULE_TEXT_MAX 8320       // characters of "schedules" read, and stored
#define SCHEDULE_SEPARATOR TEXT('\x05')   // between the file and its message or parameters

// One entry.
struct ScheduleRecord {
  WCHAR time[3];         // minute, hour (time alphabet), zero
  WCHAR days[8];         // "1" active for Sunday .. Saturday, zero
  WCHAR action;          // 'A' alarm, 'R' run, 'F' profile, 'B' reboot, 'S' shutdown
  int vibrate;           // the alarm vibrates
  int blink;             // the alarm blinks the display
  WCHAR parameter[SCHEDULE_PARAM_MAX + 1];
};

// The time alphabet: value v as its character (above 61 the last one), and back (-1 for a
// character outside the first 60).
WCHAR ScheduleTimeChar(int value);
int ScheduleTimeValue(WCHAR c);

// Replaces the table by the records of a stored text (one line per record).
void ReadScheduleText(const WCHAR* text);
// The stored text of the table: whole lines only, at most textCch - 1 characters.
void FormatScheduleText(WCHAR* text, int textCch);

void LoadSchedules();        // reads "schedules", then RegisterNextRun
void SaveSchedules();        // writes "schedules", then RegisterNextRun
int AddSchedule(const ScheduleRecord* record);  // 0 when memory is short
void RemoveSchedule(int index);
void FreeSchedules();
// Registers the timed start for the entry due next (or none). served is the entry (1-based) just
// run, 0 for none: after a run the next one is looked for past it, so that entries of the same
// minute come one after the other.
void RegisterNextRun(int served);
// The thread of a timed start: runs the entry that fell due, then registers the next.
DWORD WINAPI RunDueSchedule(LPVOID parameter);
// Starts that thread, so that the second instance delivering the timed start is never held up.
void StartScheduledRun();
// The shutdown gives the runs under way a moment to end: they end as the program does (an alarm
// as if answered) and leave the phone as they found it.
void WaitForScheduledRuns();
// The alarm: plays file through the phone's sound player and turns the player's window into
// the alarm window (title, message, "OK") for at most a minute; volume 1..5 for its duration.
void AlarmPopup(const WCHAR* file, const WCHAR* title, const WCHAR* message, int volume, int blink, int vibrate,
                int unlockFirst);
