// The Gadgets page: the configured gadgets in bar order, an add menu of the built-in gadgets and
// the libraries, and per row a menu to move, configure or delete it. Every action goes straight
// to the registry; the list is always read fresh.
#include <aygshell.h>
#include <commctrl.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "gadgethost/gadgets.h"
#include "panels/gadget_panel.h"
#include "panels/page_lists.h"
#include "panels/panel_frame.h"
#include "panels/settings_pages.h"
#include "screens/message_box.h"

#define IDD_GADGETS 128
#define IDM_GADGET_BAR 30023
#define IDC_LIST 1010
#define IDM_ADD_SHORTCUT 30013  // .. 30017: the built-in gadgets
#define IDM_ADD_KEYLOCK 30017
// Libraries take the ids from here upwards, one each. GadgetPageProc treats a command at or above
// this value as a library unless an earlier test took it, so a new fixed command must stay below.
#define IDM_LIBRARY_FIRST 30022
#define NOTICE_SECONDS 10

static const WCHAR* const builtinNames[] = {TEXT(":SHORTCUT:"), TEXT(":SYSLAUNCH:"), TEXT(":VOLUME:"), TEXT(":PROFILES:"), TEXT(":KEYLOCK:")};
static const int builtinTexts[] = {TXT_SHORTCUT, TXT_POPUP_LAUNCHER, TXT_VOLUME_CONTROL, TXT_PROFILE, TXT_LOCK_KEYPAD};

static HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_LIST); }

void ShowNoConfiguration(HWND owner) {
  ShowMessageBox(owner, GetLangText(TXT_CONFIGURATION), GetLangText(TXT_NO_CONFIGURATION), GetLangText(TXT_OK), nullptr,
                 1, NOTICE_SECONDS);
}

static void ShowInvalidLibrary(HWND owner, const WCHAR* name) {
  WCHAR text[MAX_PATH + LANG_TEXT_MAX + 8];
  StringCchPrintfW(text, MAX_PATH + LANG_TEXT_MAX + 8, TEXT("\"%s\" %s"), name, GetLangText(TXT_NOT_GADGET_LIBRARY));
  ShowMessageBox(owner, GetLangText(TXT_GADGETS), text, GetLangText(TXT_OK), nullptr, 1, NOTICE_SECONDS);
}

// The result points either into the text table or into the slot, so it must be used before the
// next text fetch and before the set is unloaded.
static const WCHAR* GadgetLabel(const GadgetSlot* slot) {
  for (int i = 0; i < 5; ++i)
    if (wcscmp(slot->regName, builtinNames[i]) == 0) return GetLangText(builtinTexts[i]);
  return slot->regName;
}

static void SetCell(HWND list, int row, int column, const WCHAR* text) {
  LVITEM cell = {};
  cell.iSubItem = column;
  cell.pszText = const_cast<WCHAR*>(text);
  SendMessageW(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// Fills the list fresh from the registry, then walks the selection down to row target.
static void FillGadgetList(HWND dialog, int target) {
  HWND list = List(dialog);
  GadgetSet set;
  LoadAllGadgets(&set);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (int i = 0; i < set.count; ++i) {
    const GadgetSlot* slot = &set.slots[i];
    WCHAR first[MAX_PATH + 16];
    StringCchPrintfW(first, MAX_PATH + 16, TEXT("%02i. %s"), static_cast<int>(slot->order), GadgetLabel(slot));
    LVITEM item = {};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = first;
    const int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0) continue;
    WCHAR name[32];
    lstrcpynW(name, slot->info.name, ARRAYSIZE(name));
    SetCell(list, row, 1, name);
    SetCell(list, row, 2, slot->subKey);
  }
  UnloadAllGadgets(&set);
  // The list's own keys select the row, as a user would.
  for (int i = 0; i <= target; ++i) {
    PostKeybdMessage(list, VK_DOWN, KeyStateDownFlag, 0, nullptr, nullptr);
    PostKeybdMessage(list, VK_DOWN, 0, 0, nullptr, nullptr);
  }
}

// "More": the libraries of the gadgets folder, then the plug-ins registered by path.
static HMENU BuildLibraryMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return menu;
  UINT id = IDM_LIBRARY_FIRST;
  WCHAR pattern[MAX_PATH];
  WIN32_FIND_DATAW found;
  HANDLE find = INVALID_HANDLE_VALUE;
  // A pattern that does not fit lists nothing: cut, it could match other files.
  if (SUCCEEDED(StringCchPrintfW(pattern, MAX_PATH, TEXT("%s\\gadgets\\*.dll"), GetAppState()->programFolder)))
    find = FindFirstFileW(pattern, &found);
  int files = 0;
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      AppendMenuW(menu, MF_STRING, id++, found.cFileName);
      ++files;
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  HKEY gadgets;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, GADGETS_KEY, 0, KEY_READ, &gadgets) != ERROR_SUCCESS) return menu;
  DWORD values = 0;
  RegQueryInfoKeyW(gadgets, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  if (values && files) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  for (DWORD i = 0; i < values; ++i) {
    WCHAR name[MAX_PATH];
    DWORD nameCch = MAX_PATH;
    if (RegEnumValueW(gadgets, i, name, &nameCch, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
      AppendMenuW(menu, MF_STRING, id++, name);
  }
  RegCloseKey(gadgets);
  return menu;
}

static void BuildAddMenu(HWND bar) {
  AppState* app = GetAppState();
  app->gadgetLibraryMenu = HMENU();
  HMENU menu = (HMENU)SendMessageW(bar, SHCMBM_GETSUBMENU, 0, PANEL_CANCEL);
  if (!menu) return;
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  for (int i = 0; i < 5; ++i) AppendTextItem(menu, MF_STRING, IDM_ADD_SHORTCUT + i, builtinTexts[i]);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  app->gadgetLibraryMenu = BuildLibraryMenu();
  if (app->gadgetLibraryMenu) AppendTextSubmenu(menu, MF_STRING, app->gadgetLibraryMenu, TXT_MORE);
}

static void InitGadgetPage(HWND dialog) {
  HWND bar = InitPanelDialog(dialog, TXT_GADGETS, IDM_GADGET_BAR, TXT_DONE, TXT_ADD);
  RECT client;
  GetClientRect(dialog, &client);
  HWND list = List(dialog);
  SetWindowPos(list, HWND(), 0, 0, client.right, client.bottom, SWP_NOZORDER);
  // The two-digit order numbers keep the sorted rows in bar order.
  SetWindowLongW(list, GWL_STYLE, GetWindowLongW(list, GWL_STYLE) | LVS_SORTASCENDING | LVS_SHOWSELALWAYS);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  AddListColumn(list, 0, GetLangText(TXT_GADGETS), client.right / 2);
  AddListColumn(list, 1, GetLangText(TXT_TITLE), client.right / 2);
  AddListColumn(list, 2, TEXT(""), 0);
  BuildAddMenu(bar);
  FillGadgetList(dialog, -1);
  SetFocus(list);
}

static int AskDelete(HWND dialog) {
  return (ShowMessageBox(dialog, GetLangText(TXT_DELETE), GetLangText(TXT_ARE_YOU_SURE), GetLangText(TXT_YES),
                         GetLangText(TXT_NO), 0, NOTICE_SECONDS) &
          0xFFFF) == MSGBOX_FIRST;
}

static void RowCommand(HWND dialog) {
  HWND list = List(dialog);
  const int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (row < 0) return;
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  AppendTextItem(menu, MF_STRING | (row == 0 ? MF_GRAYED : 0), GADGET_MOVE_UP, TXT_MOVE_UP);
  AppendTextItem(menu, MF_STRING | (row == rows - 1 ? MF_GRAYED : 0), GADGET_MOVE_DOWN, TXT_MOVE_DOWN);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendTextItem(menu, MF_STRING, GADGET_CONFIGURE, TXT_CONFIGURATION);
  AppendTextItem(menu, MF_STRING, GADGET_DELETE, TXT_DELETE);
  const int choice = TrackRowMenu(dialog, list, row, menu);
  DestroyMenu(menu);
  if (choice < GADGET_MOVE_UP || choice > GADGET_DELETE) return;
  if ((choice == GADGET_MOVE_UP && row == 0) || (choice == GADGET_MOVE_DOWN && row == rows - 1)) return;
  if (choice == GADGET_DELETE && !AskDelete(dialog)) return;
  WCHAR subKey[GADGET_SUBKEY_MAX + 1] = {};
  LVITEM item = {};
  item.iSubItem = 2;
  item.pszText = subKey;
  item.cchTextMax = GADGET_SUBKEY_MAX + 1;
  SendMessageW(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  FillGadgetList(dialog, GadgetRowAction(dialog, subKey, choice));
}

static void AddGadget(HWND dialog, const WCHAR* name) {
  if (!AddGadgetByName(dialog, name)) {
    ShowInvalidLibrary(dialog, name);
    FillGadgetList(dialog, -1);
    return;
  }
  // The count is taken before the refill and is therefore the index of the added last row: with 4
  // rows before, target 4 is the fifth row.
  FillGadgetList(dialog, static_cast<int>(SendMessageW(List(dialog), LVM_GETITEMCOUNT, 0, 0)));
}

static void AddLibrary(HWND dialog, UINT id) {
  WCHAR name[MAX_PATH + 1] = {};
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_TYPE;
  info.dwTypeData = name;
  info.cch = MAX_PATH;
  // An id that matches no entry of the library menu adds nothing.
  if (!GetMenuItemInfoW(GetAppState()->gadgetLibraryMenu, id, FALSE, &info) || !name[0]) return;
  AddGadget(dialog, name);
}

static INT_PTR CALLBACK GadgetPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  if (HandlePanelCommon(dialog, message, wParam, lParam, 0, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      InitGadgetPage(dialog);
      return FALSE;
    case WM_COMMAND: {
      const UINT command = LOWORD(wParam);
      // Both ways out end alike, because there are no pending changes to keep or discard.
      if (command == PANEL_OK || command == IDCANCEL) EndDialog(dialog, 1);
      else if (command == IDOK) RowCommand(dialog);
      else if (command >= IDM_ADD_SHORTCUT && command <= IDM_ADD_KEYLOCK) AddGadget(dialog, builtinNames[command - IDM_ADD_SHORTCUT]);
      else if (command >= IDM_LIBRARY_FIRST) AddLibrary(dialog, command);
      return TRUE;
    }
  }
  return FALSE;
}

void OpenGadgetPanel() {
  PanelPage page = {TEXT("KEL_GADGETCPANEL.CLASS"), GetLangText(TXT_GADGETS), IDD_GADGETS, GadgetPageProc, 0, 0};
  RunPanelPage(&page);
  GetAppState()->gadgetLibraryMenu = HMENU();
}
