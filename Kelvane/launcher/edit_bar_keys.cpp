// The edit bar's keys: which are registered on the bar window in which state, the cursor
// keypad, and the mode bar's cells carried out on the focused control.
#include "launcher/edit_bar.h"

#include "core/app_state.h"
#include "hotkeys/hotkey_table.h"
#include "hotkeys/key_toolkit.h"


// The key the cursor keypad sends for each digit.
static const BYTE kCursorKeys[10] = {VK_TAB, VK_HOME, VK_UP, VK_PRIOR, VK_LEFT, VK_RETURN, VK_RIGHT, VK_END, VK_DOWN, VK_NEXT};

static int Wanted(const EditBarState* bar, BYTE key) {
  if (key == VK_TEND) return 1;
  if (bar->menuOpen) return 0;
  if (key == VK_TSOFT1 || key == VK_TSOFT2) return !bar->cursorKeypad || bar->modeBarOpen;
  if (key >= VK_LEFT && key <= VK_DOWN) return bar->shift || bar->modeBarOpen;
  if (key == VK_RETURN || key == VK_ESCAPE) return bar->modeBarOpen;
  if ((key >= '0' && key <= '9') || key == VK_TSTAR) return bar->symbols || bar->cursorKeypad || bar->modeBarOpen;
  return 0;
}

static void SetKey(EditBarState* bar, BYTE key, int on) {
  if (on == bar->keys[key]) return;
  if (on) {
    // Taken from whoever holds it (the shell's keys), then given back when the bar lets go.
    UnregisterFunc1(MOD_KEYUP, key);
    if (RegisterHotKey(bar->window, key, 0, key)) bar->keys[key] = 1;
  } else {
    UnregisterHotKey(bar->window, key);
    bar->keys[key] = 0;
    HandBackKey(key);
  }
}

static const BYTE kBarKeys[] = {VK_TEND, VK_TSOFT1, VK_TSOFT2, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN, VK_ESCAPE,
                                '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', VK_TSTAR};

void UpdateEditBarKeys(EditBarState* bar) {
  if (!bar->window) return;
  for (BYTE key : kBarKeys) SetKey(bar, key, Wanted(bar, key));
}

void ReleaseEditBarKeys(EditBarState* bar) {
  for (BYTE key : kBarKeys) SetKey(bar, key, 0);
}

// One key with Shift held around it, in one go.
static void SendShifted(BYTE key) {
  INPUT input[4] = {};
  const BYTE keys[4] = {VK_SHIFT, key, key, VK_SHIFT};
  for (int i = 0; i < 4; ++i) {
    input[i].type = INPUT_KEYBOARD;
    input[i].ki.wVk = keys[i];
    input[i].ki.dwFlags = (i >= 2) ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, input, sizeof(INPUT));
}

void CursorKeypadKey(EditBarState* bar, BYTE digit) {
  BYTE key = kCursorKeys[digit - '0'];
  if (!GetAppState()->keyInjectMode) {
    RepeatKeyWhileHeld(bar->focus, digit, key, (bar->shift ? KeyShiftAnyShiftFlag : 0) | KeyStateDownFlag | KeyStateToggledFlag);
    return;
  }
  // The arrows go off meanwhile, so that the bar does not catch its own keys.
  int shift = bar->shift;
  bar->shift = 0;
  UpdateEditBarKeys(bar);
  do {
    if (shift)
      SendShifted(key);
    else
      InjectKey(key);
  } while (HoldForRepeat(digit));
  bar->shift = shift;
  UpdateEditBarKeys(bar);
}

int FocusHasCaret() {
  POINT at;
  return GetCaretPos(&at) ? 1 : 0;
}

static void SelectAll(HWND focus) { SendMessageW(focus, EM_SETSEL, 0, -1); }

// A signature of the control's text: its length and a hash of its characters.
static DWORD TextSignature(HWND control) {
  const int length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
  DWORD hash = 2166136261u ^ static_cast<DWORD>(length);
  HLOCAL memory = length > 0 ? LocalAlloc(LMEM_FIXED, static_cast<UINT>(length + 1) * sizeof(WCHAR)) : HLOCAL();
  if (WCHAR* text = memory ? static_cast<WCHAR*>(LocalLock(memory)) : nullptr) {
    const int got = static_cast<int>(SendMessageW(control, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text)));
    for (int i = 0; i < got; ++i) hash = (hash ^ text[i]) * 16777619u;
  }
  if (memory) LocalFree(memory);
  return hash;
}

// An edit control keeps one step of undo, and undoing it again redoes it: Redo is that second
// undo, offered only while the control holds just what the Edit menu's Undo left in it.
int CanRedo(HWND focus) {
  const AppState* app = GetAppState();
  return focus && focus == app->undoneControl && SendMessageW(focus, EM_CANUNDO, 0, 0) &&
         TextSignature(focus) == app->undoneText;
}

void DoModeBarCell(EditBarState* bar, int cell) {
  HWND focus = bar->focus;
  switch (cell) {
    case CELL_SHIFT: bar->shift = !bar->shift; return;
    case CELL_COPY: SendMessageW(focus, WM_COPY, 0, 0); break;
    case CELL_CUT: SendMessageW(focus, WM_CUT, 0, 0); break;
    case CELL_PASTE: SendMessageW(focus, WM_PASTE, 0, 0); break;
    case CELL_CURSOR_KEYPAD:
      bar->cursorKeypad = !bar->cursorKeypad;
      bar->symbols = 0;
      return;
    case CELL_SYMBOLS:
      bar->cursorKeypad = 0;
      bar->symbols = !bar->symbols;
      return;
    case CELL_SELECT_ALL: SelectAll(focus); return;
    case CELL_UNDO: {
      AppState* app = GetAppState();
      const int undone = SendMessageW(focus, WM_UNDO, 0, 0) != 0;
      app->undoneControl = undone ? focus : HWND();
      app->undoneText = undone ? TextSignature(focus) : 0;
      break;
    }
    case CELL_REDO:
      if (CanRedo(focus)) SendMessageW(focus, WM_UNDO, 0, 0);
      GetAppState()->undoneControl = HWND();
      break;
    case CELL_CLEAR_ALL:
      SelectAll(focus);
      InjectKey(VK_DELETE);
      break;
    default: return;
  }
  bar->shift = 0;
}
