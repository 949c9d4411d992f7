// What every list's loop shares around its keys: dropping the characters of used keys, and
// serving the character that the search by letter waits for.
#include "core/app_state.h"
#include "core/modal_wait.h"
#include "core/settings.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/menu_list.h"
#include "launcher/taskbar.h"

void DropCharacters(HWND window) { DropMessages(window, WM_CHAR, WM_CHAR); }

void StoreEntryMode(int mode) {
  DWORD value = static_cast<DWORD>(mode);
  GetAppState()->entryMode = value;
  WriteSetting(TEXT("epmode"), REG_DWORD, &value);
}

// A character reached the list: the letter it stands for, searched from the selection.
static int Search(MenuList* list, int page, WCHAR character) {
  int pending = list->pendingKey;
  list->pendingKey = 0;
  if (!pending) return 1;  // a character of a key the list used
  int letter = character;
  if (pending >= '1' && pending <= '9') {
    letter = LetterEntry(pending);
    if (letter < 0) return -1;
    if (letter == 0) {
      DrawTaskbar(1);
      return 1;
    }
  }
  if (FindByLetter(list, static_cast<WCHAR>(letter), page)) DrawMenuList(0);
  return 1;
}

int NextListMessage(MenuList* list, int page, MSG* msg) {
  HWND popup = GetAppState()->popup->window;
  for (;;) {
    if (PeekMessageW(msg, popup, WM_CHAR, WM_CHAR, PM_REMOVE)) {
      if (Search(list, page, static_cast<WCHAR>(msg->wParam)) < 0) return -1;
      continue;
    }
    if (GetModalMessage(msg, popup, WM_KEYDOWN, WM_KEL_MENUCLOSE) <= 0) {
      // The loop ends as if the menus were closed.
      msg->message = WM_KEL_MENUCLOSE;
      msg->wParam = 0;
      return 1;
    }
    if (msg->message == WM_CHAR) {
      if (Search(list, page, static_cast<WCHAR>(msg->wParam)) < 0) return -1;
      continue;
    }
    if (msg->message == WM_KEYDOWN) TranslateMessage(msg);
    return 1;
  }
}
