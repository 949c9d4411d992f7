// The character picker of symbol mode: a digit key shows its row of characters over the bar,
// a second digit types the character at that position, star switches case (and the page of
// the two long rows) for this pick.
#include "launcher/edit_bar.h"

#include "core/app_state.h"
#include "core/modal_wait.h"
#include "hotkeys/key_toolkit.h"

#define PICKER_PAGE 10

// The rows by digit key; rows 0 and 1 are two pages of ten, the letter rows are stored in upper
// case and typed in the case of the upper flag.
static const WCHAR* const kPickerRows[10] = {
    TEXT("1234567890!@#$%^&*()"),  TEXT(".,?!&:'-;_<>/|\\=\"+[]"), TEXT("ABC\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6"),
    TEXT("DEF\u00C8\u00C9\u00CA\u00CB"), TEXT("GHI\u00CC\u00CD\u00CE\u00CF"), TEXT("JKL`\t{}~"),
    TEXT("MNO\u00D1\u00D2\u00D3\u00D4\u00D5\u00D6"), TEXT("PQRS\u00A3"), TEXT("TUV\u00D9\u00DA\u00DB\u00DC"),
    TEXT("WXYZ\u00DD\u00A5\u00BC\u00BD\u00BE"),
};

// Types the character at position p (0..9) of the row; nothing past its end.
static void PickCharacter(EditBarState* bar, HWND focus, int p) {
  const WCHAR* row = bar->pickerRow;
  int length = bar->pickerLength;
  if (length > PICKER_PAGE) {
    int at = p + (bar->upper ? PICKER_PAGE : 0);
    if (at < length) PostCharKey(focus, row[at], 1);  // symbols and digits: no case to change
  } else if (p < length) {
    PostCharKey(focus, row[p], bar->upper);
  }
  bar->pickerMarked = p;
}

void CharacterPicker(HWND window, HWND focus, int digit) {
  EditBarState* bar = GetAppState()->editBar;
  if (!bar || digit < 0 || digit > 9) return;
  KillTimer(window, EDITBAR_TIMER);
  int upper = bar->upper;
  int drawMode = bar->drawMode;
  bar->pickerRow = kPickerRows[digit];
  bar->pickerLength = lstrlenW(bar->pickerRow);
  bar->pickerMarked = -1;
  bar->drawMode = EDITBAR_DRAW_PICKER;
  PlaceEditBar(bar);
  DrawEditBar(bar);
  MSG msg;
  for (;;) {
    SetTimer(window, PICKER_TIMER, PICKER_TIMER_MS, nullptr);
    if (GetModalMessage(&msg, window, WM_CLOSE, WM_HOTKEY) <= 0) break;
    if (msg.message == WM_TIMER && msg.wParam == PICKER_TIMER) break;
    if (msg.message == WM_HOTKEY) {
      BYTE key = static_cast<BYTE>(HIWORD(msg.lParam));
      if (key >= '0' && key <= '9') {
        PickCharacter(bar, focus, key == '0' ? 9 : key - '1');
        DrawEditBar(bar);
        WaitKeyRelease(key);
        break;
      }
      if (key == VK_TSTAR) {
        bar->upper = !bar->upper;
        DrawEditBar(bar);
        WaitKeyRelease(key);
        continue;
      }
    }
    // Anything else is the bar loop's: it goes back into the queue and the pick ends.
    PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    break;
  }
  KillTimer(window, PICKER_TIMER);
  SetTimer(window, EDITBAR_TIMER, EDITBAR_TIMER_MS, nullptr);
  bar->upper = upper;
  bar->drawMode = drawMode;
  bar->pickerRow = nullptr;
  bar->pickerLength = 0;
  bar->pickerMarked = -1;
  PlaceEditBar(bar);
}
