// The General page: spinner lists, the option list with its check marks, the file explorer's
// edit with a browse button; "OK" writes and applies, Tools resets.
#include "panels/general_panel.h"

#include <aygshell.h>
#include <strsafe.h>
#include <shlobj.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/takeover.h"
#include "panels/panel_frame.h"
#include "screens/message_box.h"

#define GENERAL_CLASS TEXT("KEL_CPGENERAL.CLASS")
#define IDD_GENERAL 127
#define IDM_GENERAL_BAR 30023
#define IDM_RESET_QUICKLAUNCH 31013
#define IDM_RESET_ALL 31014

#define IDC_BROWSE 1001
#define IDC_HOMESCREEN 1010
#define IDC_DOCUMENTS 1011
#define IDC_OPTIONS 1012
#define IDC_EXPLORER 1013
#define IDC_DESKBAR_HOTKEY 1014
#define IDC_DESKBAR_BACK 1016
#define IDC_STARTUP_WAIT 1018

#define OPTION_STARTUP 0    // entry 0 of the option list: the StartUp shortcut
#define OPTION_SKINNING 7   // entry 7: "Global System Skinning", shown on new systems only
#define OPTION_LIST_ROWS 4  // rows the option list is high
#define STARTUP_WAIT_MAX 20

// The folders the documents list offers: the platform's, and the storage card's when present.
struct GeneralDocuments {
  // Entry 0 is the platform's folder and entry 1 the card's, in the same order as the rows of the
  // list, so a row number can be used as an index here.
  WCHAR folders[2][MAX_PATH];
  int count;
};

// Valid only once WM_INITDIALOG has stored the pointer. The structure belongs to OpenGeneralPanel
// and is not freed here.
static GeneralDocuments* Documents(HWND dialog) {
  return reinterpret_cast<GeneralDocuments*>(GetWindowLongW(dialog, DWLP_USER));
}

static void FillToolsMenu(HWND bar) {
  HMENU menu = (HMENU)SendMessageW(bar, SHCMBM_GETSUBMENU, 0, PANEL_CANCEL);
  if (!menu) return;
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  const struct {
    UINT id;
    int text;
  } entries[] = {{PANEL_CANCEL, TXT_CANCEL},
                 {0, 0},
                 {IDM_RESET_QUICKLAUNCH, TXT_RESET_QUICKLAUNCH},
                 {IDM_RESET_ALL, TXT_RESET_ALL_SETTINGS}};
  for (const auto& e : entries) {
    if (!e.id) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    AppendMenuW(menu, MF_STRING, e.id, GetLangText(e.text));
  }
}

static void LayOut(HWND dialog) {
  const int H = PanelRowHeight();
  HFONT listFont = GetPanelFont(1);
  const struct {
    int label;
    int text;
    int control;
    int rows;
  } rows[] = {{1006, TXT_ON_HOMESCREEN, IDC_HOMESCREEN, 1},
              {1009, TXT_TASKBAR_HOTKEY_ON_DESKBAR, IDC_DESKBAR_HOTKEY, 1},
              {1017, TXT_BACK_KEY_ON_DESKBAR, IDC_DESKBAR_BACK, 1},
              {1015, TXT_OPTIONS, IDC_OPTIONS, OPTION_LIST_ROWS},
              {1019, TXT_WAIT_ON_STARTUP, IDC_STARTUP_WAIT, 1},
              {1008, TXT_MY_DOCUMENTS, IDC_DOCUMENTS, 1},
              {1007, TXT_FILE_EXPLORER, IDC_EXPLORER, 1}};
  int row = 0;
  for (const auto& r : rows) {
    row += PlacePanelLabel(dialog, r.label, row, r.text, 0);
    PlacePanelRow(dialog, r.control, row, r.rows, listFont);
    row += r.rows;
  }
  // The edit leaves room on its right for the browse button.
  RECT client;
  GetClientRect(dialog, &client);
  const int editRow = row - 1;
  SetWindowPos(GetDlgItem(dialog, IDC_EXPLORER), HWND(), 2, editRow * H, client.right - 4 - 2 * H, H,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(GetDlgItem(dialog, IDC_BROWSE), HWND(), client.right - 2 - 2 * H, editRow * H, 2 * H, H,
               SWP_NOZORDER | SWP_NOACTIVATE);
  const struct {
    int list;
    int upDown;
  } spinners[] = {{IDC_HOMESCREEN, 5001},
                  {IDC_DESKBAR_HOTKEY, 5002},
                  {IDC_DESKBAR_BACK, 5003},
                  {IDC_STARTUP_WAIT, 5004},
                  {IDC_DOCUMENTS, 5005}};
  for (const auto& s : spinners) AttachPanelSpinner(dialog, s.list, s.upDown);
}

static void FillOptions(HWND dialog) {
  const AppState* app = GetAppState();
  const int texts[] = {TXT_RUN_ON_STARTUP,        TXT_SHOW_CLOCK_ON_TRAY, TXT_SHOW_CLOCK_ON_TASKBAR,
                       TXT_SHOW_CLOCK_ON_DESKBAR, TXT_SHOW_START_TEXT,    TXT_SHOW_TASK_TEXT,
                       TXT_TRAY_CLOCK_12H,        TXT_GLOBAL_SKINNING};
  const int count = app->oldOs ? OPTION_SKINNING : OPTION_SKINNING + 1;
  for (int i = 0; i < count; ++i) {
    SendDlgItemMessageW(dialog, IDC_OPTIONS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetLangText(texts[i])));
    int on;
    if (i == OPTION_STARTUP)
      on = FindStartUpLink(0);
    else if (i == OPTION_SKINNING)
      on = !(app->generalSettings & GS_NO_SKINNING);
    else
      on = (app->generalSettings >> (i - 1)) & 1;
    SendDlgItemMessageW(dialog, IDC_OPTIONS, LB_SETSEL, on ? TRUE : FALSE, i);
  }
}

static void InitGeneralDialog(HWND dialog) {
  AppState* app = GetAppState();
  HWND bar = InitPanelDialog(dialog, TXT_GENERAL, IDM_GENERAL_BAR, TXT_OK, TXT_TOOLS);
  FillToolsMenu(bar);
  LayOut(dialog);

  const int homescreen[] = {TXT_DISABLE, TXT_SHOW_DESKBAR, TXT_KELVANE_START_MENU, TXT_KELVANE_TASKBAR};
  FillPanelList(dialog, IDC_HOMESCREEN, homescreen, 4, app->takeoverMode);
  const int hotkey[] = {TXT_DISABLE, TXT_SHOW_PLUGINS, TXT_SHOW_GADGETS},
            back[] = {TXT_DEFAULT, TXT_SHOW_PLUGINS, TXT_SHOW_GADGETS};
  FillPanelList(dialog, IDC_DESKBAR_HOTKEY, hotkey, 3, static_cast<int>(app->deskbarBehavior & 0xFFFF));
  FillPanelList(dialog, IDC_DESKBAR_BACK, back, 3, static_cast<int>(app->deskbarBehavior >> 16));
  FillOptions(dialog);

  for (int s = 0; s <= STARTUP_WAIT_MAX; ++s) {
    WCHAR entry[LANG_TEXT_MAX + 16];
    StringCchPrintfW(entry, ARRAYSIZE(entry), TEXT("%i %s"), s, GetLangText(TXT_SECONDS));
    SendDlgItemMessageW(dialog, IDC_STARTUP_WAIT, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  }
  DWORD wait = 0;
  ReadSetting(TEXT("startup_wait"), REG_DWORD, &wait, 0);
  SendDlgItemMessageW(dialog, IDC_STARTUP_WAIT, LB_SETCURSEL, wait <= STARTUP_WAIT_MAX ? wait : static_cast<WPARAM>(-1),
                      0);

  GeneralDocuments* documents = Documents(dialog);
  SHGetSpecialFolderPath(HWND(), documents->folders[0], CSIDL_PERSONAL, FALSE);
  documents->count = 1 + CardDocumentsFolder(documents->folders[1], MAX_PATH);
  for (int i = 0; i < documents->count; ++i)
    SendDlgItemMessageW(dialog, IDC_DOCUMENTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(documents->folders[i]));
  const int onCard = documents->count > 1 && !_wcsicmp(app->documentsFolder, documents->folders[1]);
  SendDlgItemMessageW(dialog, IDC_DOCUMENTS, LB_SETCURSEL, onCard ? 1 : 0, 0);

  WCHAR explorer[MAX_PATH + 1] = {};
  ReadSetting(TEXT("file_explorer"), REG_SZ, explorer, MAX_PATH);
  SendDlgItemMessageW(dialog, IDC_EXPLORER, EM_LIMITTEXT, MAX_PATH, 0);
  SetDlgItemTextW(dialog, IDC_EXPLORER, explorer);
  SetFocus(GetDlgItem(dialog, IDC_HOMESCREEN));
}

static void BrowseExplorer(HWND dialog) {
  WCHAR current[MAX_PATH] = {}, folder[MAX_PATH] = {}, chosen[MAX_PATH] = {};
  GetDlgItemTextW(dialog, IDC_EXPLORER, current, MAX_PATH);
  if (current[0]) FolderOfPath(current, folder, MAX_PATH);
  if (BrowseForFile(dialog, folder, TEXT("|exe|"), chosen, ARRAYSIZE(chosen))) SetDlgItemTextW(dialog, IDC_EXPLORER, chosen);
}

// LB_GETSEL gives a negative value for a row that does not exist, so testing for more than 0
// treats a missing row as not selected.
static int Selected(HWND dialog, int id, int entry) {
  return SendDlgItemMessageW(dialog, id, LB_GETSEL, static_cast<WPARAM>(entry), 0) > 0;
}

// "OK": every setting written and put in force; 1 when the skinning changed (a restart).
static int SaveGeneral(HWND dialog) {
  AppState* app = GetAppState();
  SetCursor(LoadCursorW(HINSTANCE(), IDC_WAIT));
  const int skinningWas = !(app->generalSettings & GS_NO_SKINNING);

  const DWORD wait = static_cast<DWORD>(PanelListSelection(dialog, IDC_STARTUP_WAIT));
  const DWORD takeover = static_cast<DWORD>(PanelListSelection(dialog, IDC_HOMESCREEN));
  const DWORD deskbar = static_cast<DWORD>(PanelListSelection(dialog, IDC_DESKBAR_BACK)) << 16 |
                        static_cast<DWORD>(PanelListSelection(dialog, IDC_DESKBAR_HOTKEY));
  WCHAR explorer[MAX_PATH + 1] = {};
  GetDlgItemTextW(dialog, IDC_EXPLORER, explorer, MAX_PATH + 1);
  DWORD general = 0;
  for (int i = 1; i < OPTION_SKINNING; ++i)
    if (Selected(dialog, IDC_OPTIONS, i)) general |= 1u << (i - 1);
  if (app->oldOs || !Selected(dialog, IDC_OPTIONS, OPTION_SKINNING)) general |= GS_NO_SKINNING;

  if (Selected(dialog, IDC_OPTIONS, OPTION_STARTUP))
    CreateStartUpLink();
  else
    FindStartUpLink(1);

  const GeneralDocuments* documents = Documents(dialog);
  const int card = PanelListSelection(dialog, IDC_DOCUMENTS);
  const WCHAR* folder = documents->folders[card < documents->count ? card : 0];

  WriteSetting(TEXT("startup_wait"), REG_DWORD, &wait);
  WriteSetting(TEXT("on_homescreen"), REG_DWORD, &takeover);
  WriteSetting(TEXT("deskbar_behavior"), REG_DWORD, &deskbar);
  WriteSetting(TEXT("file_explorer"), REG_SZ, explorer);
  WriteSetting(TEXT("general_settings"), REG_DWORD, &general);
  WriteSetting(TEXT("my_documents"), REG_SZ, folder);

  // Put in force: the takeover again in its mode, the tray clock redrawn by the main thread.
  StopTakeover(1);
  app->takeoverMode = static_cast<BYTE>(takeover);
  app->deskbarBehavior = deskbar;
  app->generalSettings = general;
  lstrcpynW(app->documentsFolder, folder, MAX_PATH + 1);
  StartTakeover();
  PostMessageW(app->mainWnd, WM_KEL_CLOCKREFRESH, 0, 0);
  SetCursor(HCURSOR());
  return skinningWas != !(general & GS_NO_SKINNING);
}

// The two resets ask first (default "No", 10 seconds).
static int AskSure(HWND dialog, int title) {
  return (ShowMessageBox(dialog, GetLangText(title), GetLangText(TXT_ARE_YOU_SURE), GetLangText(TXT_YES),
                         GetLangText(TXT_NO), 0, 10) &
          0xFFFF) == MSGBOX_FIRST;
}

static INT_PTR CALLBACK GeneralDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  if (HandlePanelCommon(dialog, message, wParam, lParam, PANEL_BACK_TO_EDIT, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongW(dialog, DWLP_USER, lParam);
      InitGeneralDialog(dialog);
      return FALSE;  // the first list has the focus
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:  // Action on the edit browses as the button does
          if (GetFocus() == GetDlgItem(dialog, IDC_EXPLORER)) BrowseExplorer(dialog);
          return TRUE;
        case IDC_BROWSE:
          BrowseExplorer(dialog);
          return TRUE;
        case PANEL_OK: {
          const int restart = SaveGeneral(dialog);
          EndDialog(dialog, 1);
          if (restart) PostMessageW(GetAppState()->mainWnd, WM_KEL_RESTART, 0, 0);
          return TRUE;
        }
        case PANEL_CANCEL:
        case PANEL_BACK:  // not on the edit: leaves the page
          EndDialog(dialog, 0);
          return TRUE;
        case IDM_RESET_QUICKLAUNCH:
          if (AskSure(dialog, TXT_RESET_QUICKLAUNCH)) DeleteSetting(TEXT("quick_launch"));
          return TRUE;
        case IDM_RESET_ALL:
          if (AskSure(dialog, TXT_RESET_ALL_SETTINGS)) {
            ResetAllSettings();
            EndDialog(dialog, 0);
            PostMessageW(GetAppState()->mainWnd, WM_KEL_RESTART, 0, 0);
          }
          return TRUE;
      }
      break;
  }
  return FALSE;
}

void OpenGeneralPanel() {
  GeneralDocuments documents = {};
  const PanelPage page = {GENERAL_CLASS, TEXT(""), IDD_GENERAL, GeneralDialogProc, reinterpret_cast<LPARAM>(&documents), 0};
  RunPanelPage(&page);
}
