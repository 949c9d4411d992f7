// The file explorer's file commands: the file clipboard (copy, cut, paste, paste shortcut),
// delete, and handing a folder to the user's own file manager. Paths are only ever arguments of
// the platform's file calls and of fixed formats, never a format or a command line themselves.
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/paths.h"
#include "launcher/launcher.h"
#include "screens/message_box.h"

#define CLIPBOARD_EMPTY 0
#define CLIPBOARD_COPY 1
#define CLIPBOARD_CUT 2

#define BOX_SECONDS 10

// A box over the popup with texts of the table; second 0 gives a box with one choice. The
// answer is yes when the first choice was taken.
static int Box(int titleId, int textId, int firstId, int secondId) {
  DrawMenuList(0);
  const AppState* app = GetAppState();
  HWND owner = app->popup ? app->popup->window : app->launcherWnd;
  int answer = ShowMessageBox(owner, GetLangText(titleId), GetLangText(textId), GetLangText(firstId),
                              secondId ? GetLangText(secondId) : nullptr, secondId ? 0 : 1, BOX_SECONDS);
  return LOWORD(answer) == MSGBOX_FIRST;
}

static void EmptyClipboardFile() {
  AppState* app = GetAppState();
  app->fileClipboard[0] = 0;
  app->fileClipboardMode = CLIPBOARD_EMPTY;
}

static void Paste(const WCHAR* folder) {
  AppState* app = GetAppState();
  WCHAR target[MAX_PATH];
  const int fits = JoinPath(target, MAX_PATH, folder, FileNameOfPath(app->fileClipboard));
  if (app->fileClipboardMode == CLIPBOARD_CUT) {
    if (fits && MoveFileW(app->fileClipboard, target))
      EmptyClipboardFile();
    else
      Box(TXT_PASTE_ERROR, TXT_MOVE_FAILED, TXT_OK, 0);
    return;
  }
  if (fits && CopyFileW(app->fileClipboard, target, TRUE)) {
    EmptyClipboardFile();
    return;
  }
  if (!fits || GetLastError() != ERROR_ALREADY_EXISTS) {
    Box(TXT_PASTE_ERROR, TXT_COPY_FAILED, TXT_OK, 0);
    return;
  }
  if (!Box(TXT_PASTE_ERROR, TXT_OVERWRITE_QUESTION, TXT_YES, TXT_NO)) return;
  // A file pasted into its own folder is its own target: overwriting would destroy it.
  if (_wcsicmp(app->fileClipboard, target) != 0 && CopyFileW(app->fileClipboard, target, FALSE))
    EmptyClipboardFile();
  else
    Box(TXT_PASTE_ERROR, TXT_COPY_FAILED, TXT_OK, 0);
}

static void PasteShortcut(const WCHAR* folder) {
  AppState* app = GetAppState();
  SHFILEINFO info = {};
  if (!SHGetFileInfo(app->fileClipboard, 0, &info, sizeof info, SHGFI_DISPLAYNAME) || !info.szDisplayName[0])
    StringCchCopyW(info.szDisplayName, ARRAYSIZE(info.szDisplayName), FileNameOfPath(app->fileClipboard));
  // The target is a whole path in quotes; the shortcut's own path must fit as well.
  WCHAR name[MAX_PATH], shortcut[MAX_PATH], target[MAX_PATH + 2];
  StringCchPrintfW(target, ARRAYSIZE(target), TEXT("\"%s\""), app->fileClipboard);
  if (SUCCEEDED(StringCchPrintfW(name, MAX_PATH, TEXT("%s.lnk"), info.szDisplayName)) &&
      JoinPath(shortcut, MAX_PATH, folder, name) && SHCreateShortcut(shortcut, target))
    EmptyClipboardFile();
  else
    Box(TXT_PASTE_ERROR, TXT_SHORTCUT_FAILED, TXT_OK, 0);
}

// Deletes the file after asking; 1 when it went.
static int Delete(const WCHAR* item) {
  if (!Box(TXT_DELETE, TXT_ARE_YOU_SURE, TXT_YES, TXT_NO)) return 0;
  if (DeleteFileW(item)) return 1;
  Box(TXT_PASTE_ERROR, TXT_DELETE_FAILED, TXT_DELETE, 0);
  return 0;
}

void FileCommand(int command, const WCHAR* folder, WCHAR (&path)[MAX_PATH], int selected, int* result, int* keepLoop) {
  AppState* app = GetAppState();
  const MenuList* list = app->runningList;
  WCHAR item[MAX_PATH] = {};
  const int haveItem =
      list && selected >= 0 && selected < list->count && JoinPath(item, MAX_PATH, folder, list->items[selected].value);
  *keepLoop = 1;
  switch (command) {
    case FILE_EXPLORE:
      StringCchPrintfW(app->selectedItem, MAX_PATH, TEXT("%s\\"), folder);
      PostCommand(CMD_FILE_EXPLORER, 0);
      *result = FOLDER_CLOSE_ALL;
      *keepLoop = 0;
      return;
    case FILE_EXPLORE_SELECTED:
      if (!haveItem) return;
      PostWithSelected(CMD_FILE_EXPLORER, item);
      *result = FOLDER_CLOSE_ALL;
      *keepLoop = 0;
      return;
    case FILE_COPY:
    case FILE_CUT:
      if (!haveItem) return;
      StringCchCopyW(app->fileClipboard, ARRAYSIZE(app->fileClipboard), item);
      app->fileClipboardMode = command == FILE_COPY ? CLIPBOARD_COPY : CLIPBOARD_CUT;
      return;
    case FILE_PASTE:
    case FILE_PASTE_SHORTCUT:
      if (app->fileClipboardMode == CLIPBOARD_EMPTY) return;
      if (command == FILE_PASTE)
        Paste(folder);
      else
        PasteShortcut(folder);
      StringCchCopyW(path, ARRAYSIZE(path), folder);
      *result = FOLDER_RELOAD;
      *keepLoop = 0;
      return;
    case FILE_DELETE:
      if (!haveItem || !Delete(item)) {
        DrawMenuList(0);
        return;
      }
      StringCchCopyW(path, ARRAYSIZE(path), folder);
      *result = FOLDER_RELOAD;
      *keepLoop = 0;
      return;
  }
}
