// The list model: what each key means in each keypad entry mode, how the selection moves, pages
// and wraps, search by letter, and the item array.
#include "launcher/menu_list.h"

#include <cstring>

#include "core/app_state.h"

// Keeps the selection as two numbers, the first item shown (top) and the row on the page (cursor),
// whose sum is the selected item. A key goes through ListKeyCommand to become a command, which
// ListMove or ListPick then carries out; a search goes through FindByLetter to ListShowItem. These
// routines keep top at 0 while the list fits on one page and at most count - page otherwise, which
// lets the drawing read a full page without checking. The page passed in must therefore match
// ListPage.
int ListSelected(const MenuList* list) { return list->top + list->cursor; }

int ListPage() { return GetAppState()->twoLine ? LIST_PAGE_TWO_LINE : LIST_PAGE; }

// Arrows and the action key work in every mode. In Search Mode the digits yield LIST_NONE, which
// leaves them free for NotePendingKey.
int ListKeyCommand(int key, int mode, int* row) {
  *row = 0;
  switch (key) {
    case VK_DOWN: return LIST_DOWN;
    case VK_UP: return LIST_UP;
    case VK_RETURN: return LIST_ACTIVATE;
  }
  if (mode == ENTRY_NAVIGATE) {
    switch (key) {
      case '8': return LIST_DOWN;
      case '2': return LIST_UP;
      case '3': return LIST_PAGE_UP;
      case '9': return LIST_PAGE_DOWN;
      case '1': return LIST_FIRST;
      case '7': return LIST_LAST;
      case '5': return LIST_ACTIVATE;
    }
  } else if (mode == ENTRY_NUMERIC) {
    if (key == VK_TSTAR) return LIST_PAGE_UP;
    if (key == VK_TPOUND) return LIST_PAGE_DOWN;
    // '8' and '9' name rows beyond a seven-row page; ListPick refuses those.
    if (key >= '1' && key <= '9') {
      *row = key - '1';
      return LIST_PICK;
    }
  }
  return LIST_NONE;
}

static void MoveDown(MenuList* list, int page) {
  list->cursor += 1;
  if (list->cursor < page && list->cursor < list->count) return;
  if (list->count > page) {
    // Scrolls by one with the selection on the bottom row. With 10 items and a page of 7, top 3
    // becomes 4, and 4 + 6 reaches 10, so the selection wraps to the first item.
    list->top += 1;
    list->cursor = page - 1;
    if (list->top + list->cursor >= list->count) list->top = list->cursor = 0;
  } else {
    list->top = list->cursor = 0;
  }
}

static void MoveUp(MenuList* list, int page) {
  list->cursor -= 1;
  if (list->cursor >= 0) return;
  list->top -= 1;
  list->cursor = 0;
  // Still on a real item after scrolling up by one. Below zero the selection was on the first item
  // and wraps to the last.
  if (list->top >= 0) return;
  if (list->count > page) {
    list->cursor = page - 1;
    list->top = list->count - page;
  } else {
    list->top = 0;
    list->cursor = list->count - 1;
  }
}

void ListMove(MenuList* list, int command, int page) {
  // An empty list has no selection to move.
  if (list->count <= 0) return;
  switch (command) {
    case LIST_DOWN: MoveDown(list, page); break;
    case LIST_UP: MoveUp(list, page); break;
    case LIST_PAGE_UP:
      list->cursor = 0;
      // Moves by one row less than a page to keep a row in view: from top 7 with a page of 7 it
      // goes to 1, and item 7 is now the bottom row.
      list->top -= page - 1;
      if (list->top < 0) list->top = 0;
      break;
    case LIST_PAGE_DOWN:
      if (list->count <= page) {
        list->cursor = list->count - 1;
      } else {
        list->cursor = page - 1;
        list->top += page - 1;
        if (list->top > list->count - page) list->top = list->count - page;
      }
      break;
    case LIST_FIRST: list->top = list->cursor = 0; break;
    case LIST_LAST:
      // top is left alone when the list fits on a page, relying on it being 0 already.
      list->cursor = list->count - 1;
      if (list->cursor >= page) {
        list->top = list->count - page;
        list->cursor = page - 1;
      }
      break;
  }
}

int ListPick(MenuList* list, int row, int page) {
  // The row counts from the top of the page, and top stays as it is; a row past the last item
  // leaves the selection unchanged.
  if (row < 0 || row >= page || list->top + row >= list->count) return 0;
  list->cursor = row;
  return 1;
}

// Does not check whether the item is already visible, so the selection can jump to the bottom row:
// item 12 with a page of 7 gives top 6 and cursor 6.
void ListShowItem(MenuList* list, int index, int page) {
  if (index < 0 || index >= list->count) return;
  if (index >= page) {
    list->cursor = page - 1;
    list->top = index - (page - 1);
  } else {
    list->top = 0;
    list->cursor = index;
  }
}

static int StartsWith(const MenuItem* item, WCHAR letter) {
  WCHAR first[2] = {item->text[0], letter};
  CharLowerBuffW(first, 2);
  return first[0] && first[0] == first[1];
}

int FindByLetter(MenuList* list, WCHAR letter, int page) {
  // Searching from the item after the selection makes a repeated letter step through all matches.
  // The selected item itself is not tested, so 0 also comes back when it is the only match.
  int selected = ListSelected(list);
  int found = -1;
  for (int i = selected + 1; i < list->count && found < 0; ++i)
    if (StartsWith(&list->items[i], letter)) found = i;
  for (int i = 0; i < selected && i < list->count && found < 0; ++i)
    if (StartsWith(&list->items[i], letter)) found = i;
  if (found < 0) return 0;
  ListShowItem(list, found, page);
  return 1;
}

void NotePendingKey(MenuList* list, int key, int mode) {
  if (key == '0') {
    list->pendingKey = 0;
    return;
  }
  // Outside Search Mode the digits 1 to 9 are commands, never letters.
  if (mode != ENTRY_SEARCH && key >= '1' && key <= '9') return;
  // Only one key is held; a newer one replaces it.
  list->pendingKey = key;
}

MenuItem* AddMenuItem(MenuList* list) {
  if (list->count >= list->capacity) {
    // Room grows in doubling steps, so a large folder costs few copies.
    int capacity = list->capacity ? list->capacity * 2 : 16;
    HLOCAL mem = LocalAlloc(LPTR, sizeof(MenuItem) * capacity);
    MenuItem* items = static_cast<MenuItem*>(LocalLock(mem));
    if (!items) return nullptr;
    if (list->count) memcpy(items, list->items, sizeof(MenuItem) * list->count);
    if (list->itemMem) LocalFree(list->itemMem);
    list->itemMem = mem;
    list->items = items;
    list->capacity = capacity;
  }
  MenuItem* item = &list->items[list->count++];
  *item = MenuItem{};
  item->value = item->text = TEXT("");
  return item;
}

#define TEXT_BLOCK_UNITS 4096

const WCHAR* KeepItemText(MenuList* list, const WCHAR* text) {
  int n = 0;
  while (n < MAX_PATH - 1 && text[n]) ++n;
  TextBlock* block = list->textMem ? static_cast<TextBlock*>(LocalLock(list->textMem)) : nullptr;
  if (!block || block->size - block->used < n + 1) {
    int size = n + 1 > TEXT_BLOCK_UNITS ? n + 1 : TEXT_BLOCK_UNITS;
    HLOCAL mem = LocalAlloc(LMEM_FIXED, sizeof(TextBlock) + sizeof(WCHAR) * size);
    block = static_cast<TextBlock*>(LocalLock(mem));
    if (!block) {
      if (mem) LocalFree(mem);
      return TEXT("");
    }
    block->previous = list->textMem;
    block->used = 0;
    block->size = size;
    list->textMem = mem;
  }
  WCHAR* kept = reinterpret_cast<WCHAR*>(block + 1) + block->used;
  memcpy(kept, text, sizeof(WCHAR) * n);
  kept[n] = 0;
  block->used += n + 1;
  return kept;
}

void FreeMenuItems(MenuList* list) {
  for (int i = 0; i < list->count; ++i)
    if (list->items[i].icon) DestroyIcon(list->items[i].icon);
  if (list->itemMem) LocalFree(list->itemMem);
  list->itemMem = HLOCAL();
  list->items = nullptr;
  while (list->textMem) {
    HLOCAL previous = static_cast<TextBlock*>(LocalLock(list->textMem))->previous;
    LocalFree(list->textMem);
    list->textMem = previous;
  }
  list->count = list->capacity = list->cursor = list->top = 0;
}
