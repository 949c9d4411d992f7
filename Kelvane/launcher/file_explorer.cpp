// The file explorer: browsing from a start folder, one folder view at a time, with its keys and
// its option menu.
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/paths.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/launcher.h"
#include "launcher/taskbar.h"

// Option-menu commands of a folder besides the entry modes and the file commands.
#define FOLDER_PIN_FIRST 1
#define FOLDER_PIN_LAST 6
#define FOLDER_PARENT 11

static void AppendText(HMENU menu, UINT flags, UINT id, int textId) {
  AppendMenuW(menu, MF_STRING | flags, id, GetLangText(textId));
}

static void AppendSubmenu(HMENU menu, HMENU submenu, int textId) {
  AppendMenuW(menu, MF_POPUP, (UINT_PTR)submenu, GetLangText(textId));
}

// The full option menu of a folder with items.
static void FillFolderMenu(HMENU menu, const MenuItem* selected) {
  const AppState* app = GetAppState();
  UINT pasteFlags = app->fileClipboardMode ? 0 : MF_GRAYED;
  AppendEntryModes(menu, static_cast<int>(app->entryMode));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  HMENU edit = CreatePopupMenu();
  AppendText(edit, 0, FILE_COPY, TXT_COPY);
  AppendText(edit, 0, FILE_CUT, TXT_CUT);
  AppendText(edit, pasteFlags, FILE_PASTE, TXT_PASTE);
  AppendText(edit, pasteFlags, FILE_PASTE_SHORTCUT, TXT_PASTE_SHORTCUT);
  AppendMenuW(edit, MF_SEPARATOR, 0, nullptr);
  AppendText(edit, 0, FILE_DELETE, TXT_DELETE);
  AppendSubmenu(menu, edit, TXT_EDIT);
  HMENU pin = CreatePopupMenu();
  WCHAR entry[LANG_TEXT_MAX + 16];
  for (int slot = FOLDER_PIN_FIRST; slot <= FOLDER_PIN_LAST; ++slot) {
    StringCchPrintfW(entry, ARRAYSIZE(entry), TEXT("%s %i"), GetLangText(TXT_LAUNCHER_NUMBER), slot);
    AppendMenuW(pin, MF_STRING, static_cast<UINT_PTR>(slot), entry);
  }
  AppendSubmenu(menu, pin, TXT_PIN_TO_QUICKLAUNCH);
  HMENU more = CreatePopupMenu();
  AppendText(more, 0, FOLDER_PARENT, TXT_PARENT);
  AppendMenuW(more, MF_SEPARATOR, 0, nullptr);
  AppendText(more, 0, FILE_EXPLORE, TXT_EXPLORE);
  AppendText(more, selected && selected->hasArrow ? 0 : MF_GRAYED, FILE_EXPLORE_SELECTED, TXT_EXPLORE_SELECTED);
  AppendSubmenu(menu, more, TXT_MORE);
}

// The option menu; the chosen command, 0 when dismissed.
static int FolderOptions(const MenuList* list) {
  AppState* app = GetAppState();
  SetListTitle(app->popup->title, app->popup->titleIcon, TITLE_OPTIONS);
  SoftKeyMenu options;
  HMENU menu = options.Create(app->popup->window, -1, -1);
  int command = 0;
  if (menu) {
    if (list->count > 0) {
      FillFolderMenu(menu, &list->items[ListSelected(list)]);
    } else {
      AppendText(menu, 0, FILE_PASTE, TXT_PASTE);
      AppendText(menu, 0, FILE_PASTE_SHORTCUT, TXT_PASTE_SHORTCUT);
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      AppendText(menu, 0, FILE_EXPLORE, TXT_EXPLORE);
    }
    command = options.Track();
  }
  SetListTitle(app->popup->title, app->popup->titleIcon, TITLE_LIST);
  return command;
}

// Carries out an option-menu choice; FOLDER_* to end the view, 0 to go on.
static int FolderChoice(MenuList* list, int command, const WCHAR* folder, WCHAR (&path)[MAX_PATH]) {
  int result = 0, keepLoop = 1;
  if (command == FOLDER_PARENT) {
    FolderOfPath(folder, path, ARRAYSIZE(path));
    return FOLDER_GO;
  }
  if (command >= FILE_EXPLORE && command <= FILE_EXPLORE_SELECTED) {
    FileCommand(command, folder, path, list->count > 0 ? ListSelected(list) : -1, &result, &keepLoop);
    return keepLoop ? 0 : result;
  }
  if (command >= ENTRY_MODE_COMMAND && command <= ENTRY_MODE_COMMAND + ENTRY_SEARCH) {
    StoreEntryMode(command - ENTRY_MODE_COMMAND);
    SetListTitle(GetAppState()->popup->title, GetAppState()->popup->titleIcon, TITLE_LIST);
  } else if (command >= FOLDER_PIN_FIRST && command <= FOLDER_PIN_LAST && list->count > 0) {
    WCHAR item[MAX_PATH];
    if (JoinPath(item, MAX_PATH, folder, list->items[ListSelected(list)].value)) PinToQuickLaunch(command, item);
  }
  DrawMenuList(0);
  return 0;
}

// Activating the selected item: into a folder, or the file started and everything closed.
static int OpenSelected(MenuList* list, const WCHAR* folder, WCHAR (&path)[MAX_PATH], WPARAM key) {
  const MenuItem* item = &list->items[ListSelected(list)];
  if (!JoinPath(path, ARRAYSIZE(path), folder, item->value)) return 0;  // no path: nothing opens
  if (item->hasArrow) {
    PressSelectedRow(list, 0);
    return FOLDER_GO;
  }
  PressSelectedRow(list, static_cast<int>(key));
  PostWithSelected(CMD_SHELL_RUN, path);
  return FOLDER_CLOSE_ALL;
}

// One key of a folder with items: FOLDER_* to end the view, 0 to go on.
static int FolderKey(MenuList* list, WPARAM key, const WCHAR* folder, WCHAR (&path)[MAX_PATH]) {
  HWND popup = GetAppState()->popup->window;
  int mode = static_cast<int>(GetAppState()->entryMode);
  int navigate = mode == ENTRY_NAVIGATE;
  if (key == VK_RETURN || (navigate && key == '5')) return OpenSelected(list, folder, path, key);
  if (key == VK_RIGHT || (navigate && key == '6')) {
    if (list->items[ListSelected(list)].hasArrow) return OpenSelected(list, folder, path, key);
    return 0;
  }
  if (key == VK_LEFT || key == VK_ESCAPE || (navigate && key == '4')) {
    FolderOfPath(folder, path, ARRAYSIZE(path));
    return FOLDER_GO;
  }
  if (key == VK_TSOFT1) {
    WaitKeyRelease(VK_TSOFT1);
    DropQueuedKeys(popup);
    return FOLDER_LEAVE;
  }
  if (key == VK_THOME || key == VK_TEND || key == 0) return FOLDER_CLOSE_ALL;
  if (key == VK_TSOFT2) return FolderChoice(list, FolderOptions(list), folder, path);
  int row = 0, command = ListKeyCommand(static_cast<int>(key), mode, &row);
  if (command == LIST_PICK) {
    if (!ListPick(list, row, LIST_PAGE)) return 0;
    return OpenSelected(list, folder, path, key);
  }
  if (command == LIST_NONE) {
    NotePendingKey(list, static_cast<int>(key), mode);
    return -1;  // the key's character stays for the search
  }
  ListMove(list, command, LIST_PAGE);
  DrawMenuList(0);
  return 0;
}

// One key of an empty folder: the right soft key offers what can still be done there (when the
// clipboard holds a file); every other key goes up.
static int EmptyFolderKey(MenuList* list, WPARAM key, const WCHAR* folder, WCHAR (&path)[MAX_PATH]) {
  if (key == VK_TSOFT2 && GetAppState()->fileClipboardMode) return FolderChoice(list, FolderOptions(list), folder, path);
  FolderOfPath(folder, path, ARRAYSIZE(path));
  return FOLDER_GO;
}

// The view's title: "My Device" for the root, else the folder's own name and icon.
static void TitleFolder(const WCHAR* folder, HICON* icon) {
  *icon = HICON();
  if (!folder[0]) {
    SetListTitle(GetLangText(TXT_MY_DEVICE), HICON(), TITLE_LIST);
    return;
  }
  SHFILEINFO info = {};
  SHGetFileInfo(folder, 0, &info, sizeof info, SHGFI_ICON | SHGFI_DISPLAYNAME | SHGFI_SMALLICON);
  *icon = info.hIcon;
  SetListTitle(info.szDisplayName[0] ? info.szDisplayName : FileNameOfPath(folder), info.hIcon, TITLE_LIST);
}

int ShowFolder(const WCHAR* folder, WCHAR (&path)[MAX_PATH]) {
  AppState* app = GetAppState();
  HWND popup = app->popup->window;
  MenuList list = {};
  ListFolder(&list, folder);
  app->runningList = &list;
  if (path[0]) {
    WCHAR item[MAX_PATH];
    for (int k = 0; k < list.count; ++k) {
      if (JoinPath(item, MAX_PATH, folder, list.items[k].value) && _wcsicmp(item, path) == 0) {
        ListShowItem(&list, k, LIST_PAGE);
        break;
      }
    }
  }
  HICON icon;
  TitleFolder(folder, &icon);
  DrawMenuList(1);
  int result = 0;
  MSG msg;
  while (!result) {
    if (NextListMessage(&list, LIST_PAGE, &msg) < 0) {
      result = FOLDER_CLOSE_ALL;
    } else if (msg.message == WM_KEL_MENUCLOSE) {
      if (msg.wParam == 0) result = FOLDER_LEAVE;
    } else if (msg.message == WM_KEYDOWN) {
      result = list.count > 0 ? FolderKey(&list, msg.wParam, folder, path) : EmptyFolderKey(&list, msg.wParam, folder, path);
      if (result < 0)
        result = 0;
      else
        DropCharacters(popup);
    }
  }
  FreeMenuItems(&list);
  app->runningList = nullptr;
  if (app->popup) app->popup->titleIcon = HICON();
  if (icon) DestroyIcon(icon);
  return result;
}

int BrowseFolder(const WCHAR* start, int* keepOpen) {
  WCHAR current[MAX_PATH], path[MAX_PATH], left[MAX_PATH];
  // A start folder too long for a path ("my_documents" may be) opens nothing: cut, it would name
  // another folder.
  if (FAILED(StringCchCopyW(current, ARRAYSIZE(current), start))) return 1;
  path[0] = 0;
  int atStart = 1, r;
  for (;;) {
    r = ShowFolder(current, path);
    if (r == FOLDER_GO) {
      if (atStart && wcslen(path) <= wcslen(start)) {
        r = 0;  // up from the start folder: back to the Start menu
        break;
      }
      atStart = _wcsicmp(path, start) == 0;
      // The folder just left is selected when its parent shows.
      StringCchCopyW(left, ARRAYSIZE(left), current);
      StringCchCopyW(current, ARRAYSIZE(current), path);
      StringCchCopyW(path, ARRAYSIZE(path), left);
    } else if (r == FOLDER_RELOAD) {
      atStart = _wcsicmp(current, start) == 0;
      path[0] = 0;
    } else {
      break;
    }
  }
  if (r == FOLDER_CLOSE_ALL) *keepOpen = 0;
  GetAppState()->titleMode = TITLE_NORMAL;
  DrawTaskbar(1);
  return r != FOLDER_LEAVE && r != FOLDER_CLOSE_ALL;
}
