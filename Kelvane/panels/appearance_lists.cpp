// The Appearance page's lists of what is installed beside the program, and the rebuild of the
// look after "OK".
#include <strsafe.h>

#include "appearance/look.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "core/takeover.h"
#include "core/tray_skin.h"
#include "hotkeys/hotkey_table.h"
#include "panels/appearance_panel.h"

// Whether a found entry belongs in the list: of the wanted kind, a plain name that fits.
static int Wanted(const WIN32_FIND_DATAW* found, int folders) {
  const int isFolder = (found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (isFolder != folders) return 0;
  if (!wcscmp(found->cFileName, TEXT(".")) || !wcscmp(found->cFileName, TEXT(".."))) return 0;
  return wcslen(found->cFileName) < APPEARANCE_ENTRY;
}

// The wanted entries of the search, at most limit of them, copied into entries when given.
static int Search(const WCHAR* pattern, int folders, WCHAR (*entries)[APPEARANCE_ENTRY], int limit) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do {
    if (!Wanted(&found, folders)) continue;
    if (entries) StringCchCopyW(entries[n], ARRAYSIZE(entries[n]), found.cFileName);
    ++n;
  } while (n < limit && FindNextFileW(search, &found));
  FindClose(search);
  return n;
}

int BuildAppearanceList(AppearanceList* list, const WCHAR* pattern, int folders, const WCHAR* current) {
  *list = {};
  // A pattern that does not fit finds nothing: cut, it could match other files.
  WCHAR path[MAX_PATH];
  const int fits = SUCCEEDED(StringCchPrintfW(path, MAX_PATH, TEXT("%s\\%s"), GetAppState()->programFolder, pattern));
  int count = 1 + (fits ? Search(path, folders, nullptr, APPEARANCE_LIST_MAX - 1) : 0);
  list->mem = LocalAlloc(LPTR, static_cast<UINT>(count) * sizeof(list->entries[0]));
  if (!list->mem) return 0;
  list->entries = static_cast<WCHAR(*)[APPEARANCE_ENTRY]>(LocalLock(list->mem));
  // The folder may have changed since the count: only what was counted is taken.
  if (count > 1) count = 1 + Search(path, folders, list->entries + 1, count - 1);
  list->count = count;
  for (int i = 1; i < count; ++i)
    if (current && !wcscmp(list->entries[i], current)) list->selected = i;
  return 1;
}

void FreeAppearanceList(AppearanceList* list) {
  if (list->mem) LocalFree(list->mem);
  *list = {};
}

void LanguageShownName(const WCHAR* entry, WCHAR* shown, int shownCch) {
  lstrcpynW(shown, entry, shownCch);
  const size_t length = wcslen(shown);
  if (length >= 5 && shown[length - 5] == TEXT('.')) shown[length - 5] = 0;
}

// The entry's name for the setting; "Default" is the empty text.
static const WCHAR* ChosenName(const AppearanceList* list) {
  if (list->selected <= 0 || list->selected >= list->count) return TEXT("");
  return list->entries[list->selected];
}

void RebuildLook(const AppearanceLists* lists) {
  AppState* app = GetAppState();
  SetCursor(LoadCursorW(HINSTANCE(), IDC_WAIT));
  WriteSetting(TEXT("skin"), REG_SZ, ChosenName(&lists->skins));
  WriteSetting(TEXT("icon_set"), REG_SZ, ChosenName(&lists->iconSets));
  WriteSetting(TEXT("lang_id"), REG_SZ, ChosenName(&lists->languages));
  const DWORD animation = app->animation, fontSize = app->fontSize, autohide = app->autohide;
  WriteSetting(TEXT("animation"), REG_DWORD, &animation);
  WriteSetting(TEXT("fontsize"), REG_DWORD, &fontSize);
  WriteSetting(TEXT("autohide"), REG_DWORD, &autohide);

  // Read back what was stored, as the start-up does.
  app->skinName[0] = app->langId[0] = app->iconSetName[0] = 0;
  ReadSetting(TEXT("skin"), REG_SZ, app->skinName, ARRAYSIZE(app->skinName) - 1);
  ReadSetting(TEXT("lang_id"), REG_SZ, app->langId, ARRAYSIZE(app->langId) - 1);
  ReadSetting(TEXT("icon_set"), REG_SZ, app->iconSetName, ARRAYSIZE(app->iconSetName) - 1);
  app->fade = app->animation == 2;

  // The deskbar and the tray skin draw with what is released: they stop first. The idle watch
  // goes on, at idle priority, while the shared records are rebuilt.
  StopTakeover(1);
  if (app->activityThread) SetThreadPriority(app->activityThread, THREAD_PRIORITY_IDLE);
  ReleaseAllHotkeys();
  StopTraySkin();
  ReloadLook();
  StartTraySkin();
  RegisterAllHotkeys();
  if (app->activityThread) SetThreadPriority(app->activityThread, THREAD_PRIORITY_LOWEST);
  StartTakeover();
  SetCursor(HCURSOR());
}
