// The commands of WM_KEL_COMMAND. The cheap and system-wide ones run on the main thread; those
// that open windows or talk to other programs run on a short-lived thread each, so the main
// loop keeps serving the hotkeys meanwhile.
#include "program/commands.h"

#include <phone.h>
#include <stdlib.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/takeover.h"
#include "hotkeys/keylock.h"
#include "hotkeys/phone_actions.h"
#include "hotkeys/scheduler.h"
#include "launcher/launcher.h"
#include "panels/appearance_panel.h"
#include "panels/general_panel.h"
#include "panels/settings_pages.h"
#include "screens/message_box.h"
#include "taskmgr/hibernate.h"

// Confirmations answer "No" by themselves after this many seconds.
#define QUESTION_SECONDS 10

// "Are you sure?" under the given title, with "Yes" and "No"; 1 when the answer is "Yes".
static int AskSure(int titleId) {
  return LOWORD(ShowMessageBox(HWND(), GetLangText(titleId), GetLangText(TXT_ARE_YOU_SURE), GetLangText(TXT_YES),
                               GetLangText(TXT_NO), 0, QUESTION_SECONDS)) == MSGBOX_FIRST;
}

// The user's file explorer program opened on the selected item, or the notice that none is set.
static void RunFileExplorer() {
  WCHAR program[MAX_PATH + 1] = {};
  ReadSetting(TEXT("file_explorer"), REG_SZ, program, MAX_PATH);
  if (program[0]) {
    ShellRun(program, GetAppState()->selectedItem);
    return;
  }
  ShowMessageBox(HWND(), GetLangText(TXT_FILE_EXPLORER), GetLangText(TXT_SET_FILE_EXPLORER), GetLangText(TXT_OK),
                 nullptr, 1, QUESTION_SECONDS);
}

void LockKeypad() {
  StopTakeover(1);
  KeylockLoop();
  StartTakeover();
}

void RunCommand(const MSG* msg) {
  AppState* app = GetAppState();
  const UINT id = static_cast<UINT>(msg->wParam);
  switch (id) {
    case CMD_SHELL_RUN: ShellRun(app->selectedItem); return;
    case CMD_FILE_EXPLORER: RunFileExplorer(); return;
    case CMD_KEYLOCK: LockKeypad(); return;
    case CMD_REBOOT_QUESTION:
      if (AskSure(TXT_REBOOT)) {
        PostMessageW(app->mainWnd, WM_KEL_EXIT, 0, 0);
        RebootPhone();
      }
      return;
    case CMD_SHUTDOWN_QUESTION:
      if (AskSure(TXT_SHUTDOWN)) {
        PostMessageW(app->mainWnd, WM_KEL_EXIT, 0, 0);
        PowerOffPhone();
      }
      return;
    case CMD_EXIT_QUESTION:
      if (AskSure(TXT_EXIT_KELVANE)) {
        SetForegroundWindow(GetDesktopWindow());
        PostMessageW(app->mainWnd, WM_KEL_EXIT, 0, 0);
      }
      return;
  }
  if (id >= 3000) return;
  // The thread works on its own copy; the pause also keeps two commands from overlapping.
  MSG* copy = static_cast<MSG*>(malloc(sizeof(MSG)));
  if (!copy) return;
  *copy = *msg;
  HANDLE thread = CreateThread(nullptr, 0, CommandThread, copy, 0, nullptr);
  if (thread) {
    CloseHandle(thread);
  } else {
    free(copy);
  }
  Sleep(500);
}

// Places a call to number through the phone library; a refused request is silent.
static void PlaceCall(const WCHAR* number) {
  PHONEMAKECALLINFO call = {};
  call.cbSize = sizeof(call);
  call.dwFlags = 0;
  call.pszDestAddress = number;
  PhoneMakeCall(&call);
}

// The phone's messaging program, composing a text message to number.
static void ComposeTextMessage(const WCHAR* number) {
  WCHAR parameters[MAX_PATH + 64];
  StringCchPrintfW(parameters, ARRAYSIZE(parameters), TEXT("-transport \"SMS\" -to \"%s\" -body \"\""), number);
  ShellRun(TEXT("tmail.exe"), parameters);
}

// Command 2004: edit an entry, make a new one, or remove one; a changed table is stored
// afterwards (a cancelled page leaves the settings as they were).
static void ScheduleCommand(LPARAM argument) {
  const int what = HIWORD(argument), entry = LOWORD(argument);
  int changed = 1;
  if (what == 0) changed = OpenSchedulerPanel(entry);
  else if (what == 1) changed = OpenSchedulerPanel(-1);
  else if (what == 2) RemoveSchedule(entry);
  if (changed) SaveSchedules();
}

DWORD WINAPI CommandThread(LPVOID parameter) {
  MSG msg = *static_cast<MSG*>(parameter);
  free(parameter);
  WCHAR number[MAX_PATH];
  switch (msg.wParam) {
    case CMD_APPEARANCE_PANEL: OpenAppearancePanel(); break;
    case CMD_HIBERNATE: HibernateCommand(); break;
    case CMD_SCHEDULE: ScheduleCommand(msg.lParam); break;
    case CMD_GENERAL_PANEL: OpenGeneralPanel(); break;
    case CMD_HOTKEY_PANEL: OpenHotkeyPanel(); break;
    case CMD_SHOW_CONTACT: ShowContact(static_cast<LONG>(msg.lParam)); break;
    case CMD_CALL:
      lstrcpynW(number, GetAppState()->selectedItem, MAX_PATH);
      PlaceCall(number);
      break;
    case CMD_GADGET_PANEL: OpenGadgetPanel(); break;
    case CMD_TEXT_MESSAGE:
      lstrcpynW(number, GetAppState()->selectedItem, MAX_PATH);
      ComposeTextMessage(number);
      break;
    case CMD_AUTOKEYLOCK_PANEL: OpenAutoKeylockPanel(); break;
    case CMD_NEW_CONTACT: ShellRun(TEXT("poutlook.exe"), TEXT("contacts -new")); break;
  }
  return 0;
}
