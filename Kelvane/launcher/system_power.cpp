// The System Power menu of the Start menu: lock the keypad, reboot, shut down or exit, each
// carried out (and, but for the lock, confirmed) by the main window's command.
#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "launcher/launcher.h"

int SystemPowerMenu() {
  const AppState* app = GetAppState();
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  AppendMenuW(menu, MF_STRING, 1, GetLangText(TXT_LOCK_KEYPAD));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, 2, GetLangText(TXT_REBOOT));
  AppendMenuW(menu, MF_STRING, 3, GetLangText(TXT_SHUTDOWN));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, 4, GetLangText(TXT_EXIT_KELVANE));
  int s = app->rowH / 5;
  int x = app->popup ? app->popup->rect.right - (SkinHasBoxes() ? 9 : s + 2) : app->screenW;
  int y = app->screenH - 2 * app->rowH - 4;
  // Owned by the popup, so that the popup does not take the menu's coming to the front for
  // another program's and close the Start menu under it.
  HWND owner = app->popup ? app->popup->window : app->launcherWnd;
  int chosen = TrackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, x, y, owner, nullptr);
  DestroyMenu(menu);
  if (chosen < 1 || chosen > 4) return 0;
  PostCommand(CMD_POWER_BASE + chosen, 0);
  return chosen;
}
