// The option menu of a list: a platform soft-key menu opened from an invisible soft-key bar on
// the taskbar's row, so that it opens from the right soft key as the phone's own menus do.
#include <aygshell.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/constants.h"
#include "core/deskbar_keys.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/menu_list.h"

// The menu-bar resource of the option menus, its right menu and the placeholder entry in it.
#define IDM_OPTION_BAR 30020
#define IDM_OPTION_MENU 30012
#define IDM_OPTION_PLACEHOLDER 30022

HMENU SoftKeyMenu::Create(HWND owner, int x, int y) {
  const AppState* app = GetAppState();
  bar = HWND();
  menu = HMENU();
  SHMENUBARINFO info = {};
  info.cbSize = sizeof info;
  info.hwndParent = owner;
  info.dwFlags = SHCMBF_HIDDEN;
  info.nToolBarId = IDM_OPTION_BAR;
  info.hInstRes = app->instance;
  if (!SHCreateMenuBar(&info)) return HMENU();
  bar = info.hwndMB;
  if (x == -1 && y == -1) {
    x = 0;
    y = app->screenH - app->rowH + 1;
  }
  SetWindowPos(bar, HWND(), x, y, app->screenW, app->rowH, SWP_NOZORDER | SWP_NOACTIVATE);
  menu = (HMENU)SendMessageW(bar, SHCMBM_GETSUBMENU, 0, IDM_OPTION_MENU);
  if (!menu) {
    DestroyWindow(bar);
    bar = HWND();
    return HMENU();
  }
  DeleteMenu(menu, IDM_OPTION_PLACEHOLDER, MF_BYCOMMAND);
  return menu;
}

// The menu runs with the game input held throughout: every key then reaches the menu, and
// none leaks to the phone's shell (Talk would open the dialer) while it is open. The phone's
// bar already treats the right soft key that opened the menu as still held, so no key needs to
// be injected to finish its press.
int SoftKeyMenu::Track() {
  if (!bar) return 0;
  HWND owner = GetParent(bar);
  int deskbarKeys = UnregisterDeskbarKeys();
  int tookInput = OpenGameInput();
  SendMessageW(bar, WM_HOTKEY, 1, HOTKEY_PRESS(VK_TSOFT2));
  MSG msg;
  int chosen = 0;
  if (PeekMessageW(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE)) chosen = LOWORD(msg.wParam);
  DestroyWindow(bar);
  bar = HWND();
  menu = HMENU();
  if (deskbarKeys) RegisterDeskbarKeys();
  if (tookInput) CloseGameInput();
  return chosen;
}

void AppendEntryModes(HMENU menu, int mode) {
  for (int m = ENTRY_NAVIGATE; m <= ENTRY_SEARCH; ++m)
    AppendMenuW(menu, MF_STRING | (m == mode ? MF_CHECKED : 0), static_cast<UINT_PTR>(ENTRY_MODE_COMMAND + m),
                GetLangText(TXT_NAVIGATE_MODE + m));
}
