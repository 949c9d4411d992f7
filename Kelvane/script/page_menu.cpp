// The viewer's page menu on the right soft key: Fullscreen, the two built-in pages and one entry
// per folder of the program's plugins folder.
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "launcher/menu_list.h"
#include "script/viewer.h"

static BOOL IsPluginFolder(const WIN32_FIND_DATAW* found) {
  if (!(found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  return wcscmp(found->cFileName, TEXT(".")) != 0 && wcscmp(found->cFileName, TEXT("..")) != 0;
}

// "<program folder>\plugins\<folder>\index.plug"; FALSE when it does not fit a path.
static BOOL PluginPagePath(const WCHAR* folder, WCHAR (&path)[MAX_PATH]) {
  return SUCCEEDED(
      StringCchPrintfW(path, MAX_PATH, TEXT("%s\\plugins\\%s\\index.plug"), GetAppState()->programFolder, folder));
}

// Walks the plugin folders in the platform's order: with menu set, appends one entry each (the
// page shown checked); with wanted set, stops at that command and puts its page into path.
// Returns how many folders were walked.
static int WalkPluginFolders(HMENU menu, const WCHAR* shown, int wanted, WCHAR (&path)[MAX_PATH]) {
  WCHAR pattern[MAX_PATH];
  if (FAILED(StringCchPrintfW(pattern, MAX_PATH, TEXT("%s\\plugins\\*"), GetAppState()->programFolder))) return 0;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(pattern, &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    if (!IsPluginFolder(&found)) continue;
    WCHAR page[MAX_PATH];
    if (!PluginPagePath(found.cFileName, page)) continue;  // a name too long to open
    int command = PAGE_MENU_FIRST_FOLDER + count;
    if (menu) {
      if (count == 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      UINT flags = MF_STRING | (_wcsicmp(page, shown) == 0 ? MF_CHECKED : 0);
      AppendMenuW(menu, flags, static_cast<UINT_PTR>(command), found.cFileName);
    }
    if (command == wanted) StringCchCopyW(path, ARRAYSIZE(path), page);
    ++count;
    if (command == wanted) break;
  } while (count < PAGE_MENU_FOLDERS_MAX && FindNextFileW(find, &found));
  FindClose(find);
  return count;
}

static void AppendEntry(HMENU menu, int command, int textId, BOOL checked) {
  AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : 0), static_cast<UINT_PTR>(command), GetLangText(textId));
}

int ShowPageMenu(PluginPage* page) {
  SetViewerBarState(page, TITLE_OPTIONS);
  SoftKeyMenu options;
  HMENU menu = options.Create(page->viewerWnd, -1, -1);
  int command = 0;
  WCHAR path[MAX_PATH] = {};
  if (menu) {
    AppendEntry(menu, PAGE_MENU_FULLSCREEN, TXT_FULLSCREEN, page->fullScreen);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendEntry(menu, PAGE_MENU_ABOUT, TXT_ABOUT, page->kind == PAGE_KIND_ABOUT);
    AppendEntry(menu, PAGE_MENU_INFO, TXT_RESOURCES_INFO, page->kind == PAGE_KIND_INFO);
    WalkPluginFolders(menu, page->path, 0, path);
    command = options.Track();
  }
  if (command == PAGE_MENU_FULLSCREEN) {
    page->fullScreen = !page->fullScreen;
    RelayoutViewer(page);
    command = 0;
  } else if (command >= PAGE_MENU_FIRST_FOLDER) {
    // The folder is found again by its place in the listing.
    path[0] = 0;
    WalkPluginFolders(HMENU(), page->path, command, path);
    if (path[0]) StringCchCopyW(page->path, ARRAYSIZE(page->path), path);
    else command = 0;  // the folder went meanwhile
  } else if (command != PAGE_MENU_INFO && command != PAGE_MENU_ABOUT) {
    command = 0;
  }
  SetViewerBarState(page, TITLE_NORMAL);
  return command;
}
