// Listing one folder for the file explorer: every entry but the hidden and built-in ones, with
// the shell's name and icon, folders first, then files, each group by display text.
#include <cstring>

#include "core/app_state.h"
#include "launcher/launcher.h"

void JoinPath(WCHAR* path, int pathCch, const WCHAR* folder, const WCHAR* name) {
  StringCchPrintfW(path, pathCch, TEXT("%s\\%s"), folder, name);
}

// Whether item a belongs before item b.
static int Before(const MenuItem* a, const MenuItem* b) {
  if (a->hasArrow != b->hasArrow) return a->hasArrow;
  return _wcsicmp(a->text, b->text) < 0;
}

// Puts the items in their order. An index is placed after every item it does not belong before,
// so equal texts keep the order in which they were listed.
static void SortItems(MenuList* list) {
  int n = list->count;
  if (n < 2) return;
  HLOCAL orderMem = LocalAlloc(LPTR, sizeof(int) * n);
  HLOCAL itemMem = LocalAlloc(LPTR, sizeof(MenuItem) * n);
  int* order = static_cast<int*>(LocalLock(orderMem));
  MenuItem* sorted = static_cast<MenuItem*>(LocalLock(itemMem));
  if (order && sorted) {
    for (int i = 0; i < n; ++i) {
      const MenuItem* arriving = &list->items[i];
      int low = 0, high = i;
      while (low < high) {
        int mid = (low + high) / 2;
        if (Before(arriving, &list->items[order[mid]]))
          high = mid;
        else
          low = mid + 1;
      }
      memmove(order + low + 1, order + low, sizeof(int) * (i - low));
      order[low] = i;
    }
    for (int i = 0; i < n; ++i) sorted[i] = list->items[order[i]];
    LocalFree(list->itemMem);
    list->itemMem = itemMem;
    list->items = sorted;
    list->capacity = n;
    itemMem = HLOCAL();
  }
  if (itemMem) LocalFree(itemMem);
  if (orderMem) LocalFree(orderMem);
}

// Folders and documents look as their attributes and extension say, which the listing has
// already read: the shell need not look the file up again. Programs and shortcuts (and files
// without an extension, which may be programs) show their own icon, read from the file.
static UINT LookupFlag(const WIN32_FIND_DATAW* found) {
  if (found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return SHGFI_USEFILEATTRIBUTES;
  const WCHAR* dot = wcsrchr(found->cFileName, TEXT('.'));
  if (!dot || _wcsicmp(dot, TEXT(".exe")) == 0 || _wcsicmp(dot, TEXT(".lnk")) == 0 || _wcsicmp(dot, TEXT(".dll")) == 0) return 0;
  return SHGFI_USEFILEATTRIBUTES;
}

void ListFolder(MenuList* list, const WCHAR* folder) {
  HCURSOR old = SetCursor(LoadCursorW(HINSTANCE(), IDC_WAIT));
  WCHAR pattern[MAX_PATH], path[MAX_PATH];
  JoinPath(pattern, MAX_PATH, folder, TEXT("*"));
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(pattern, &found);
  if (find != INVALID_HANDLE_VALUE && find) {
    do {
      if (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_INROM)) continue;
      MenuItem* item = AddMenuItem(list);
      if (!item) break;
      wcscpy(item->value, found.cFileName);
      wcscpy(item->text, found.cFileName);
      item->hasArrow = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      JoinPath(path, MAX_PATH, folder, found.cFileName);
      SHFILEINFO info = {};
      if (SHGetFileInfo(path, found.dwFileAttributes, &info, sizeof info,
                        SHGFI_ICON | SHGFI_DISPLAYNAME | SHGFI_SMALLICON | LookupFlag(&found))) {
        if (info.szDisplayName[0]) wcscpy(item->text, info.szDisplayName);
        item->icon = info.hIcon;
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  SortItems(list);
  SetCursor(old);
}
