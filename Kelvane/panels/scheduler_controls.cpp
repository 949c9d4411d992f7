// The Scheduler page's rows, its profile list and the controls that follow the entry's type.
#include <commctrl.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/str_to_int.h"
#include "panels/panel_frame.h"
#include "panels/scheduler_controls.h"
#include "panels/settings_pages.h"

#define PROFILES_KEY TEXT("ControlPanel\\Profiles")
#define PROFILE_NAME_MAX 50

static void Place(HWND dialog, int id, int x, int y, int w, int h) {
  SetWindowPos(GetDlgItem(dialog, id), HWND(), x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

static void Label(HWND dialog, int id, int top, int w, int textId) {
  const int H = PanelRowHeight();
  Place(dialog, id, 2, top + H / 5, w, H - H / 5);
  SendDlgItemMessageW(dialog, id, WM_SETFONT, (WPARAM)GetPanelFont(0), TRUE);
  if (textId) SetDlgItemTextW(dialog, id, GetLangText(textId));
}

void LayOutScheduleControls(HWND dialog) {
  const int H = PanelRowHeight();
  RECT client;
  GetClientRect(dialog, &client);
  const int w = client.right - 4;
  Label(dialog, IDC_SCHED_TYPE_LABEL, 0, w, TXT_TYPE);
  Place(dialog, IDC_SCHED_TYPE, 2, H, w, H);
  Label(dialog, IDC_SCHED_FILE_LABEL, 2 * H, w, TXT_FILE);
  Place(dialog, IDC_SCHED_FILE, 2, 3 * H, w - 2 * H, H);
  Place(dialog, IDC_SCHED_BROWSE, 2 + w - 2 * H, 3 * H, 2 * H, H);
  Label(dialog, IDC_SCHED_EXTRA_LABEL, 4 * H + 2, w, 0);
  Place(dialog, IDC_SCHED_MESSAGE, 2, 5 * H + 2, w, H);
  Place(dialog, IDC_SCHED_PROFILE, 2, 5 * H + 2, w, H);
  Label(dialog, IDC_SCHED_TIME_LABEL, 6 * H + 2, w, TXT_HOUR_AND_MINUTE);
  Place(dialog, IDC_SCHED_HOUR, 2, 7 * H + 2, w / 2 - 1, H);
  Place(dialog, IDC_SCHED_MINUTE, 2 + w / 2 + 1, 7 * H + 2, w / 2 - 1, H);
  Label(dialog, IDC_SCHED_DAYS_LABEL, 8 * H + 2, w, TXT_RECURRENCE);
  Place(dialog, IDC_SCHED_DAYS, 2, 9 * H + 2, w, H);
  Place(dialog, IDC_SCHED_VIBRATE, 2, 10 * H + 2, w, H);
  Place(dialog, IDC_SCHED_BLINK, 2, 11 * H + 2, w, H);
  SetDlgItemTextW(dialog, IDC_SCHED_VIBRATE, GetLangText(TXT_VIBRATE));
  SetDlgItemTextW(dialog, IDC_SCHED_BLINK, GetLangText(TXT_BLINK_LIGHT));
  const int spinners[][2] = {{IDC_SCHED_HOUR, 5001}, {IDC_SCHED_MINUTE, 5002}, {IDC_SCHED_DAYS, 5003},
                             {IDC_SCHED_TYPE, 5004}, {IDC_SCHED_PROFILE, IDC_SCHED_PROFILE_SPIN}};
  for (const auto& s : spinners) AttachPanelSpinner(dialog, s[0], s[1]);
}

void FillProfileList(HWND dialog) {
  ScheduleRecord* copy = GetAppState()->scheduleCopy;
  HWND list = GetDlgItem(dialog, IDC_SCHED_PROFILE);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, PROFILES_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  DWORD subkeys = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr);
  for (DWORD i = 0; i < subkeys; ++i) {
    WCHAR name[MAX_PATH];
    DWORD nameCch = MAX_PATH;
    if (RegEnumKeyExW(key, i, name, &nameCch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) continue;
    WCHAR path[2 * MAX_PATH], shown[PROFILE_NAME_MAX + 1] = {}, line[PROFILE_NAME_MAX + 16];
    DWORD order = 0;
    StringCchPrintfW(path, 2 * MAX_PATH, PROFILES_KEY TEXT("\\%s"), name);
    ReadRegValue(HKEY_CURRENT_USER, path, TEXT("LocName"), REG_SZ, shown, PROFILE_NAME_MAX);
    ReadRegValue(HKEY_CURRENT_USER, path, TEXT("Order"), REG_DWORD, &order, 0);
    StringCchPrintfW(line, ARRAYSIZE(line), TEXT("%i. %s"), static_cast<int>(order), shown);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  if (copy && copy->action == TEXT('F')) {
    const int n = StrToInt(copy->parameter) & 0xFF;
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(n - 1), 0);
    copy->parameter[0] = 0;
  }
  RegCloseKey(key);
}

static void Show(HWND dialog, int id, int shown) { ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE); }
static void Enable(HWND dialog, int id, int on) { EnableWindow(GetDlgItem(dialog, id), on); }

void KeepScheduleChecks(HWND dialog) {
  ScheduleRecord* copy = GetAppState()->scheduleCopy;
  if (!copy) return;
  copy->vibrate = IsDlgButtonChecked(dialog, IDC_SCHED_VIBRATE) == BST_CHECKED;
  copy->blink = IsDlgButtonChecked(dialog, IDC_SCHED_BLINK) == BST_CHECKED;
}

void UpdateScheduleControls(HWND dialog) {
  const ScheduleRecord* copy = GetAppState()->scheduleCopy;
  if (!copy) return;
  const int t = static_cast<int>(SendDlgItemMessageW(dialog, IDC_SCHED_TYPE, LB_GETCURSEL, 0, 0));
  SetDlgItemTextW(dialog, IDC_SCHED_FILE, FileNameOfPath(copy->parameter));
  CheckDlgButton(dialog, IDC_SCHED_VIBRATE, copy->vibrate ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_SCHED_BLINK, copy->blink ? BST_CHECKED : BST_UNCHECKED);
  Enable(dialog, IDC_SCHED_VIBRATE, t == 0);
  Enable(dialog, IDC_SCHED_BLINK, t == 0);
  Enable(dialog, IDC_SCHED_FILE_LABEL, t < 2);
  Enable(dialog, IDC_SCHED_EXTRA_LABEL, t < 3);
  Show(dialog, IDC_SCHED_FILE, t < 2);
  Show(dialog, IDC_SCHED_BROWSE, t < 2);
  Show(dialog, IDC_SCHED_MESSAGE, t < 2);
  Show(dialog, IDC_SCHED_PROFILE, t == 2);
  Show(dialog, IDC_SCHED_PROFILE_SPIN, t == 2);
  if (t < 2) SetDlgItemTextW(dialog, IDC_SCHED_EXTRA_LABEL, GetLangText(t == 0 ? TXT_TITLE : TXT_PARAMETERS));
  else if (t == 2) SetDlgItemTextW(dialog, IDC_SCHED_EXTRA_LABEL, GetLangText(TXT_PROFILE));
}
