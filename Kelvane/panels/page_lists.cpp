// The list pages' shared pieces: columns, menu entries from the text table, the row menu.
#include <commctrl.h>

#include "appearance/lang_table.h"
#include "panels/page_lists.h"

// Wraps the list-view and menu calls the list pages repeat. Texts go through a local copy before
// they reach a control or menu, and TrackRowMenu hands the chosen command straight back to its
// caller.
void AddListColumn(HWND list, int index, const WCHAR* text, int width) {
  WCHAR copy[LANG_TEXT_MAX + 1];
  lstrcpynW(copy, text, LANG_TEXT_MAX + 1);
  LVCOLUMN column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.cx = width;
  column.pszText = copy;
  column.iSubItem = index;
  SendMessageW(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

void AppendTextItem(HMENU menu, UINT flags, UINT id, int textId) { AppendMenuW(menu, flags, id, GetLangText(textId)); }

void AppendTextSubmenu(HMENU menu, UINT flags, HMENU submenu, int textId) {
  AppendMenuW(menu, flags | MF_POPUP, (UINT_PTR)submenu, GetLangText(textId));
}

int TrackRowMenu(HWND dialog, HWND list, int row, HMENU menu) {
  RECT r = {};
  // The message reads this field as the part wanted before it overwrites the rectangle.
  r.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  POINT at = {r.left, r.bottom};
  ClientToScreen(list, &at);
  // TPM_RETURNCMD returns the choice instead of sending WM_COMMAND to the dialog.
  return TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, at.x, at.y, dialog, nullptr);
}
