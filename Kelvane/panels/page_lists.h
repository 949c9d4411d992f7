// What the list pages (Hotkeys and Gadgets) share: list-view columns, menu entries named by text
// id, and a menu shown under a row of the list.
#pragma once

#include <windows.h>

void AddListColumn(HWND list, int index, const WCHAR* text, int width);
// Appends an entry with the text of textId (the text table's buffer is copied first).
void AppendTextItem(HMENU menu, UINT flags, UINT id, int textId);
void AppendTextSubmenu(HMENU menu, UINT flags, HMENU submenu, int textId);
// Runs menu at the left edge of row, just below it, owned by dialog; the chosen command, 0 when
// dismissed.
int TrackRowMenu(HWND dialog, HWND list, int row, HMENU menu);
