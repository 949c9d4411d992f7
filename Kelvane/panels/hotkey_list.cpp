// The Hotkeys page's list: one row per binding with its action, key and delay, the binding's
// index in a hidden column (the list sorts itself), and the checks on a captured key.
#include <aygshell.h>
#include <commctrl.h>
#include <strsafe.h>

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/paths.h"
#include "panels/panel_frame.h"
#include "panels/settings_pages.h"

#define IDM_HOTKEY_ADD 30012

// The text ids of actions 1 to 4.
static const int actionTexts[] = {TXT_TASKBAR, TXT_CLIPBOARD, TXT_START, TXT_TASK};

static void ActionText(const HotkeyRecord* r, WCHAR (&out)[HOTKEY_ROW_TEXT]) {
  if (r->action >= HOTKEY_ACTION_TASKBAR && r->action <= HOTKEY_ACTION_TASK) {
    StringCchPrintfW(out, ARRAYSIZE(out), TEXT("[%s]"), GetLangText(actionTexts[r->action - 1]));
  } else if (r->action == HOTKEY_ACTION_PLUGIN) {
    if (r->parameter[0]) StringCchPrintfW(out, ARRAYSIZE(out), TEXT("#%s"), r->parameter);
    else StringCchPrintfW(out, ARRAYSIZE(out), TEXT("[%s]"), GetLangText(TXT_PLUGINS));
  } else if (r->action == HOTKEY_ACTION_RUN) {
    const WCHAR* name = FileNameOfPath(r->parameter);
    lstrcpynW(out, r->parameter[0] ? name : TEXT("..."), HOTKEY_ROW_TEXT);
  } else {
    out[0] = 0;  // a hand-edited action has no text of its own
  }
}

static void DelayText(const HotkeyRecord* r, WCHAR (&out)[HOTKEY_ROW_TEXT]) {
  if (r->mode == 0) lstrcpynW(out, r->key ? GetLangText(TXT_INSTANT) : TEXT("-"), HOTKEY_ROW_TEXT);
  else if (r->mode > 2000) StringCchPrintfW(out, ARRAYSIZE(out), TEXT("+ #%i"), r->mode - 2000);
  else if (r->mode > 0) StringCchPrintfW(out, ARRAYSIZE(out), TEXT("> %i ms"), r->mode);
  else StringCchPrintfW(out, ARRAYSIZE(out), TEXT("< %i ms"), -r->mode);
}

void HotkeyRowTexts(const HotkeyRecord* record, int index, WCHAR cells[4][HOTKEY_ROW_TEXT]) {
  ActionText(record, cells[0]);
  if (record->key) StringCchPrintfW(cells[1], ARRAYSIZE(cells[1]), TEXT("%i"), record->key);
  else StringCchCopyW(cells[1], ARRAYSIZE(cells[1]), TEXT("-"));
  DelayText(record, cells[2]);
  StringCchPrintfW(cells[3], ARRAYSIZE(cells[3]), TEXT("%i"), index);
}

void FillHotkeyList(HWND list) {
  const AppState* app = GetAppState();
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (int i = 0; i < app->hotkeyCount; ++i) {
    WCHAR cells[4][HOTKEY_ROW_TEXT];
    HotkeyRowTexts(&app->hotkeys[i], i, cells);
    LVITEM item = {};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = cells[0];
    const int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0) continue;
    for (int column = 1; column < 4; ++column) {
      LVITEM cell = {};
      cell.iSubItem = column;
      cell.pszText = cells[column];
      SendMessageW(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
    }
  }
  SetSoftKeyEnabled(SHFindMenuBar(GetParent(list)), IDM_HOTKEY_ADD, app->hotkeyCount < HOTKEY_PANEL_LIMIT);
}

// The soft keys, Talk, star, pound and the keypad-lock key belong to the phone.
static int ForbiddenKey(BYTE key) {
  static const BYTE forbidden[] = {VK_TBACK, VK_TSOFT1, VK_TSOFT2, VK_TTALK, VK_TSTAR, VK_TPOUND, VK_TKEYLOCK};
  for (BYTE f : forbidden)
    if (key == f) return 1;
  return 0;
}

int CapturedKeyRefusal(int b, int main, BYTE key) {
  const AppState* app = GetAppState();
  if (ForbiddenKey(key)) return TXT_KEY_FORBIDDEN;
  if (b < 0 || b >= app->hotkeyCount) return 0;
  const HotkeyRecord* own = &app->hotkeys[b];
  for (int j = 0; j < app->hotkeyCount; ++j) {
    if (j == b) continue;
    const HotkeyRecord* other = &app->hotkeys[j];
    if (main) {
      // Two combinations may share their first key; nothing else may.
      if (other->key == key && (other->mode <= 2000 || own->mode <= 2000)) return TXT_KEY_ALREADY_USED;
    } else if (other->key == own->key && other->mode > 2000 && SECOND_KEY(other->mode) == key) {
      return TXT_KEY_ALREADY_USED;
    }
  }
  return 0;
}
