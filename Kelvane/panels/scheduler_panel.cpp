// The Scheduler page: one schedule entry, an existing one or a new one, edited on a working copy
// that goes back into the table only on "OK". The caller saves the table afterwards, which also
// registers the next timed start.
#include <string.h>

#include <commctrl.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/paths.h"
#include "panels/panel_frame.h"
#include "panels/scheduler_controls.h"
#include "panels/settings_pages.h"

#define IDD_SCHEDULER 126
#define DEFAULT_ALARM_SOUND TEXT("\\Windows\\Default.wav")

static const WCHAR typeLetters[] = TEXT("ARFBS");

WCHAR ScheduleTypeLetter(int t) { return t >= 0 && t < 5 ? typeLetters[t] : 0; }

int ScheduleTypeIndex(WCHAR letter) {
  // The search stops before the string's terminator, so a zero letter gives -1 rather than 5.
  for (int t = 0; t < 5; ++t)
    if (typeLetters[t] == letter) return t;
  return -1;
}

void NewScheduleRecord(ScheduleRecord* r) {
  memset(r, 0, sizeof(*r));
  r->time[0] = ScheduleTimeChar(0);
  r->time[1] = ScheduleTimeChar(8);
  StringCchCopyW(r->days, ARRAYSIZE(r->days), TEXT("1111111"));
  r->action = TEXT('A');
  r->vibrate = 1;
  r->blink = 1;
  StringCchPrintfW(r->parameter, SCHEDULE_PARAM_MAX + 1, DEFAULT_ALARM_SOUND TEXT("\x05%s"),
                   GetLangText(TXT_MY_SCHEDULES));
}

// For "a.wav", separator, "Wake", separator, "up" the record keeps "a.wav" and message becomes
// "Wakeup". Without a separator the parameter stays whole, which leaves an F entry's number for
// FillProfileList. The buffer needs room for at least the terminator.
void SplitScheduleParameter(ScheduleRecord* r, WCHAR* message, int messageCch) {
  message[0] = 0;
  WCHAR* separator = wcschr(r->parameter, SCHEDULE_SEPARATOR);
  if (!separator) return;
  *separator = 0;
  int n = 0;
  for (const WCHAR* c = separator + 1; *c && n < messageCch - 1; ++c)
    if (*c != SCHEDULE_SEPARATOR) message[n++] = *c;
  message[n] = 0;
}

static void FillNumberList(HWND dialog, int id, int count, WCHAR timeChar) {
  HWND list = GetDlgItem(dialog, id);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < count; ++i) {
    WCHAR text[8];
    StringCchPrintfW(text, ARRAYSIZE(text), TEXT("%02i"), i);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  const int value = ScheduleTimeValue(timeChar);
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(value >= 0 && value < count ? value : -1), 0);
}

static void InitSchedulerPage(HWND dialog) {
  ScheduleRecord* copy = GetAppState()->scheduleCopy;
  InitPanelDialog(dialog, TXT_MY_SCHEDULES, PANEL_OK_CANCEL_BAR, TXT_OK, TXT_CANCEL);
  WCHAR message[MAX_PATH + 1];
  SplitScheduleParameter(copy, message, MAX_PATH + 1);
  LayOutScheduleControls(dialog);
  SendDlgItemMessageW(dialog, IDC_SCHED_MESSAGE, EM_LIMITTEXT, MAX_PATH, 0);
  SetDlgItemTextW(dialog, IDC_SCHED_MESSAGE, message);

  FillNumberList(dialog, IDC_SCHED_HOUR, 24, copy->time[1]);
  FillNumberList(dialog, IDC_SCHED_MINUTE, 60, copy->time[0]);
  HWND days = GetDlgItem(dialog, IDC_SCHED_DAYS);
  SendMessageW(days, LB_RESETCONTENT, 0, 0);
  for (int d = 0; d < 7; ++d) {
    SendMessageW(days, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetLangText(TXT_SUNDAY + d)));
    SendMessageW(days, LB_SETSEL, copy->days[d] == TEXT('1'), d);
  }
  SendMessageW(days, LB_SETCARETINDEX, 0, 0);  // the spinner starts on Sunday
  static const int types[] = {TXT_ALARM, TXT_RUN_PROGRAM, TXT_CHANGE_PROFILE, TXT_REBOOT, TXT_SHUTDOWN};
  FillPanelList(dialog, IDC_SCHED_TYPE, types, 5, ScheduleTypeIndex(copy->action));
  FillProfileList(dialog);
  UpdateScheduleControls(dialog);
  SetFocus(GetDlgItem(dialog, IDC_SCHED_TYPE));
}

static void BrowseScheduleFile(HWND dialog) {
  ScheduleRecord* copy = GetAppState()->scheduleCopy;
  WCHAR folder[MAX_PATH] = {}, chosen[MAX_PATH] = {};
  if (copy->parameter[0]) FolderOfPath(copy->parameter, folder, MAX_PATH);
  const int run = SendDlgItemMessageW(dialog, IDC_SCHED_TYPE, LB_GETCURSEL, 0, 0) == 1;
  if (!BrowseForFile(dialog, folder, run ? TEXT("") : TEXT("|mp3|wav|wma|mid|"), chosen, ARRAYSIZE(chosen)) || !chosen[0]) return;
  lstrcpynW(copy->parameter, chosen, SCHEDULE_PARAM_MAX + 1);
  UpdateScheduleControls(dialog);
}

// "OK": the copy takes what the controls show.
static void StoreSchedulerPage(HWND dialog) {
  ScheduleRecord* copy = GetAppState()->scheduleCopy;
  const LRESULT type = SendDlgItemMessageW(dialog, IDC_SCHED_TYPE, LB_GETCURSEL, 0, 0);
  if (type >= 0) copy->action = ScheduleTypeLetter(static_cast<int>(type));  // no selection keeps the letter
  copy->vibrate = IsDlgButtonChecked(dialog, IDC_SCHED_VIBRATE) == BST_CHECKED;
  copy->blink = IsDlgButtonChecked(dialog, IDC_SCHED_BLINK) == BST_CHECKED;
  // A list without a selection keeps the stored character.
  const LRESULT hour = SendDlgItemMessageW(dialog, IDC_SCHED_HOUR, LB_GETCURSEL, 0, 0);
  const LRESULT minute = SendDlgItemMessageW(dialog, IDC_SCHED_MINUTE, LB_GETCURSEL, 0, 0);
  if (hour >= 0) copy->time[1] = ScheduleTimeChar(static_cast<int>(hour));
  if (minute >= 0) copy->time[0] = ScheduleTimeChar(static_cast<int>(minute));
  copy->time[2] = 0;
  for (int d = 0; d < 7; ++d)
    copy->days[d] = SendDlgItemMessageW(dialog, IDC_SCHED_DAYS, LB_GETSEL, static_cast<WPARAM>(d), 0) > 0 ? TEXT('1') : TEXT('0');
  copy->days[7] = 0;
  if (copy->action == TEXT('F')) {
    const LRESULT profile = SendDlgItemMessageW(dialog, IDC_SCHED_PROFILE, LB_GETCURSEL, 0, 0);
    StringCchPrintfW(copy->parameter, ARRAYSIZE(copy->parameter), TEXT("%i"), static_cast<int>(profile) + 1);
  } else if (copy->action == TEXT('A') || copy->action == TEXT('R')) {
    WCHAR file[SCHEDULE_PARAM_MAX + 1], message[MAX_PATH + 1] = {};
    lstrcpynW(file, copy->parameter, SCHEDULE_PARAM_MAX + 1);
    GetDlgItemTextW(dialog, IDC_SCHED_MESSAGE, message, MAX_PATH + 1);
    StringCchPrintfW(copy->parameter, SCHEDULE_PARAM_MAX + 1, TEXT("%s\x05%s"), file, message);
  } else {
    copy->parameter[0] = 0;
  }
}

static INT_PTR CALLBACK SchedulerPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  if (message == PANEL_DEACTIVATED) {
    // The browse dialog and the lists' own windows belong to the page.
    HWND front = GetForegroundWindow();
    // For a popup GetParent returns the owner, so this also catches windows the page owns.
    // Returning here keeps the message from HandlePanelCommon.
    if (front == dialog || GetParent(front) == dialog) return FALSE;
  }
  if (HandlePanelCommon(dialog, message, wParam, lParam, PANEL_BACK_TO_EDIT, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      InitSchedulerPage(dialog);
      // FALSE tells the dialog manager to leave the focus where InitSchedulerPage put it.
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_SCHED_TYPE:
          KeepScheduleChecks(dialog);
          UpdateScheduleControls(dialog);
          return TRUE;
        case IDC_SCHED_BROWSE:
          if (HIWORD(wParam) == BN_CLICKED) BrowseScheduleFile(dialog);
          return TRUE;
        case IDOK:  // Action on the file edit browses too
          if (GetFocus() == GetDlgItem(dialog, IDC_SCHED_FILE)) BrowseScheduleFile(dialog);
          return TRUE;
        case PANEL_OK:
          StoreSchedulerPage(dialog);
          EndDialog(dialog, 1);
          return TRUE;
        case PANEL_CANCEL:
        case IDCANCEL:  // Back outside the edits
          EndDialog(dialog, 0);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

int OpenSchedulerPanel(int entry) {
  AppState* app = GetAppState();
  // An entry the table does not hold opens as a new one.
  const int isNew = entry < 0 || entry >= app->scheduleCount;
  ScheduleRecord copy;
  if (isNew) NewScheduleRecord(&copy);
  else copy = app->schedules[entry];
  app->scheduleCopy = &copy;
  PanelPage page = {TEXT("KEL_SCHEDULER.CLASS"), GetLangText(TXT_MY_SCHEDULES), IDD_SCHEDULER, SchedulerPageProc, 0, 0};
  const INT_PTR saved = RunPanelPage(&page);
  app->scheduleCopy = nullptr;
  if (saved != 1) return 0;
  if (isNew) return AddSchedule(&copy);
  if (entry >= app->scheduleCount) return 0;
  app->schedules[entry] = copy;
  return 1;
}
