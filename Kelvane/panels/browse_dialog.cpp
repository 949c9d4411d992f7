// The settings pages' file browse dialog: one folder at a time, folders as "<name>", the files of
// the wanted extensions, ".." and "Parent" up to the device root and never above it.
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "panels/panel_frame.h"

#define BROWSE_CLASS TEXT("KEL_BROWSEWND.CLASS")
#define IDD_BROWSE 125
#define IDC_BROWSE_LIST 1010
#define IDC_BROWSE_LABEL 1013
#define BROWSE_FOLDER_MAX 259
#define BROWSE_FILTER_MAX 31

struct BrowseState {
  WCHAR folder[BROWSE_FOLDER_MAX + 1];  // "" is the root; otherwise "\name\name", no trailing "\"
  WCHAR filter[BROWSE_FILTER_MAX + 1];  // "|exe|lnk|" in lower case; empty lists every file
  WCHAR result[BROWSE_FOLDER_MAX + 1];  // the chosen file; empty = cancelled
};

// A name that stays inside its folder: not empty, not "." or "..", no separator.
static int IsPlainName(const WCHAR* name) {
  if (!name[0] || !wcscmp(name, TEXT(".")) || !wcscmp(name, TEXT(".."))) return 0;
  return !wcschr(name, TEXT('\\')) && !wcschr(name, TEXT('/'));
}

// The start folder in the dialog's form; a path that names "." or ".." anywhere, or that does not
// fit, starts at the root.
static void SetStartFolder(BrowseState* state, const WCHAR* start) {
  state->folder[0] = 0;
  if (!start) return;
  WCHAR folder[BROWSE_FOLDER_MAX + 1] = {};
  int length = 0;
  for (const WCHAR* part = start; *part;) {
    while (*part == TEXT('\\') || *part == TEXT('/')) ++part;
    const WCHAR* end = part;
    while (*end && *end != TEXT('\\') && *end != TEXT('/')) ++end;
    const int partLength = static_cast<int>(end - part);
    if (!partLength) break;
    if ((partLength == 1 && part[0] == TEXT('.')) || (partLength == 2 && part[0] == TEXT('.') && part[1] == TEXT('.'))) return;
    if (length + 1 + partLength > BROWSE_FOLDER_MAX) return;
    folder[length++] = TEXT('\\');
    for (int i = 0; i < partLength; ++i) folder[length++] = part[i];
    part = end;
  }
  folder[length] = 0;
  StringCchCopyW(state->folder, ARRAYSIZE(state->folder), folder);
}

static void GoToParent(BrowseState* state) {
  WCHAR* last = wcsrchr(state->folder, TEXT('\\'));
  if (last) *last = 0;  // "\Windows" becomes the root ""
}

// Whether a file of that name passes the filter: "|" + its extension in lower case + "|" occurs
// in it (the text after the last "."; a name without one is its own extension).
static int PassesFilter(const BrowseState* state, const WCHAR* name) {
  if (!state->filter[0]) return 1;
  const WCHAR* dot = wcsrchr(name, TEXT('.'));
  const WCHAR* extension = dot ? dot + 1 : name;
  WCHAR wanted[BROWSE_FILTER_MAX + 3];
  if (wcslen(extension) > BROWSE_FILTER_MAX - 2) return 0;
  StringCchPrintfW(wanted, ARRAYSIZE(wanted), TEXT("|%s|"), extension);
  CharLowerW(wanted);
  return wcsstr(state->filter, wanted) != nullptr;
}

// Adds the folders (folders 1) or the matching files (folders 0) of the current folder.
static void AddEntries(HWND list, const BrowseState* state, int folders) {
  WCHAR pattern[BROWSE_FOLDER_MAX + 3];
  StringCchPrintfW(pattern, ARRAYSIZE(pattern), TEXT("%s\\*"), state->folder);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!IsPlainName(found.cFileName)) continue;
    const int isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder != folders) continue;
    if (isFolder) {
      WCHAR entry[MAX_PATH];
      StringCchPrintfW(entry, MAX_PATH, TEXT("<%s>"), found.cFileName);
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    } else if (PassesFilter(state, found.cFileName)) {
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(found.cFileName));
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// The dialog's own state (an old instance being replaced still reads its own).
static BrowseState* StateOf(HWND dialog) { return reinterpret_cast<BrowseState*>(GetWindowLongW(dialog, DWLP_USER)); }

static void FillBrowseList(HWND dialog) {
  const BrowseState* state = StateOf(dialog);
  HWND list = GetDlgItem(dialog, IDC_BROWSE_LIST);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  const WCHAR* last = wcsrchr(state->folder, TEXT('\\'));
  SetDlgItemTextW(dialog, IDC_BROWSE_LABEL, last && last[1] ? last + 1 : TEXT("\\"));
  if (state->folder[0]) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TEXT("..")));
  AddEntries(list, state, 1);
  AddEntries(list, state, 0);
  SendMessageW(list, LB_SETCURSEL, 0, 0);
}

// The Action key on the selected entry: up, into a folder, or the file chosen (1).
static int OpenSelected(HWND dialog) {
  BrowseState* state = StateOf(dialog);
  HWND list = GetDlgItem(dialog, IDC_BROWSE_LIST);
  const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (selected < 0) return 0;
  WCHAR entry[MAX_PATH] = {};
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(entry));
  if (!wcscmp(entry, TEXT(".."))) {
    GoToParent(state);
  } else {
    const size_t length = wcslen(entry);
    const int isFolder = length > 2 && entry[0] == TEXT('<') && entry[length - 1] == TEXT('>');
    if (isFolder) entry[length - 1] = 0;
    const WCHAR* name = isFolder ? entry + 1 : entry;
    if (!IsPlainName(name) || wcslen(state->folder) + 1 + wcslen(name) > BROWSE_FOLDER_MAX) return 0;
    WCHAR path[BROWSE_FOLDER_MAX + 1];
    StringCchPrintfW(path, BROWSE_FOLDER_MAX + 1, TEXT("%s\\%s"), state->folder, name);
    if (!isFolder) {
      StringCchCopyW(state->result, ARRAYSIZE(state->result), path);
      return 1;
    }
    StringCchCopyW(state->folder, ARRAYSIZE(state->folder), path);
  }
  FillBrowseList(dialog);
  return 0;
}

static void InitBrowseDialog(HWND dialog) {
  InitPanelDialog(dialog, TXT_OPEN_FILE, PANEL_OK_CANCEL_BAR, TXT_PARENT, TXT_CANCEL);
  RECT client;
  GetClientRect(dialog, &client);
  const int H = PanelRowHeight(), bottom = PanelClientBottom(dialog);
  SetWindowPos(GetDlgItem(dialog, IDC_BROWSE_LIST), HWND(), 0, 0, client.right, bottom - H, SWP_NOZORDER);
  SetWindowPos(GetDlgItem(dialog, IDC_BROWSE_LABEL), HWND(), 2, bottom - H, client.right - 4, H, SWP_NOZORDER);
  if (HFONT font = GetPanelFont(0)) SendDlgItemMessageW(dialog, IDC_BROWSE_LABEL, WM_SETFONT, (WPARAM)font, TRUE);
  FillBrowseList(dialog);
  SetFocus(GetDlgItem(dialog, IDC_BROWSE_LIST));
}

static INT_PTR CALLBACK BrowseDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  if (HandlePanelCommon(dialog, message, wParam, lParam, 0, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongW(dialog, DWLP_USER, lParam);
      GetAppState()->browse = StateOf(dialog);
      InitBrowseDialog(dialog);
      return FALSE;  // the list has the focus
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (OpenSelected(dialog)) EndDialog(dialog, 1);
          return TRUE;
        case PANEL_OK:  // "Parent"
          GoToParent(StateOf(dialog));
          FillBrowseList(dialog);
          return TRUE;
        case PANEL_CANCEL:
        case PANEL_BACK:
          StateOf(dialog)->result[0] = 0;
          EndDialog(dialog, 0);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

int BrowseForFile(HWND, const WCHAR* folder, const WCHAR* extensions, WCHAR* chosen, int chosenCch) {
  AppState* app = GetAppState();
  if (!chosen || chosenCch <= 0) return 0;
  chosen[0] = 0;
  BrowseState state = {};
  SetStartFolder(&state, folder);
  lstrcpynW(state.filter, extensions ? extensions : TEXT(""), BROWSE_FILTER_MAX + 1);
  CharLowerW(state.filter);
  BrowseState* outer = app->browse;
  const PanelPage page = {
      BROWSE_CLASS, GetLangText(TXT_OPEN_FILE), IDD_BROWSE, BrowseDialogProc, reinterpret_cast<LPARAM>(&state), 0};
  const INT_PTR ended = RunPanelPage(&page);
  if (app->browse == &state) app->browse = outer;
  if (ended != 1 || !state.result[0]) return 0;
  // A cut path would name another file.
  if (FAILED(StringCchCopyW(chosen, static_cast<size_t>(chosenCch), state.result))) {
    chosen[0] = 0;
    return 0;
  }
  return 1;
}
