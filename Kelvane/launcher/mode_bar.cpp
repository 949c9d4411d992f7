// The mode bar: seven cells over the bottom row (Shift, Copy, Cut, Paste, cursor keypad, symbol
// mode, Edit menu), picked by the left soft key and the digits 1 to 5 at once, or moved to with
// Left and Right and taken with the action key. It closes by itself after five idle seconds.
#include "launcher/edit_bar.h"

#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/modal_wait.h"
#include "hotkeys/key_toolkit.h"
#include "launcher/menu_list.h"

// The Edit menu above the bar; returns the chosen entry 1..4, or 0 when dismissed. The bar
// holds only End while it is open, and the game input brings every other key to the menu.
static int EditMenu(EditBarState* bar) {
  const AppState* app = GetAppState();
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  static const int kEntryTexts[4] = {TXT_SELECT_ALL, TXT_UNDO, TXT_REDO, TXT_CLEAR_ALL};
  UINT grey = FocusHasCaret() ? 0 : MF_GRAYED;
  for (int k = 0; k < 4; ++k) {
    // Redo is there only when there is something to redo.
    const UINT entryGrey = k + CELL_EDIT_MENU == CELL_REDO && !CanRedo(bar->focus) ? MF_GRAYED : grey;
    AppendMenuW(menu, MF_STRING | entryGrey, static_cast<UINT_PTR>(k + 1), GetLangText(kEntryTexts[k]));
  }
  bar->menuOpen = 1;
  UpdateEditBarKeys(bar);
  int tookInput = OpenGameInput();
  int chosen = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_RIGHTALIGN, app->screenW,
                                app->screenH - app->rowH, bar->window, nullptr);
  if (tookInput) CloseGameInput();
  DestroyMenu(menu);
  // The menu hands the foreground to its owner, the bar; the application gets it back.
  if (bar->app && GetForegroundWindow() != bar->app) SetForegroundWindow(bar->app);
  bar->menuOpen = 0;
  UpdateEditBarKeys(bar);
  WaitAllKeysReleased();
  DropQueuedHotkeys(bar->window);
  return chosen >= 1 && chosen <= 4 ? chosen : 0;
}

// What one key does on the mode bar: a cell to accept, 0 to go on, MODEBAR_CANCEL.
static int ModeBarKey(EditBarState* bar, BYTE key) {
  if (key >= '1' && key <= '5') {
    bar->modeBarCell = key - 47;
    return bar->modeBarCell;
  }
  switch (key) {
    case VK_TSOFT1: bar->modeBarCell = CELL_SHIFT; return CELL_SHIFT;
    case VK_LEFT: bar->modeBarCell = bar->modeBarCell <= 1 ? MODE_BAR_CELLS : bar->modeBarCell - 1; return 0;
    case VK_RIGHT: bar->modeBarCell = bar->modeBarCell >= MODE_BAR_CELLS ? 1 : bar->modeBarCell + 1; return 0;
    case VK_RETURN:
      if (bar->modeBarCell != CELL_EDIT_MENU) return bar->modeBarCell;
      [[fallthrough]];
    case VK_TSOFT2: {
      bar->modeBarCell = CELL_EDIT_MENU;
      bar->cellPressed = 1;
      DrawEditBar(bar);
      int entry = EditMenu(bar);
      bar->cellPressed = 0;
      return entry ? entry + 6 : 0;
    }
    default: return MODEBAR_CANCEL;
  }
}

int ModeBar(HWND) {
  EditBarState* bar = GetAppState()->editBar;
  if (!bar || !bar->window) return MODEBAR_CANCEL;
  WaitAllKeysReleased();
  DropQueuedHotkeys(bar->window);
  bar->modeBarOpen = 1;
  bar->modeBarCell = CELL_SHIFT;
  bar->drawMode = EDITBAR_DRAW_MODE_BAR;
  UpdateEditBarKeys(bar);
  PlaceEditBar(bar);
  DrawEditBar(bar);
  bar->lastKeyTick = GetTickCount();
  int result = 0;
  BYTE key = 0;
  MSG msg;
  while (!result) {
    if (GetModalMessage(&msg, bar->window, 0, 0) <= 0) {
      result = MODEBAR_CANCEL;
    } else if (msg.message == WM_TIMER) {
      if (GetTickCount() - bar->lastKeyTick > MODE_BAR_IDLE_MS) result = MODEBAR_CANCEL;
    } else if (msg.message == WM_HOTKEY) {
      key = static_cast<BYTE>(HIWORD(msg.lParam));
      result = ModeBarKey(bar, key);
      bar->lastKeyTick = GetTickCount();
      DrawEditBar(bar);
    } else {
      DispatchMessageW(&msg);
    }
  }
  if (result > 0 && key) {
    // The accepted cell shows pressed until its key comes up.
    bar->cellPressed = 1;
    DrawEditBar(bar);
    WaitKeyRelease(key);
    bar->cellPressed = 0;
  }
  DropQueuedHotkeys(bar->window);
  bar->modeBarOpen = 0;
  bar->modeBarCell = 0;
  UpdateEditBarKeys(bar);
  return result;
}
