// The Scheduler page's controls: their ids, their rows, and which of them the entry's type shows.
#pragma once

#include <windows.h>

#define IDC_SCHED_BROWSE 1001
#define IDC_SCHED_TIME_LABEL 1006
#define IDC_SCHED_DAYS_LABEL 1007
#define IDC_SCHED_TYPE_LABEL 1008
#define IDC_SCHED_FILE_LABEL 1009
#define IDC_SCHED_HOUR 1010
#define IDC_SCHED_MINUTE 1011
#define IDC_SCHED_DAYS 1012
#define IDC_SCHED_TYPE 1013
#define IDC_SCHED_PROFILE 1014
#define IDC_SCHED_EXTRA_LABEL 1015
#define IDC_SCHED_VIBRATE 1026
#define IDC_SCHED_BLINK 1018
#define IDC_SCHED_FILE 1027
#define IDC_SCHED_MESSAGE 1028
#define IDC_SCHED_PROFILE_SPIN 5006

// Places every control on its row, sets the fixed texts and makes the lists spinners.
void LayOutScheduleControls(HWND dialog);
// The check boxes' state into the working copy, so that a change of type keeps it.
void KeepScheduleChecks(HWND dialog);
