// The shortcut gadget's configuration: file (with its browse button), parameters and title of a
// single-program shortcut, on the settings pages' frame behaviour; written only on OK.
#include <strsafe.h>
#include <shlobj.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/paths.h"
#include "core/settings.h"
#include "gadgethost/builtin_gadgets.h"
#include "panels/panel_frame.h"

#define IDD_SHORTCUT 57664
#define IDC_BROWSE 1001
#define IDC_FILE_LABEL 1006
#define IDC_PARAM_LABEL 1007
#define IDC_TITLE_LABEL 1008
#define IDC_PATH 1013
#define IDC_TITLE 1027
#define IDC_PARAM 1031
// Counted without the terminating null. The limit is applied when typing, when loading and when a
// browsed file supplies the title.
#define SHORTCUT_TITLE_MAX 31

void BrowseStartFolder(const WCHAR* path, WCHAR* folder, int folderCch) {
  if (path[0] && wcschr(path, TEXT('\\'))) {
    FolderOfPath(path, folder, folderCch);
    return;
  }
  WCHAR windows[MAX_PATH] = {};
  SHGetSpecialFolderPath(HWND(), windows, CSIDL_WINDOWS, FALSE);
  StringCchPrintfW(folder, static_cast<size_t>(folderCch), TEXT("%s\\%s"), windows, TEXT("Start Menu"));
}

static void InitShortcutDialog(HWND dialog) {
  const AppState* app = GetAppState();
  InitPanelDialog(dialog, TXT_SHORTCUT, PANEL_OK_CANCEL_BAR, TXT_OK, TXT_CANCEL);
  RECT client;
  GetClientRect(dialog, &client);
  const int H = PanelRowHeight(), W = client.right;
  int row = PlacePanelLabel(dialog, IDC_FILE_LABEL, 0, TXT_FILE, 0);
  // The path leaves room for its browse button, two rows wide, at its right.
  SetWindowPos(GetDlgItem(dialog, IDC_PATH), HWND(), 2, row * H, W - 4 - 2 * H, H, SWP_NOZORDER);
  SetWindowPos(GetDlgItem(dialog, IDC_BROWSE), HWND(), W - 2 - 2 * H, row * H, 2 * H, H, SWP_NOZORDER);
  ++row;
  row += PlacePanelLabel(dialog, IDC_PARAM_LABEL, row, TXT_PARAMETERS, 0);
  PlacePanelRow(dialog, IDC_PARAM, row++, 1, HFONT());
  row += PlacePanelLabel(dialog, IDC_TITLE_LABEL, row, TXT_TITLE, 0);
  PlacePanelRow(dialog, IDC_TITLE, row, 1, HFONT());
  SendDlgItemMessageW(dialog, IDC_TITLE, EM_LIMITTEXT, SHORTCUT_TITLE_MAX, 0);
  // The path and its parameters take no more than is stored, so none is stored cut.
  SendDlgItemMessageW(dialog, IDC_PATH, EM_LIMITTEXT, MAX_PATH - 1, 0);
  SendDlgItemMessageW(dialog, IDC_PARAM, EM_LIMITTEXT, MAX_PATH - 1, 0);

  WCHAR path[MAX_PATH] = {}, param[MAX_PATH] = {}, title[MAX_PATH];
  lstrcpynW(title, GetLangText(TXT_SHORTCUT), MAX_PATH);
  ReadKeyValue(app->gadgetKey, TEXT("path"), REG_SZ, path, MAX_PATH - 1);
  ReadKeyValue(app->gadgetKey, TEXT("param"), REG_SZ, param, MAX_PATH - 1);
  ReadKeyValue(app->gadgetKey, TEXT("title"), REG_SZ, title, MAX_PATH - 1);
  title[SHORTCUT_TITLE_MAX] = 0;
  SetDlgItemTextW(dialog, IDC_PATH, path);
  SetDlgItemTextW(dialog, IDC_PARAM, param);
  SetDlgItemTextW(dialog, IDC_TITLE, title);
  SetFocus(GetDlgItem(dialog, IDC_PATH));
}

static void BrowseShortcut(HWND dialog) {
  WCHAR path[MAX_PATH] = {}, folder[MAX_PATH], chosen[MAX_PATH] = {};
  GetDlgItemTextW(dialog, IDC_PATH, path, MAX_PATH);
  BrowseStartFolder(path, folder, ARRAYSIZE(folder));
  if (!BrowseForFile(dialog, folder, TEXT("|exe|lnk|"), chosen, ARRAYSIZE(chosen)) || !chosen[0]) return;
  SetDlgItemTextW(dialog, IDC_PATH, chosen);
  SHFILEINFO file = {};
  SHGetFileInfo(chosen, 0, &file, sizeof(file), SHGFI_DISPLAYNAME);
  file.szDisplayName[SHORTCUT_TITLE_MAX] = 0;
  SetDlgItemTextW(dialog, IDC_TITLE, file.szDisplayName);
}

static void StoreShortcut(HWND dialog) {
  HKEY key = GetAppState()->gadgetKey;
  const struct {
    int control;
    const WCHAR* value;
  } fields[] = {{IDC_PATH, TEXT("path")}, {IDC_PARAM, TEXT("param")}, {IDC_TITLE, TEXT("title")}};
  for (const auto& f : fields) {
    WCHAR text[MAX_PATH] = {};
    GetDlgItemTextW(dialog, f.control, text, MAX_PATH);
    WriteKeyValue(key, f.value, REG_SZ, text);
  }
}

static INT_PTR CALLBACK ShortcutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  if (HandlePanelCommon(dialog, message, wParam, lParam, PANEL_BACK_TO_EDIT, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      InitShortcutDialog(dialog);
      return FALSE;  // the path edit has the focus
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        // IDOK does not close this dialog; storing and closing belong to PANEL_OK. With the focus
        // elsewhere the press is swallowed.
        case IDOK:  // Action: browse from the path edit
          if (GetFocus() == GetDlgItem(dialog, IDC_PATH)) BrowseShortcut(dialog);
          return TRUE;
        case IDC_BROWSE:
          BrowseShortcut(dialog);
          return TRUE;
        case PANEL_OK:
          StoreShortcut(dialog);
          EndDialog(dialog, 1);
          return TRUE;
        case PANEL_CANCEL:
          EndDialog(dialog, 0);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

void WINAPI ShortcutDialog(HWND owner, KelGadgetInfo* slot) {
  AppState* app = GetAppState();
  // InitShortcutDialog and StoreShortcut reach the gadget's registry key through this field, so it
  // is set before the dialog opens.
  app->gadgetKey = slot->key;
  const int ownFonts = CreatePanelFonts();
  DialogBoxParamW(app->instance, MAKEINTRESOURCEW(IDD_SHORTCUT), owner, ShortcutDialogProc, 0);
  if (ownFonts) DeletePanelFonts();
}
