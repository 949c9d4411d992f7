// The Start menu: two columns of seven rows above the taskbar, its keys, and what each row
// starts, whether a program through the main window or a list in the same popup.
#include <strsafe.h>

#include "core/app_state.h"
#include "core/messages.h"
#include "core/modal_wait.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/launcher.h"
#include "launcher/taskbar.h"

// What an activation leaves.
#define START_STAYS 0       // the Start menu goes on
#define START_CLOSES 1      // the Start menu closes; the taskbar stays
#define START_CLOSES_ALL 2  // the Start menu and the taskbar close

#define START_CLOCK_TIMER 1
#define START_CLOCK_MS 1000

// The storage card: the first folder of the root with the temporary attribute, else the root.
static int FindStorageCard(WCHAR* folder, int folderCch) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(TEXT("\\*"), &found);
  if (find == INVALID_HANDLE_VALUE || !find) return 0;
  folder[0] = 0;
  do {
    const DWORD card = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;
    if ((found.dwFileAttributes & card) == card) {
      StringCchPrintfW(folder, folderCch, TEXT("\\%s"), found.cFileName);
      break;
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return 1;
}

// Runs a list of the right column (rows 0 to 5) with the keep-open flag; -1 when nothing ran.
static int RunSystemList(int row, int* keepOpen) {
  AppState* app = GetAppState();
  WCHAR folder[MAX_PATH];
  switch (row) {
    case 0: return BrowseFolder(app->documentsFolder, keepOpen);
    case 1: return SchedulesMenu(keepOpen);
    case 2: return BrowseFolder(TEXT(""), keepOpen);
    case 3:
      if (!FindStorageCard(folder, MAX_PATH)) return -1;
      return BrowseFolder(folder, keepOpen);
    case 4: return ContactsMenu(keepOpen);
    default: return ControlPanelMenu(keepOpen);
  }
}

static int Activate(StartMenu* menu, WPARAM key) {
  AppState* app = GetAppState();
  HWND popup = menu->popup.window;
  menu->activated = 1;
  DrawStartMenu(menu, START_DRAW_CHANGES);
  WaitKeyRelease(static_cast<BYTE>(key));
  DropQueuedKeys(popup);
  int keepOpen = 1, result;
  if (menu->column == 1 && menu->selection == 6) {
    int chosen = SystemPowerMenu();
    menu->activated = 0;
    if (chosen) return START_CLOSES_ALL;
    DrawStartMenu(menu, START_DRAW_ALL);
    return START_STAYS;
  }
  if (menu->column == 1) {
    result = RunSystemList(menu->selection, &keepOpen);
  } else if (menu->selection == 6) {
    WCHAR folder[MAX_PATH];
    StartMenuFolder(folder, MAX_PATH);
    result = BrowseFolder(folder, &keepOpen);
  } else if (menu->launcherIsFolder[menu->selection]) {
    result = BrowseFolder(menu->launcherPaths[menu->selection], &keepOpen);
  } else {
    PostWithSelected(CMD_SHELL_RUN, menu->launcherPaths[menu->selection]);
    return START_CLOSES_ALL;
  }
  menu->activated = 0;
  // The list's record is gone with its routine; the Start menu draws itself again.
  app->runningList = nullptr;
  if (result < 0 || (result && keepOpen)) {
    DrawStartMenu(menu, START_DRAW_ALL);
    return START_STAYS;
  }
  return keepOpen ? START_CLOSES : START_CLOSES_ALL;
}

// The key loop; 1 when the taskbar is to stay open, 0 when it is to close too.
static int RunStartMenu(StartMenu* menu) {
  HWND popup = menu->popup.window;
  MSG msg;
  // The taskbar stays in sight under the menu, its clock going on with the time.
  SetTimer(popup, START_CLOCK_TIMER, START_CLOCK_MS, nullptr);
  while (GetModalMessage(&msg, popup, WM_KEYDOWN, WM_TIMER) > 0) {
    if (msg.message == WM_KEL_MENUCLOSE) {
      if (msg.wParam == 0) return 0;
      continue;
    }
    if (msg.message == WM_TIMER && msg.wParam == START_CLOCK_TIMER) FollowTaskbarClock();
    if (msg.message != WM_KEYDOWN) continue;
    WPARAM key = msg.wParam;
    int activate = 0;
    switch (key) {
      case VK_THOME:
      case VK_TEND: return 0;
      case VK_ESCAPE:
      case VK_TSOFT1:
      case VK_TSOFT2:
        WaitKeyRelease(static_cast<BYTE>(key));
        DropQueuedKeys(popup);
        return 1;
      case VK_DOWN: menu->selection = (menu->selection + 1) % 7; break;
      case VK_UP: menu->selection = (menu->selection + 6) % 7; break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_TSTAR:
      case VK_TPOUND: menu->column = 1 - menu->column; break;
      case '0':
        menu->selection = 6;
        activate = 1;
        break;
      case VK_RETURN: activate = 1; break;
      case VK_TTALK:
        menu->column = 1;
        menu->selection = 4;
        activate = 1;
        break;
      default:
        if (key >= '1' && key <= '6') {
          menu->selection = static_cast<int>(key - '1');
          activate = 1;
        }
    }
    if (!activate) {
      DrawStartMenu(menu, START_DRAW_CHANGES);
      continue;
    }
    int outcome = Activate(menu, key);
    if (outcome == START_CLOSES) return 1;
    if (outcome == START_CLOSES_ALL) return 0;
  }
  return 0;
}

int OpenStartMenu() {
  AppState* app = GetAppState();
  StartMenu menu = {};
  if (!PreparePopup(&menu.popup)) return 1;
  LoadQuickLaunch(&menu);
  menu.selection = menu.previousSelection = 6;
  menu.column = menu.previousColumn = 0;
  DrawStartMenu(&menu, START_DRAW_FIRST);
  WaitAllKeysReleased();
  DropQueuedKeys(app->launcherWnd);
  DropQueuedHotkeys(app->launcherWnd);
  DropQueuedKeys(menu.popup.window);
  int tookInput = OpenGameInput();
  int result = RunStartMenu(&menu);
  if (tookInput) CloseGameInput();
  FreeQuickLaunchIcons(&menu);
  DestroyPopup(&menu.popup);
  app->runningList = nullptr;
  app->titleMode = TITLE_NORMAL;
  return result;
}
