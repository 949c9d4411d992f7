// My Schedules: one row per entry of the scheduler's table, in table order, with its time and
// action; the rows are edited, added and removed through the main window's commands.
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "hotkeys/key_toolkit.h"
#include "hotkeys/scheduler.h"
#include "launcher/launcher.h"
#include "launcher/taskbar.h"
#include "screens/message_box.h"

// No more schedules can be added beyond this many.
#define SCHEDULES_MAX 30
// Option-menu commands.
#define SCHEDULE_NEW 1
#define SCHEDULE_DELETE 2

static int ActionTextId(WCHAR letter) {
  switch (letter) {
    case TEXT('F'): return TXT_CHANGE_PROFILE;
    case TEXT('R'): return TXT_RUN_PROGRAM;
    case TEXT('B'): return TXT_REBOOT;
    case TEXT('S'): return TXT_SHUTDOWN;
    default: return TXT_ALARM;
  }
}

void LoadScheduleItems(MenuList* list) {
  const AppState* app = GetAppState();
  for (int k = 0; app->schedules && k < app->scheduleCount; ++k) {
    const ScheduleRecord* record = &app->schedules[k];
    MenuItem* item = AddMenuItem(list);
    if (!item) return;
    int h = ScheduleTimeValue(record->time[1]), m = ScheduleTimeValue(record->time[0]);
    WCHAR text[MAX_PATH];
    StringCchPrintfW(text, MAX_PATH, TEXT("[%s%i:%s%i] %s"), h < 10 ? TEXT("0") : TEXT(""), h,
                     m < 10 ? TEXT("0") : TEXT(""), m, GetLangText(ActionTextId(record->action)));
    item->text = KeepItemText(list, text);
  }
}

// The option menu: the command chosen, 0 when dismissed.
static int ScheduleOptions(const MenuList* list) {
  AppState* app = GetAppState();
  SetListTitle(app->popup->title, HICON(), TITLE_OPTIONS);
  SoftKeyMenu options;
  HMENU menu = options.Create(app->popup->window, -1, -1);
  int command = 0;
  if (menu) {
    AppendMenuW(menu, MF_STRING | (list->count >= SCHEDULES_MAX ? MF_GRAYED : 0), SCHEDULE_NEW,
                GetLangText(TXT_ADD_SCHEDULE));
    AppendMenuW(menu, MF_STRING | (list->count == 0 ? MF_GRAYED : 0), SCHEDULE_DELETE,
                GetLangText(TXT_DELETE_SCHEDULE));
    command = options.Track();
  }
  SetListTitle(app->popup->title, HICON(), TITLE_LIST);
  return command;
}

// The option menu's choice: 0 when everything is to close, -1 to go on.
static int ScheduleChoice(const MenuList* list, int command) {
  if (command == SCHEDULE_NEW && list->count < SCHEDULES_MAX) {
    PostCommand(CMD_SCHEDULE, SCHEDULE_ADD);
    return 0;
  }
  if (command == SCHEDULE_DELETE && list->count > 0) {
    HWND popup = GetAppState()->popup->window;
    int answer = ShowMessageBox(popup, GetLangText(TXT_DELETE_SCHEDULE), GetLangText(TXT_ARE_YOU_SURE),
                                GetLangText(TXT_YES), GetLangText(TXT_NO), 0, 10);
    if ((answer & 0xFFFF) == MSGBOX_FIRST) {
      PostCommand(CMD_SCHEDULE, SCHEDULE_REMOVE + ListSelected(list));
      return 0;
    }
  }
  return -1;
}

int SchedulesMenu(int* keepOpen) {
  AppState* app = GetAppState();
  MenuList list = {};
  LoadScheduleItems(&list);
  DWORD savedMode = OpenPlainList(&list, GetLangText(TXT_MY_SCHEDULES));
  int back = -1;
  MSG msg;
  while (back < 0) {
    if (NextListMessage(&list, LIST_PAGE, &msg) < 0 || msg.message == WM_KEL_MENUCLOSE) {
      back = 1;
      continue;
    }
    if (msg.message != WM_KEYDOWN) continue;
    WPARAM key = msg.wParam;
    if (key == VK_TSOFT2) {
      back = ScheduleChoice(&list, ScheduleOptions(&list));
    } else if (list.count == 0) {
      back = 1;
    } else if (key == VK_DOWN || key == '8') {
      ListMove(&list, LIST_DOWN, LIST_PAGE);
    } else if (key == VK_UP || key == '2') {
      ListMove(&list, LIST_UP, LIST_PAGE);
    } else if (key == VK_RETURN || key == '5') {
      PressSelectedRow(&list, static_cast<int>(key));
      PostCommand(CMD_SCHEDULE, ListSelected(&list));
      back = 0;
    } else if (key == 0 || key == '4') {
      back = 0;
    } else if (key == VK_ESCAPE || key == VK_TSOFT1 || key == VK_LEFT) {
      back = 1;
    }
    DropCharacters(app->popup->window);
    if (back < 0) DrawMenuList(0);
  }
  return ClosePlainList(&list, savedMode, back, keepOpen);
}
