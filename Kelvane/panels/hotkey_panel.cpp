// The Hotkeys page: the table's bindings in a list, an add menu for every action, and per
// binding a menu to change its program, key or delay or to delete it. Each change is saved at
// once; while the page is open the table's keys are off, so every key reaches the page.
#include <aygshell.h>
#include <commctrl.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/paths.h"
#include "core/str_to_int.h"
#include "panels/page_lists.h"
#include "panels/panel_frame.h"
#include "panels/settings_pages.h"

// Edits the hotkey table in AppState through one modal page. OpenHotkeyPanel runs the page,
// HotkeyPageProc lets HandlePanelCommon see each message first and then hands commands either to
// the adding functions or to BindingCommand. Every accepted change follows the same path: alter
// the table, call SaveHotkeys, refill the list. A row finds its binding through the table index in
// hidden column 3, so the list has to be refilled whenever the table changes. The plugins submenu
// stays in AppState because its entry texts are read back as binding parameters.
#define IDD_HOTKEYS 128
#define IDM_HOTKEY_BAR 30023
#define IDC_LIST 1010
// HotkeyPageProc turns these ids into action numbers by subtracting 30012: 30013 gives 1 and 30018
// gives 6. Moving the range means changing that number too.
#define IDM_ADD_FIRST 30013   // .. 30018: actions 1 to 6
#define IDM_ADD_PLUGIN 30017
#define IDM_ADD_RUN 30018
// Has to stay above the other add commands, since the page takes every command from here up as a
// plugin folder.
#define IDM_PLUGIN_FOLDER 30019  // and above: one per plugin folder
// The binding menu.
#define IDM_CHANGE_PROGRAM 1
#define IDM_CHANGE_KEY 2
#define IDM_DELETE 3
#define IDM_INSTANT 5
#define IDM_COMBINATION 6
// BindingCommand computes the delay from the id with the literal bases 10 and 20, so these two
// ranges cannot move alone.
#define IDM_AFTER_FIRST 11    // .. 20: 100 .. 1000 ms
#define IDM_BEFORE_FIRST 21   // .. 30

// "Plugins" itself, then one entry per folder of the program's plugins folder.
static HMENU BuildPluginsMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return menu;
  AppendTextItem(menu, MF_STRING, IDM_ADD_PLUGIN, TXT_PLUGINS);
  // A pattern that does not fit lists nothing: cut, it could match other files.
  WCHAR pattern[MAX_PATH];
  if (FAILED(StringCchPrintfW(pattern, MAX_PATH, TEXT("%s\\plugins\\*"), GetAppState()->programFolder))) return menu;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(pattern, &found);
  if (find == INVALID_HANDLE_VALUE) return menu;
  UINT id = IDM_PLUGIN_FOLDER;
  int first = 1;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (first) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    first = 0;
    AppendMenuW(menu, MF_STRING, id++, found.cFileName);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return menu;
}

// The right soft key's menu: the resource's placeholder goes, the actions come.
static void BuildAddMenu(HWND bar) {
  AppState* app = GetAppState();
  HMENU menu = (HMENU)SendMessageW(bar, SHCMBM_GETSUBMENU, 0, PANEL_CANCEL);
  app->hotkeyPluginsMenu = HMENU();
  if (!menu) return;
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  AppendTextItem(menu, MF_STRING, IDM_ADD_FIRST, TXT_TASKBAR);
  AppendTextItem(menu, MF_STRING, IDM_ADD_FIRST + 1, TXT_CLIPBOARD);
  AppendTextItem(menu, MF_STRING, IDM_ADD_FIRST + 2, TXT_START);
  AppendTextItem(menu, MF_STRING, IDM_ADD_FIRST + 3, TXT_TASK);
  app->hotkeyPluginsMenu = BuildPluginsMenu();
  if (app->hotkeyPluginsMenu) AppendTextSubmenu(menu, MF_STRING, app->hotkeyPluginsMenu, TXT_PLUGINS);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendTextItem(menu, MF_STRING, IDM_ADD_RUN, TXT_RUN_PROGRAM);
}

static void InitHotkeyPage(HWND dialog) {
  HWND bar = InitPanelDialog(dialog, TXT_HOTKEYS, IDM_HOTKEY_BAR, TXT_DONE, TXT_ADD);
  RECT client;
  GetClientRect(dialog, &client);
  const int w = client.right;
  HWND list = GetDlgItem(dialog, IDC_LIST);
  SetWindowPos(list, HWND(), 0, 0, w, client.bottom, SWP_NOZORDER);
  // The rows sort by their action text; the hidden column finds the binding back.
  SetWindowLongW(list, GWL_STYLE, GetWindowLongW(list, GWL_STYLE) | LVS_SORTASCENDING | LVS_SHOWSELALWAYS);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  BuildAddMenu(bar);
  AddListColumn(list, 0, GetLangText(TXT_ACTION), w / 2);
  AddListColumn(list, 1, GetLangText(TXT_KEY_COLUMN), w / 4 - w / 16);
  AddListColumn(list, 2, GetLangText(TXT_DELAY), w / 4 + w / 16);
  AddListColumn(list, 3, TEXT(""), 0);
  FillHotkeyList(list);
  SetFocus(list);
}

static void AddBinding(HWND dialog, int action, const WCHAR* parameter) {
  HotkeyRecord record = {};
  record.action = static_cast<BYTE>(action);
  lstrcpynW(record.parameter, parameter, ARRAYSIZE(record.parameter));
  if (!AddHotkey(&record)) return;
  SaveHotkeys();
  FillHotkeyList(GetDlgItem(dialog, IDC_LIST));
}

static void AddPluginBinding(HWND dialog, UINT id) {
  WCHAR text[MAX_PATH + 1] = {};
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_TYPE;
  info.dwTypeData = text;
  info.cch = MAX_PATH;
  // FALSE means id is a command, not a position. A command that matches no folder entry fails here
  // and adds nothing.
  if (!GetMenuItemInfoW(GetAppState()->hotkeyPluginsMenu, id, FALSE, &info)) return;
  AddBinding(dialog, HOTKEY_ACTION_PLUGIN, text);
}

// The delay menu with a check mark on the binding's current mode.
static HMENU BuildDelayMenu(int mode) {
  HMENU menu = CreatePopupMenu(), after = CreatePopupMenu(), before = CreatePopupMenu();
  if (!menu || !after || !before) {
    DestroyMenu(menu);
    DestroyMenu(after);
    DestroyMenu(before);
    return HMENU();
  }
  AppendTextItem(menu, MF_STRING | (mode == 0 ? MF_CHECKED : 0), IDM_INSTANT, TXT_INSTANT);
  for (int i = 1; i <= 10; ++i) {
    WCHAR text[16];
    StringCchPrintfW(text, ARRAYSIZE(text), TEXT("%i ms"), i * 100);
    AppendMenuW(after, MF_STRING | (mode == i * 100 ? MF_CHECKED : 0), IDM_AFTER_FIRST + i - 1, text);
    AppendMenuW(before, MF_STRING | (mode == -i * 100 ? MF_CHECKED : 0), IDM_BEFORE_FIRST + i - 1, text);
  }
  AppendTextSubmenu(menu, MF_STRING | (mode > 0 && mode <= 2000 ? MF_CHECKED : 0), after, TXT_AFTER);
  AppendTextSubmenu(menu, MF_STRING | (mode < 0 ? MF_CHECKED : 0), before, TXT_BEFORE);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendTextItem(menu, MF_STRING | (mode > 2000 ? MF_CHECKED : 0), IDM_COMBINATION, TXT_COMBINATION_KEY);
  return menu;
}

static int ShowBindingMenu(HWND dialog, HWND list, int row, const HotkeyRecord* record) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  if (record->action == HOTKEY_ACTION_RUN) AppendTextItem(menu, MF_STRING, IDM_CHANGE_PROGRAM, TXT_CHANGE_PROGRAM);
  AppendTextItem(menu, MF_STRING, IDM_CHANGE_KEY, TXT_CHANGE_KEY);
  if (HMENU delay = BuildDelayMenu(record->mode)) AppendTextSubmenu(menu, MF_STRING, delay, TXT_CHANGE_DELAY);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendTextItem(menu, MF_STRING, IDM_DELETE, TXT_DELETE);
  const int choice = TrackRowMenu(dialog, list, row, menu);
  DestroyMenu(menu);
  return choice;
}

// A new program for binding b from the browse dialog; 0 when it was cancelled.
static int ChangeProgram(HWND dialog, int b) {
  HotkeyRecord* record = &GetAppState()->hotkeys[b];
  WCHAR folder[MAX_PATH] = {}, chosen[MAX_PATH] = {};
  if (record->parameter[0]) FolderOfPath(record->parameter, folder, MAX_PATH);
  if (!BrowseForFile(dialog, folder, TEXT("|exe|lnk|"), chosen, ARRAYSIZE(chosen)) || !chosen[0]) return 0;
  // A restart of the program meanwhile may have read a shorter table.
  if (b >= GetAppState()->hotkeyCount) return 0;
  lstrcpynW(GetAppState()->hotkeys[b].parameter, chosen, ARRAYSIZE(GetAppState()->hotkeys[b].parameter));
  return 1;
}

static void BindingCommand(HWND dialog) {
  AppState* app = GetAppState();
  HWND list = GetDlgItem(dialog, IDC_LIST);
  // The mark is -1 when no row was ever selected.
  const int row = static_cast<int>(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0));
  if (row < 0) return;
  WCHAR cell[16] = {};
  LVITEM item = {};
  item.iSubItem = 3;
  item.pszText = cell;
  item.cchTextMax = 16;
  SendMessageW(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  // The rows are sorted by text, so the row number says nothing about the table index; the hidden
  // cell does.
  const int b = StrToInt(cell);
  if (b < 0 || b >= app->hotkeyCount) return;
  const int choice = ShowBindingMenu(dialog, list, row, &app->hotkeys[b]);
  // The menu ran its own message loop, during which the table may have shrunk, so the index is
  // checked again before use.
  if (choice == 0 || b >= app->hotkeyCount) return;
  HotkeyRecord* record = &app->hotkeys[b];
  if (choice == IDM_INSTANT) {
    record->mode = 0;
  } else if (choice >= IDM_AFTER_FIRST && choice < IDM_AFTER_FIRST + 10) {
    // Id 13 gives (13 - 10) * 100 = 300.
    record->mode = (choice - 10) * 100;
  } else if (choice >= IDM_BEFORE_FIRST && choice < IDM_BEFORE_FIRST + 10) {
    // Id 23 gives -(23 - 20) * 100 = -300.
    record->mode = -(choice - 20) * 100;
  } else if (choice == IDM_COMBINATION) {
    const int key = CaptureKey(b, 0);
    // Key 50 is stored as 2050. A result of 0 keeps the old mode.
    if (key) app->hotkeys[b].mode = 2000 + key;
  } else if (choice == IDM_CHANGE_KEY) {
    const int key = CaptureKey(b, 1);
    if (key) app->hotkeys[b].key = static_cast<BYTE>(key);
  } else if (choice == IDM_DELETE) {
    RemoveHotkey(b);
  } else if (choice == IDM_CHANGE_PROGRAM) {
    // A cancelled browse leaves before the save and the refill.
    if (!ChangeProgram(dialog, b)) return;
  } else {
    return;
  }
  SaveHotkeys();
  // Refilling renews the hidden indexes as well as the visible texts.
  FillHotkeyList(list);
}

static INT_PTR CALLBACK HotkeyPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  if (HandlePanelCommon(dialog, message, wParam, lParam, 0, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      InitHotkeyPage(dialog);
      return FALSE;  // the list has the focus
    case WM_COMMAND: {
      const UINT command = LOWORD(wParam);
      if (command == PANEL_OK || command == IDCANCEL) {
        EndDialog(dialog, 1);  // "Done" or Back: the table is saved already
      } else if (command == IDOK) {
        BindingCommand(dialog);
      } else if (command >= IDM_ADD_FIRST && command <= IDM_ADD_RUN) {
        if (GetAppState()->hotkeyCount < HOTKEY_PANEL_LIMIT) AddBinding(dialog, static_cast<int>(command) - 30012, TEXT(""));
      } else if (command >= IDM_PLUGIN_FOLDER) {
        if (GetAppState()->hotkeyCount < HOTKEY_PANEL_LIMIT) AddPluginBinding(dialog, command);
      }
      return TRUE;
    }
  }
  return FALSE;
}

void OpenHotkeyPanel() {
  AppState* app = GetAppState();
  SetHotkeysActive(0);
  PanelPage page = {TEXT("KEL_WNDHOTKEY.CLASS"), GetLangText(TXT_HOTKEYS), IDD_HOTKEYS, HotkeyPageProc, 0, 0};
  RunPanelPage(&page);
  // The submenu went with the soft-key bar's menu.
  app->hotkeyPluginsMenu = HMENU();
  SetHotkeysActive(1);
}
