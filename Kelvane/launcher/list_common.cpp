// What the launcher's lists share beyond their keys: the commands they post, the title they
// give the taskbar, the pressed look of an activated row, and the frame of the plain lists.
#include <strsafe.h>

#include "core/app_state.h"
#include "core/messages.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/launcher.h"
#include "launcher/taskbar.h"

void PostCommand(WPARAM command, LPARAM argument) {
  PostMessageW(GetAppState()->mainWnd, WM_KEL_COMMAND, command, argument);
}

void PostWithSelected(WPARAM command, const WCHAR* text) {
  AppState* app = GetAppState();
  StringCchCopyW(app->selectedItem, ARRAYSIZE(app->selectedItem), text ? text : TEXT(""));
  PostCommand(command, 0);
}

void SetListTitle(const WCHAR* title, HICON icon, int mode) {
  AppState* app = GetAppState();
  if (app->popup) {
    StringCchCopyW(app->popup->title, ARRAYSIZE(app->popup->title), title ? title : TEXT(""));
    app->popup->titleIcon = icon;
  }
  app->titleMode = mode;
  DrawTaskbar(1);
}

void PressSelectedRow(MenuList* list, int waitKey) {
  list->pressed = 1;
  DrawMenuList(0);
  if (!waitKey) return;
  WaitKeyRelease(static_cast<BYTE>(waitKey));
  if (GetAppState()->popup) DropQueuedKeys(GetAppState()->popup->window);
}

DWORD OpenPlainList(MenuList* list, const WCHAR* title) {
  AppState* app = GetAppState();
  DWORD savedMode = app->entryMode;
  app->entryMode = ENTRY_NAVIGATE;  // digits move and pick, whatever the keypad mode
  app->runningList = list;
  DrawMenuList(1);
  SetListTitle(title, HICON(), TITLE_LIST);
  return savedMode;
}

int ClosePlainList(MenuList* list, DWORD savedMode, int back, int* keepOpen) {
  AppState* app = GetAppState();
  if (!back) *keepOpen = 0;
  app->entryMode = savedMode;
  FreeMenuItems(list);
  app->runningList = nullptr;
  app->titleMode = TITLE_NORMAL;
  DrawTaskbar(1);
  return back;
}
