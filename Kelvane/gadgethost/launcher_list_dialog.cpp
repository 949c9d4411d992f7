// The popup launcher's configuration: its title and up to nine entries (programs, shortcuts or
// separator lines) in a list that the option menu adds to, reorders and deletes from. Nothing
// is written before "Done".
#include <aygshell.h>
#include <commctrl.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/paths.h"
#include "core/settings.h"
#include "gadgethost/builtin_gadgets.h"
#include "panels/page_lists.h"
#include "panels/panel_frame.h"

#define IDD_LAUNCHER_LIST 128
#define IDM_LAUNCHER_BAR 30023
#define IDC_LIST 1010
#define IDC_TITLE_LABEL 1006
#define IDC_TITLE 1013
#define IDM_ADD 30013
#define IDM_SEPARATOR 30014
#define IDM_MOVE_UP 30015
#define IDM_MOVE_DOWN 30016
#define IDM_DELETE 30017
#define IDM_TITLE 30018
#define IDM_QUIT 30019
#define SEPARATOR_TEXT TEXT("----------")
// Column 0 carries the row number, this one the text the user reads, and COLUMN_VALUE the full
// stored string in a column of zero width. Saving reads COLUMN_VALUE alone.
#define COLUMN_SHOWN 1
#define COLUMN_VALUE 2

static HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_LIST); }
static int RowCount(HWND dialog) { return static_cast<int>(SendMessageW(List(dialog), LVM_GETITEMCOUNT, 0, 0)); }
// Starting at -1 searches from the first row. The result is -1 when nothing is selected, which
// callers must test before using it as a row.
static int SelectedRow(HWND dialog) {
  return static_cast<int>(SendMessageW(List(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

static void SetCell(HWND dialog, int row, int column, const WCHAR* text) {
  LVITEM item = {};
  item.iSubItem = column;
  item.pszText = const_cast<WCHAR*>(text);
  SendMessageW(List(dialog), LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

static void GetCell(HWND dialog, int row, int column, WCHAR* text, int textCch) {
  text[0] = 0;
  LVITEM item = {};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = textCch;
  SendMessageW(List(dialog), LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// The state change makes the list send LVN_ITEMCHANGED, so LauncherListProc also refreshes the
// option menu.
static void Select(HWND dialog, int row) {
  LVITEM item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = item.stateMask;
  SendMessageW(List(dialog), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  SendMessageW(List(dialog), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// A row for a stored value: the separator line, or the file name part of the path.
static void AppendRow(HWND dialog, const WCHAR* value) {
  LVITEM item = {};
  item.mask = LVIF_TEXT;
  item.iItem = RowCount(dialog);
  item.pszText = const_cast<WCHAR*>(TEXT(""));
  int row = static_cast<int>(SendMessageW(List(dialog), LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return;
  SetCell(dialog, row, COLUMN_SHOWN, wcscmp(value, TEXT("-")) == 0 ? SEPARATOR_TEXT : FileNameOfPath(value));
  SetCell(dialog, row, COLUMN_VALUE, value);
}

// The option menu follows the list: what cannot be done is greyed.
static void UpdateOptions(HWND dialog) {
  // Null when the menu bar gave no submenu, and again after the dialog has closed.
  HMENU menu = GetAppState()->launcherOptionsMenu;
  if (!menu) return;
  // Example with 3 rows and row 2 selected: moving up is possible, moving down is not because 2 <
  // 2 fails. With no selection, selected is -1 and both moves and the deletion are greyed.
  const int rows = RowCount(dialog), selected = SelectedRow(dialog);
  const struct {
    UINT id;
    int enabled;
  } states[] = {{IDM_ADD, rows < LAUNCHER_ENTRIES},
                {IDM_SEPARATOR, rows < LAUNCHER_ENTRIES},
                {IDM_MOVE_UP, selected > 0},
                {IDM_MOVE_DOWN, selected >= 0 && selected < rows - 1},
                {IDM_DELETE, selected >= 0}};
  for (const auto& s : states) EnableMenuItem(menu, s.id, MF_BYCOMMAND | (s.enabled ? MF_ENABLED : MF_GRAYED));
}

// After every change: the rows numbered 1 to N, the selection on row, the menu updated.
static void Renumber(HWND dialog, int row) {
  const int rows = RowCount(dialog);
  for (int i = 0; i < rows; ++i) {
    WCHAR number[8];
    StringCchPrintfW(number, ARRAYSIZE(number), TEXT("%i"), i + 1);
    SetCell(dialog, i, 0, number);
  }
  if (rows > 0) Select(dialog, row < 0 ? 0 : row >= rows ? rows - 1 : row);
  UpdateOptions(dialog);
}

static void SwapRows(HWND dialog, int a, int b) {
  WCHAR shownA[MAX_PATH], valueA[MAX_PATH], shownB[MAX_PATH], valueB[MAX_PATH];
  GetCell(dialog, a, COLUMN_SHOWN, shownA, ARRAYSIZE(shownA));
  GetCell(dialog, a, COLUMN_VALUE, valueA, ARRAYSIZE(valueA));
  GetCell(dialog, b, COLUMN_SHOWN, shownB, ARRAYSIZE(shownB));
  GetCell(dialog, b, COLUMN_VALUE, valueB, ARRAYSIZE(valueB));
  SetCell(dialog, a, COLUMN_SHOWN, shownB);
  SetCell(dialog, a, COLUMN_VALUE, valueB);
  SetCell(dialog, b, COLUMN_SHOWN, shownA);
  SetCell(dialog, b, COLUMN_VALUE, valueA);
}

static void FillOptionMenu(HWND bar) {
  HMENU menu = (HMENU)SendMessageW(bar, SHCMBM_GETSUBMENU, 0, PANEL_CANCEL);
  GetAppState()->launcherOptionsMenu = menu;
  if (!menu) return;
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  const struct {
    UINT id;
    int text;
  } entries[] = {{IDM_ADD, TXT_ADD},
                 {IDM_SEPARATOR, TXT_SEPARATOR},
                 {0, 0},
                 {IDM_MOVE_UP, TXT_MOVE_UP},
                 {IDM_MOVE_DOWN, TXT_MOVE_DOWN},
                 {IDM_DELETE, TXT_DELETE},
                 {0, 0},
                 {IDM_TITLE, TXT_TITLE},
                 {IDM_QUIT, TXT_CANCEL}};
  for (const auto& e : entries) {
    if (!e.id) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    AppendMenuW(menu, MF_STRING, e.id, GetLangText(e.text));
  }
}

static void InitLauncherList(HWND dialog) {
  const AppState* app = GetAppState();
  HWND bar = InitPanelDialog(dialog, TXT_POPUP_LAUNCHER, IDM_LAUNCHER_BAR, TXT_DONE, TXT_OPTIONS);
  RECT client;
  GetClientRect(dialog, &client);
  const int H = PanelRowHeight(), W = client.right;
  HWND label = CreateWindowExW(0, TEXT("Static"), GetLangText(TXT_TITLE), WS_CHILD | WS_VISIBLE, 2, H / 5, 3 * H,
                               H - H / 5, dialog, HMENU(IDC_TITLE_LABEL), app->instance, nullptr);
  if (label) SendMessageW(label, WM_SETFONT, (WPARAM)GetPanelFont(0), TRUE);
  CreateWindowExW(0, TEXT("Edit"), GetLangText(TXT_POPUP_LAUNCHER),
                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 3 * H + 2, 1, W - 2 - (3 * H + 2), H,
                  dialog, HMENU(IDC_TITLE), app->instance, nullptr);
  HWND list = List(dialog);
  SetWindowPos(list, HWND(), 0, H + 3, W, PanelClientBottom(dialog) - (H + 3), SWP_NOZORDER);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  AddListColumn(list, 0, TEXT("*"), H);
  AddListColumn(list, COLUMN_SHOWN, GetLangText(TXT_ITEMS), W - H);
  AddListColumn(list, COLUMN_VALUE, TEXT(""), 0);
  FillOptionMenu(bar);

  for (int i = 0; i < LAUNCHER_ENTRIES; ++i) {
    WCHAR name[16], value[MAX_PATH] = {};
    StringCchPrintfW(name, ARRAYSIZE(name), TEXT("launcher%i"), i);
    if (ReadKeyValue(app->gadgetKey, name, REG_SZ, value, MAX_PATH - 1) && value[0]) AppendRow(dialog, value);
  }
  WCHAR title[MAX_PATH] = {};
  if (ReadKeyValue(app->gadgetKey, TEXT("title"), REG_SZ, title, MAX_PATH - 1) && title[0])
    SetDlgItemTextW(dialog, IDC_TITLE, title);
  Renumber(dialog, 0);
  SetFocus(list);
}

static void StoreLauncherList(HWND dialog) {
  HKEY key = GetAppState()->gadgetKey;
  for (int i = 0; i < LAUNCHER_ENTRIES; ++i) {
    WCHAR name[16];
    StringCchPrintfW(name, ARRAYSIZE(name), TEXT("launcher%i"), i);
    if (key) RegDeleteValueW(key, name);
  }
  const int rows = RowCount(dialog);
  for (int i = 0; i < rows && i < LAUNCHER_ENTRIES; ++i) {
    WCHAR name[16], value[MAX_PATH];
    StringCchPrintfW(name, ARRAYSIZE(name), TEXT("launcher%i"), i);
    GetCell(dialog, i, COLUMN_VALUE, value, ARRAYSIZE(value));
    WriteKeyValue(key, name, REG_SZ, value);
  }
  WCHAR title[MAX_PATH] = {};
  GetDlgItemTextW(dialog, IDC_TITLE, title, MAX_PATH);
  WriteKeyValue(key, TEXT("title"), REG_SZ, title);
}

static void LauncherCommand(HWND dialog, UINT command) {
  const int rows = RowCount(dialog), selected = SelectedRow(dialog);
  switch (command) {
    case IDM_ADD: {
      if (rows >= LAUNCHER_ENTRIES) return;
      WCHAR folder[MAX_PATH], chosen[MAX_PATH] = {};
      BrowseStartFolder(TEXT(""), folder, ARRAYSIZE(folder));
      if (!BrowseForFile(dialog, folder, TEXT("|exe|lnk|"), chosen, ARRAYSIZE(chosen)) || !chosen[0]) return;
      AppendRow(dialog, chosen);
      Renumber(dialog, rows);
      return;
    }
    case IDM_SEPARATOR:
      if (rows >= LAUNCHER_ENTRIES) return;
      AppendRow(dialog, TEXT("-"));
      Renumber(dialog, rows);
      return;
    case IDM_MOVE_UP:
      if (selected <= 0) return;
      SwapRows(dialog, selected, selected - 1);
      Renumber(dialog, selected - 1);
      return;
    case IDM_MOVE_DOWN:
      if (selected < 0 || selected >= rows - 1) return;
      SwapRows(dialog, selected, selected + 1);
      Renumber(dialog, selected + 1);
      return;
    case IDM_DELETE:
      if (selected < 0) return;
      SendMessageW(List(dialog), LVM_DELETEITEM, static_cast<WPARAM>(selected), 0);
      Renumber(dialog, selected > 0 ? selected - 1 : 0);
      return;
    case IDM_TITLE:
      SetFocus(GetDlgItem(dialog, IDC_TITLE));
      SendDlgItemMessageW(dialog, IDC_TITLE, EM_SETSEL, 0, -1);
      return;
    case IDM_QUIT:
      EndDialog(dialog, 0);
      return;
    case PANEL_OK:  // "Done"
      StoreLauncherList(dialog);
      EndDialog(dialog, 1);
      return;
  }
}

static INT_PTR CALLBACK LauncherListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  if (HandlePanelCommon(dialog, message, wParam, lParam, PANEL_BACK_TO_EDIT, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      InitLauncherList(dialog);
      // FALSE keeps the focus that InitLauncherList gave to the list.
      return FALSE;
    case WM_COMMAND:
      LauncherCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_NOTIFY:
      // A new selection changes which moves are possible, even when no row was changed.
      if (reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ITEMCHANGED) UpdateOptions(dialog);
      break;
  }
  return FALSE;
}

void WINAPI LauncherListDialog(HWND owner, KelGadgetInfo* slot) {
  AppState* app = GetAppState();
  // Set before the dialog exists: its initialization reads the entries through this key and "Done"
  // writes them to it.
  app->gadgetKey = slot->key;
  const int ownFonts = CreatePanelFonts();
  DialogBoxParamW(app->instance, MAKEINTRESOURCEW(IDD_LAUNCHER_LIST), owner, LauncherListProc, 0);
  if (ownFonts) DeletePanelFonts();
  // The dialog is gone, so the kept menu handle must not be used by a later UpdateOptions.
  app->launcherOptionsMenu = HMENU();
}
