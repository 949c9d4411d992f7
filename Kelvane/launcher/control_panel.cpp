// The Control Panel list: the control panel shortcuts the user chose, then the program's own
// five settings panels.
#include <strsafe.h>

#include "appearance/icon_set.h"
#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/launcher.h"
#include "launcher/taskbar.h"

// The stored list is read up to this many code units.
#define CPANEL_TEXT_MAX 292
#define CPANEL_DEFAULT TEXT("\\Windows\\Settings.lnk\n\\Windows\\Profiles.exe\n\\Windows\\Sync.lnk\n")

struct OwnPanel {
  int textId;
  const WCHAR* code;
  WPARAM command;
};

static const OwnPanel ownPanels[] = {
    {TXT_GENERAL, TEXT(":GNR"), CMD_GENERAL_PANEL},       {TXT_HOTKEYS, TEXT(":HKY"), CMD_HOTKEY_PANEL},
    {TXT_APPEARANCE, TEXT(":APR"), CMD_APPEARANCE_PANEL}, {TXT_AUTO_KEYLOCK, TEXT(":AKL"), CMD_AUTOKEYLOCK_PANEL},
    {TXT_GADGETS, TEXT(":GGD"), CMD_GADGET_PANEL},
};

static void AddPathItem(MenuList* list, const WCHAR* path) {
  MenuItem* item = AddMenuItem(list);
  if (!item) return;
  item->value = KeepItemText(list, path);
  SHFILEINFO info = {};
  SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_ICON | SHGFI_DISPLAYNAME | SHGFI_SMALLICON);
  item->text = info.szDisplayName[0] ? KeepItemText(list, info.szDisplayName) : item->value;
  item->icon = info.hIcon;
}

void LoadControlPanelItems(MenuList* list) {
  WCHAR text[CPANEL_TEXT_MAX + 1];
  text[0] = 0;
  ReadSetting(TEXT("cpanel_items"), REG_SZ, text, CPANEL_TEXT_MAX);
  if (_wcsicmp(text, TEXT("")) == 0) {
    StringCchCopyW(text, ARRAYSIZE(text), CPANEL_DEFAULT);
    WriteSetting(TEXT("cpanel_items"), REG_SZ, text);
  }
  // A path counts only when its line feed ends it. One longer than a path names none: its row is
  // empty and starts nothing, where a cut path would start another file.
  WCHAR path[MAX_PATH];
  int length = 0;
  for (const WCHAR* c = text; *c; ++c) {
    if (*c == TEXT('\n')) {
      path[length < MAX_PATH ? length : 0] = 0;
      AddPathItem(list, path);
      length = 0;
    } else {
      if (length < MAX_PATH - 1) path[length] = *c;
      ++length;
    }
  }
  for (const OwnPanel& panel : ownPanels) {
    MenuItem* item = AddMenuItem(list);
    if (!item) return;
    item->value = panel.code;
    item->text = KeepItemText(list, GetLangText(panel.textId));
    item->icon = LoadSmallIcon(IDI_KELVANE);
  }
}

// Activating a row: its own panel's command, or the path started.
static void StartItem(const MenuItem* item) {
  for (const OwnPanel& panel : ownPanels) {
    if (wcscmp(item->value, panel.code) == 0) {
      PostCommand(panel.command, 0);
      return;
    }
  }
  PostWithSelected(CMD_SHELL_RUN, item->value);
}

int ControlPanelMenu(int* keepOpen) {
  AppState* app = GetAppState();
  MenuList list = {};
  LoadControlPanelItems(&list);
  DWORD savedMode = OpenPlainList(&list, GetLangText(TXT_CONTROL_PANEL));
  int back = -1;
  MSG msg;
  while (back < 0) {
    if (NextListMessage(&list, LIST_PAGE, &msg) < 0 || msg.message == WM_KEL_MENUCLOSE) {
      back = 1;
      continue;
    }
    if (msg.message != WM_KEYDOWN) continue;
    WPARAM key = msg.wParam;
    if (key == VK_DOWN || key == '8') {
      ListMove(&list, LIST_DOWN, LIST_PAGE);
    } else if (key == VK_UP || key == '2') {
      ListMove(&list, LIST_UP, LIST_PAGE);
    } else if ((key == VK_RETURN || key == '5') && list.count > 0) {
      PressSelectedRow(&list, static_cast<int>(key));
      StartItem(&list.items[ListSelected(&list)]);
      back = 0;
    } else if (key == 0 || key == '4') {
      back = 0;
    } else if (key == VK_ESCAPE || key == VK_LEFT || key == VK_TSOFT1) {
      back = 1;
    }
    DropCharacters(app->popup->window);
    if (back < 0) DrawMenuList(0);
  }
  return ClosePlainList(&list, savedMode, back, keepOpen);
}
