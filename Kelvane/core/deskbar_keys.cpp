// The deskbar's keys, taken from the phone shell while the deskbar stands and given back after,
// and the home screen's own soft-key bar, which the deskbar lies in place of.
#include "core/deskbar_keys.h"

#include <aygshell.h>

#include "core/app_state.h"
#include "hotkeys/hotkey_table.h"

static void TakeKey(HWND window, BYTE key) {
  UnregisterFunc1(MOD_KEYUP, key);
  RegisterHotKey(window, key, MOD_KEYUP, key);
}

void RegisterDeskbarKeys() {
  AppState* app = GetAppState();
  if (app->deskbarKeysOn || !app->deskbarWnd) return;
  TakeKey(app->deskbarWnd, VK_TSOFT1);
  TakeKey(app->deskbarWnd, VK_TSOFT2);
  if (HIWORD(app->deskbarBehavior)) TakeKey(app->deskbarWnd, VK_TBACK);
  app->deskbarKeysOn = 1;
}

int UnregisterDeskbarKeys() {
  AppState* app = GetAppState();
  if (!app->deskbarKeysOn) return 0;
  static const BYTE keys[] = {VK_TSOFT1, VK_TSOFT2, VK_TBACK};
  for (BYTE key : keys) {
    if (app->deskbarWnd) UnregisterHotKey(app->deskbarWnd, key);
    HandBackKey(key);
  }
  app->deskbarKeysOn = 0;
  return 1;
}

void PlaceHomeMenuBar(int restore) {
  const AppState* app = GetAppState();
  HWND bar = SHFindMenuBar(GetDesktopWindow());
  if (!bar) return;
  RECT r;
  GetWindowRect(bar, &r);
  int y = restore ? app->screenH - app->rowH : app->screenH;
  if (r.top != y) SetWindowPos(bar, HWND(), r.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
