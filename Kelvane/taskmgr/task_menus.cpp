// The task manager's two platform menus, Options (modes, closing several programs, Exclude,
// Hibernate) and capture, and what their commands do.
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "screens/screen_capture.h"
#include "taskmgr/task_manager.h"

// Builds the two popup menus of the bottom row and carries out the commands chosen in them.
// TaskButtonAction passes the number a menu returns straight to the matching Run function, whose
// TASK_STAY or TASK_LEAVE tells the key loop whether to go on. What follows a leave depends on
// flags in the shared TaskManager: restart has RunTaskManager build the window again, closeAll
// makes it report that the taskbar closes too.
#define CAPTURE_SCREEN_DELAY 1000
#define CAPTURE_WINDOW_DELAY 1500
#define CAPTURE_STEP_DELAY 5000

void DestroyTaskWindow() {
  TaskManager* tm = GetAppState()->taskManager;
  if (!tm || !tm->window) return;
  DestroyWindow(tm->window);
  // The cleared handle keeps DrawTaskManager and the later teardown off the dead window. The list
  // and the back buffer stay until that teardown, so entries can still be read.
  tm->window = HWND();
}

// Shows menu with its bottom-left corner at x of the task manager window, one row above its
// bottom, and returns the command chosen (0 when dismissed).
static int TrackTaskMenu(HMENU menu, int x) {
  const AppState* app = GetAppState();
  const TaskManager* tm = app->taskManager;
  int command = TrackPopupMenuEx(menu, TPM_BOTTOMALIGN | TPM_RETURNCMD, x, tm->windowRect.bottom - app->rowH,
                                 app->launcherWnd, nullptr);
  DestroyMenu(menu);
  return command;
}

int OptionsMenu() {
  const AppState* app = GetAppState();
  const TaskManager* tm = app->taskManager;
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  UINT several = tm->mode == TASK_MODE_APPLICATIONS && tm->count > 0 ? MF_ENABLED : MF_GRAYED;
  UINT any = tm->count > 0 ? MF_ENABLED : MF_GRAYED;
  AppendMenuW(menu, MF_STRING, TASK_CMD_MODE,
              GetLangText(tm->mode == TASK_MODE_APPLICATIONS ? TXT_PROCESSES : TXT_APPLICATIONS));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | several, TASK_CMD_CLOSE_EXCEPT_SELECTED, GetLangText(TXT_CLOSE_ALL_EXCEPT_SELECTED));
  AppendMenuW(menu, MF_STRING | several, TASK_CMD_CLOSE_EXCEPT_CURRENT, GetLangText(TXT_CLOSE_ALL_EXCEPT_CURRENT));
  AppendMenuW(menu, MF_STRING | several, TASK_CMD_CLOSE_ALL, GetLangText(TXT_CLOSE_ALL));
  AppendMenuW(menu, MF_STRING | any, TASK_CMD_EXCLUDE, GetLangText(TXT_EXCLUDE));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, TASK_CMD_HIBERNATE, GetLangText(TXT_HIBERNATE));
  return TrackTaskMenu(menu, tm->windowRect.left + app->rowH + 13);
}

int CaptureMenu() {
  const AppState* app = GetAppState();
  const TaskManager* tm = app->taskManager;
  HMENU menu = CreatePopupMenu();
  HMENU after = CreatePopupMenu();
  if (!menu || !after) {
    if (menu) DestroyMenu(menu);
    if (after) DestroyMenu(after);
    return 0;
  }
  WCHAR entry[LANG_TEXT_MAX + 16];
  for (int id = CAPTURE_CMD_AFTER_FIRST; id <= CAPTURE_CMD_AFTER_LAST; ++id) {
    StringCchPrintfW(entry, ARRAYSIZE(entry), TEXT("%i %s"), (id - 2) * 5, GetLangText(TXT_SECONDS));
    AppendMenuW(after, MF_STRING, id, entry);
  }
  UINT window = tm->mode == TASK_MODE_APPLICATIONS && tm->count > 0 ? MF_ENABLED : MF_GRAYED;
  AppendMenuW(menu, MF_STRING, CAPTURE_CMD_SCREEN, GetLangText(TXT_CAPTURE_SCREEN));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | window, CAPTURE_CMD_WINDOW, GetLangText(TXT_CAPTURE_WINDOW));
  AppendMenuW(menu, MF_STRING | MF_POPUP, (UINT_PTR)after, GetLangText(TXT_CAPTURE_AFTER));
  return TrackTaskMenu(menu, tm->windowRect.left);
}

// Needs Applications mode, where entries carry a window. With five entries, (0, 2) closes 0, 1, 3
// and 4, while (1, -1) spares only the first.
void CloseTasks(int first, int skip) {
  const TaskManager* tm = GetAppState()->taskManager;
  for (int i = first; i < tm->count; ++i)
    if (i != skip) EndProgram(tm->entries[i]->window);
}

int RunOptionsCommand(int command) {
  AppState* app = GetAppState();
  TaskManager* tm = app->taskManager;
  int several = tm->mode == TASK_MODE_APPLICATIONS && tm->count > 0;
  switch (command) {
    case 0:
      return TASK_STAY;
    case TASK_CMD_MODE:
      // The window is built anew in the other mode.
      tm->mode = tm->mode == TASK_MODE_APPLICATIONS ? TASK_MODE_PROCESSES : TASK_MODE_APPLICATIONS;
      ShowWindow(tm->window, SW_HIDE);
      tm->restart = 1;
      return TASK_LEAVE;
    case TASK_CMD_CLOSE_EXCEPT_SELECTED:
      if (several) CloseTasks(0, tm->top + tm->cursor);
      return TASK_LEAVE;
    case TASK_CMD_CLOSE_EXCEPT_CURRENT:
      if (several) CloseTasks(1, -1);
      return TASK_LEAVE;
    case TASK_CMD_CLOSE_ALL:
      if (several) CloseTasks(0, -1);
      return TASK_LEAVE;
    case TASK_CMD_EXCLUDE: {
      const TaskEntry* entry = SelectedTask();
      if (entry) {
        WCHAR name[MAX_PATH];
        ProgramDisplayName(entry->modulePath, name, MAX_PATH);
        if (name[0]) ToggleExclusion(name);
      }
      tm->restart = 1;
      return TASK_LEAVE;
    }
    case TASK_CMD_HIBERNATE:
      DestroyTaskWindow();
      ShowWindow(app->launcherWnd, SW_HIDE);
      SetForegroundWindow(GetDesktopWindow());
      tm->closeAll = 1;
      PostMessageW(app->mainWnd, WM_KEL_COMMAND, CMD_HIBERNATE, 0);
      return TASK_LEAVE;
  }
  return TASK_LEAVE;
}

int RunCaptureCommand(int command) {
  TaskManager* tm = GetAppState()->taskManager;
  if (command < CAPTURE_CMD_SCREEN || command > CAPTURE_CMD_AFTER_LAST) return TASK_STAY;
  tm->closeAll = 1;
  if (command == CAPTURE_CMD_SCREEN) {
    DestroyTaskWindow();
    StartScreenCapture(CAPTURE_SCREEN_DELAY);
  } else if (command == CAPTURE_CMD_WINDOW) {
    // The entry is fetched while the mode and selection stand, and stays valid after the window
    // goes, since the list is freed only in the teardown.
    const TaskEntry* entry = tm->mode == TASK_MODE_APPLICATIONS ? SelectedTask() : nullptr;
    DestroyTaskWindow();
    if (entry) SwitchToTask(entry);
    StartScreenCapture(CAPTURE_WINDOW_DELAY);
  } else {
    DestroyTaskWindow();
    // Command 3 waits 1 * 5000 ms and command 8 waits 6 * 5000 ms, matching the seconds in the
    // menu.
    StartScreenCapture(static_cast<DWORD>(command - 2) * CAPTURE_STEP_DELAY);
  }
  return TASK_LEAVE;
}
