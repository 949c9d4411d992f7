// The task manager window: built above the taskbar at the bottom right, its loop of keys, the
// buttons' actions, and the rebuild after a mode switch or an exclusion change.
#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/modal_wait.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/menu_list.h"
#include "launcher/taskbar.h"
#include "taskmgr/task_manager.h"

// The task manager window carries a title of its own, so that a second instance and the setup
// hooks, which look for the program's class with an empty title, reach the main window.
#define TASK_WINDOW_TITLE TEXT("Tasks")

static LRESULT CALLBACK TaskManagerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const TaskManager* tm = GetAppState()->taskManager;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (tm && tm->backDC) BitBlt(dc, 0, 0, tm->clientRect.right, tm->clientRect.bottom, tm->backDC, 0, 0, SRCCOPY);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE && !OwnedBy((HWND)lParam, hwnd))
        PostMessageW(hwnd, WM_KEL_MENUCLOSE, 0, 0);
      return 0;
    case WM_SETTINGCHANGE:
      PostMessageW(hwnd, WM_KEL_MENUCLOSE, 0, 0);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The number of buttons in the bottom row: the last two need a selected entry.
static int ButtonCount(const TaskManager* tm) { return tm->count > 0 ? 4 : 2; }

// Steps 2.1 to 2.6 of a build: the window, the list, the geometry and the first picture.
static int BuildTaskWindow(TaskManager* tm) {
  AppState* app = GetAppState();
  GetBarImage();  // the layout and the skin
  int b = app->rowH;
  tm->window = CreateWindowExW(0, KEL_MAIN_CLASS, TASK_WINDOW_TITLE, WS_POPUP, 0, 0, 0, 0, app->launcherWnd, HMENU(),
                               app->instance, nullptr);
  if (!tm->window) return 0;
  SetWindowLongW(tm->window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(TaskManagerWndProc));
  tm->mode = tm->buildMode;
  LoadExclusions();
  tm->top = tm->cursor = tm->pressed = 0;
  BuildTaskList();

  int page = (app->screenH - b - 2) / b - 1;
  if (page > tm->count + 1) page = tm->count + 1;
  int w = 8 * b + 2, h = page * b + 2 - (tm->count == 0 ? 1 : 0);
  SetRect(&tm->windowRect, app->screenW - w, app->screenH - b - h + 1, app->screenW, app->screenH - b + 1);
  SetRect(&tm->clientRect, 0, 0, w, h);
  tm->pageRows = page - 1;  // the last row belongs to the buttons
  tm->selectedWindow = tm->mode == TASK_MODE_APPLICATIONS ? 0 : -1;

  HDC screen = GetDC(HWND());
  tm->backDC = CreateCompatibleDC(screen);
  tm->backBitmap = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(HWND(), screen);
  if (!tm->backDC || !tm->backBitmap) return 0;
  tm->backOld = SelectObject(tm->backDC, tm->backBitmap);
  FillRect(tm->backDC, &tm->clientRect, GetSysColorBrush(COLOR_WINDOW));
  tm->button = tm->count > 0 ? TASK_BUTTON_SWITCH : TASK_BUTTON_OPTIONS;

  SetWindowPos(tm->window, HWND_TOPMOST, tm->windowRect.left, tm->windowRect.top, w, h, SWP_SHOWWINDOW);
  SetForegroundWindow(tm->window);
  SetFocus(tm->window);  // the keys come here, not to the taskbar that had them
  DrawTaskManager(TASK_DRAW_ALL);
  tm->restart = 0;
  return 1;
}

static void TearDownTaskWindow(TaskManager* tm) {
  FreeBufferDC(&tm->backDC, &tm->backBitmap, &tm->backOld);
  FreeTaskList();
  if (tm->window) {
    ShowWindow(tm->window, SW_HIDE);
    DestroyWindow(tm->window);
  }
  tm->window = HWND();
}

// Moves the selection with the launcher lists' rules on a page of the task manager's rows.
static void MoveSelection(TaskManager* tm, int command) {
  MenuList list = {};
  list.count = tm->count;
  list.cursor = tm->cursor;
  list.top = tm->top;
  ListMove(&list, command, tm->pageRows);
  tm->cursor = list.cursor;
  tm->top = list.top;
}

static int SelectButton(TaskManager* tm, int button) {
  int last = ButtonCount(tm) - 1;
  if (button > last) button = button == last + 1 ? 0 : last;
  if (button < 0) button = last;
  tm->button = button;
  DrawTaskManager(TASK_DRAW_BUTTONS);
  return TASK_STAY;
}

int TaskManagerKeyDown(WPARAM key) {
  TaskManager* tm = GetAppState()->taskManager;
  int move = LIST_NONE;
  switch (key) {
    case VK_UP: case '2': move = LIST_UP; break;
    case VK_DOWN: case '8': move = LIST_DOWN; break;
    case '3': move = LIST_PAGE_UP; break;
    case '9': move = LIST_PAGE_DOWN; break;
    case VK_RIGHT: case '6': return SelectButton(tm, tm->button + 1);
    case VK_LEFT: case '4': return SelectButton(tm, tm->button - 1);
    case '1': return SelectButton(tm, TASK_BUTTON_CAPTURE);
    case '7': return SelectButton(tm, TASK_BUTTON_END);
    case VK_RETURN: case '5':
      if (!tm->pressed) {
        tm->pressed = 1;
        DrawTaskManager(TASK_DRAW_BUTTONS);
      }
      return TASK_STAY;
    case 0: case VK_ESCAPE: case VK_TSOFT1: case VK_TSOFT2:
      // Back to the taskbar.
      DrawTaskbar(1);
      if (key) WaitKeyRelease(static_cast<BYTE>(key));
      ShowWindow(tm->window, SW_HIDE);
      return TASK_LEAVE;
    case VK_THOME: case VK_TEND:
      ShowWindow(tm->window, SW_HIDE);
      tm->closeAll = 1;
      return TASK_LEAVE;
    default:
      return TASK_STAY;
  }
  MoveSelection(tm, move);
  DrawTaskManager(TASK_DRAW_LIST);
  return TASK_STAY;
}

int TaskButtonAction() {
  TaskManager* tm = GetAppState()->taskManager;
  TaskEntry* entry = SelectedTask();
  int applications = tm->mode == TASK_MODE_APPLICATIONS;
  switch (tm->button) {
    case TASK_BUTTON_CAPTURE: return RunCaptureCommand(CaptureMenu());
    case TASK_BUTTON_OPTIONS: return RunOptionsCommand(OptionsMenu());
    case TASK_BUTTON_SWITCH:
      if (!entry) return TASK_STAY;
      return applications ? SwitchToTask(entry) : ProcessInfo(entry);
    case TASK_BUTTON_END:
      if (!entry) return TASK_STAY;
      if (!applications) return EndProcess(entry);
      EndProgram(entry->window);
      tm->pressed = 1;
      DrawTaskManager(TASK_DRAW_BUTTONS);
      return TASK_LEAVE;
  }
  return TASK_STAY;
}

// Step 3: the loop of one build, until the task manager ends or is to be rebuilt.
static void RunTaskLoop(TaskManager* tm) {
  MSG msg;
  for (;;) {
    if (!tm->window || GetForegroundWindow() != tm->window) {
      tm->closeAll = 1;
      return;
    }
    if (GetModalMessage(&msg, tm->window, 0, 0) <= 0) return;
    TranslateMessage(&msg);
    if (msg.message < WM_KEYDOWN || msg.message > WM_KEL_MENUCLOSE) {
      DispatchMessageW(&msg);
      continue;
    }
    if (msg.message == WM_KEL_MENUCLOSE) {
      if (msg.wParam == 0 && msg.lParam == 0) return;
      continue;
    }
    if (msg.message == WM_KEYDOWN) {
      if (TaskManagerKeyDown(msg.wParam) == TASK_LEAVE) return;
      continue;
    }
    if (msg.wParam == VK_RETURN || msg.wParam == '5') {
      // The key's release and the character it typed both arrive: only the first one acts.
      if (!tm->pressed) continue;
      tm->pressed = 0;
      if (TaskButtonAction() == TASK_LEAVE) return;
      DrawTaskManager(TASK_DRAW_BUTTONS);
    } else if (msg.wParam == VK_THOME || msg.wParam == VK_TEND) {
      ShowWindow(tm->window, SW_HIDE);
      tm->closeAll = 1;
      return;
    }
  }
}

// Step 2.7: the first build waits for the keys and takes the game input.
static void SettleKeys(TaskManager* tm) {
  HWND bar = GetAppState()->launcherWnd;
  WaitAllKeysReleased();
  DropQueuedKeys(bar);
  DropQueuedHotkeys(bar);
  DropQueuedKeys(tm->window);
  tm->gameInput = OpenGameInput();
}

int RunTaskManager() {
  AppState* app = GetAppState();
  TaskManager tm = {};
  app->taskManager = &tm;
  tm.buildMode = TASK_MODE_APPLICATIONS;
  int first = 1;
  do {
    if (BuildTaskWindow(&tm)) {
      if (first) SettleKeys(&tm);
      first = 0;
      DropQueuedKeys(tm.window);
      RunTaskLoop(&tm);
    } else {
      tm.restart = 0;
    }
    TearDownTaskWindow(&tm);
    if (tm.restart) tm.buildMode = tm.mode;
  } while (tm.restart);
  if (tm.gameInput) CloseGameInput();
  app->taskManager = nullptr;
  return tm.closeAll ? 0 : 1;
}
