// Listing one folder for the file explorer: every entry but the hidden and built-in ones, with
// the shell's name, folders first, then files, each group by display text; the shell's icon of a
// row is asked for when the row first shows.
#include <cstring>
#include <strsafe.h>

#include "core/app_state.h"
#include "launcher/launcher.h"

int JoinPath(WCHAR* path, int pathCch, const WCHAR* folder, const WCHAR* name) {
  const size_t cch = static_cast<size_t>(pathCch);
  if (SUCCEEDED(StringCchCopyW(path, cch, folder)) && SUCCEEDED(StringCchCatW(path, cch, TEXT("\\"))) &&
      SUCCEEDED(StringCchCatW(path, cch, name)))
    return 1;
  path[0] = 0;
  return 0;
}

// Whether item a belongs before item b.
static int Before(const MenuItem* a, const MenuItem* b) {
  if (a->hasArrow != b->hasArrow) return a->hasArrow;
  return _wcsicmp(a->text, b->text) < 0;
}

// Puts the items in their order. An index is placed after every item it does not belong before,
// so equal texts keep the order in which they were listed; the items then move along the cycles
// of that order, one held aside at a time, so a long folder is never held twice.
static void SortItems(MenuList* list) {
  int n = list->count;
  if (n < 2) return;
  HLOCAL orderMem = LocalAlloc(LPTR, sizeof(int) * n);
  int* order = static_cast<int*>(LocalLock(orderMem));
  if (!order) return;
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
  MenuItem held;
  for (int start = 0; start < n; ++start) {
    if (order[start] < 0) continue;
    held = list->items[start];
    int k = start;
    for (;;) {
      int from = order[k];
      order[k] = -1;
      if (from == start) {
        list->items[k] = held;
        break;
      }
      list->items[k] = list->items[from];
      k = from;
    }
  }
  LocalFree(orderMem);
}

void ListFolder(MenuList* list, const WCHAR* folder) {
  HCURSOR old = SetCursor(LoadCursorW(HINSTANCE(), IDC_WAIT));
  WCHAR pattern[MAX_PATH], path[MAX_PATH];
  WIN32_FIND_DATAW found;
  HANDLE find = INVALID_HANDLE_VALUE;
  if (JoinPath(pattern, MAX_PATH, folder, TEXT("*"))) find = FindFirstFileW(pattern, &found);
  if (find != INVALID_HANDLE_VALUE && find) {
    do {
      if (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_INROM)) continue;
      MenuItem* item = AddMenuItem(list);
      if (!item) break;
      item->value = item->text = KeepItemText(list, found.cFileName);
      item->hasArrow = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      // The name is the shell's from what the listing read; the icon waits until the row shows.
      SHFILEINFO info = {};
      if (JoinPath(path, MAX_PATH, folder, found.cFileName) &&
          SHGetFileInfo(path, found.dwFileAttributes, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_USEFILEATTRIBUTES) &&
          info.szDisplayName[0] && wcscmp(info.szDisplayName, item->value) != 0)
        item->text = KeepItemText(list, info.szDisplayName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  SortItems(list);
  list->iconFolder = folder;
  SetCursor(old);
}

void FetchRowIcons(MenuList* list, int first, int rows) {
  if (!list->iconFolder) return;
  WCHAR path[MAX_PATH];
  for (int i = first; i < first + rows && i < list->count; ++i) {
    MenuItem* item = &list->items[i];
    if (item->icon) continue;
    SHFILEINFO info = {};
    if (JoinPath(path, MAX_PATH, list->iconFolder, item->value) &&
        SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON))
      item->icon = info.hIcon;
  }
}
