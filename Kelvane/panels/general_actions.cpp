// What the General page does beyond its settings: the StartUp shortcut, the storage card's
// documents folder and "Reset All Settings".
#include <strsafe.h>
#include <shlobj.h>

#include "core/settings.h"
#include "panels/general_panel.h"

void StartUpTarget(WCHAR* target, int targetCch) {
  WCHAR program[MAX_PATH] = {};
  GetModuleFileNameW(HMODULE(), program, MAX_PATH);
  StringCchPrintfW(target, targetCch, TEXT("\"%s\" StartUp"), program);
}

int FindStartUpLink(int remove) {
  WCHAR folder[MAX_PATH] = {}, pattern[MAX_PATH], wanted[MAX_PATH + 16];
  if (!SHGetSpecialFolderPath(HWND(), folder, CSIDL_STARTUP, FALSE)) return 0;
  StringCchPrintfW(pattern, MAX_PATH, TEXT("%s\\*.lnk"), folder);
  StartUpTarget(wanted, MAX_PATH + 16);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int present = 0;
  do {
    WCHAR path[MAX_PATH], target[MAX_PATH + 16] = {};
    if (FAILED(StringCchPrintfW(path, MAX_PATH, TEXT("%s\\%s"), folder, found.cFileName))) continue;
    if (SHGetShortcutTarget(path, target, MAX_PATH + 16) && !_wcsicmp(target, wanted)) {
      present = 1;
      if (remove) DeleteFileW(path);
      break;
    }
    // A shortcut of our name that starts something else is a stale one.
    if (!_wcsicmp(found.cFileName, STARTUP_LINK_NAME)) DeleteFileW(path);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return present;
}

void CreateStartUpLink() {
  if (FindStartUpLink(0)) return;
  WCHAR folder[MAX_PATH] = {}, path[MAX_PATH], target[MAX_PATH + 16];
  if (!SHGetSpecialFolderPath(HWND(), folder, CSIDL_STARTUP, FALSE)) return;
  StringCchPrintfW(path, MAX_PATH, TEXT("%s\\%s"), folder, STARTUP_LINK_NAME);
  StartUpTarget(target, MAX_PATH + 16);
  // A failure is not reported: no shortcut is left, so the page shows the option off next time.
  SHCreateShortcut(path, target);
}

int CardDocumentsFolder(WCHAR* folder, int folderCch) {
  folder[0] = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(TEXT("\\*"), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  const DWORD card = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;
  int present = 0;
  do {
    if ((found.dwFileAttributes & card) == card) {
      present = 1;
      break;
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  if (!present) return 0;
  WCHAR documents[MAX_PATH] = {};
  SHGetSpecialFolderPath(HWND(), documents, CSIDL_PERSONAL, FALSE);
  const WCHAR* last = wcsrchr(documents, TEXT('\\'));
  StringCchPrintfW(folder, folderCch, TEXT("\\%s\\%s"), found.cFileName, last ? last + 1 : documents);
  return 1;
}

void ResetAllSettings() {
  static const WCHAR* const kValues[] = {TEXT("quick_launch"),     TEXT("autokeylock"),
                                         TEXT("animation"),        TEXT("autohide"),
                                         TEXT("on_homescreen"),    TEXT("fontsize"),
                                         TEXT("epmode"),           TEXT("charset"),
                                         TEXT("my_documents"),     TEXT("skin"),
                                         TEXT("lang_id"),          TEXT("icon_set"),
                                         TEXT("screensaver_text"), TEXT("screensaver_bg_image"),
                                         TEXT("task_excluded"),    TEXT("hotkey"),
                                         TEXT("general_settings"), TEXT("startup_wait")};
  for (const WCHAR* value : kValues) DeleteSetting(value);
}
