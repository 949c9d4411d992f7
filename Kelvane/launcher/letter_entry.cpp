// The letter dialog of the search by letter: a small borderless dialog with one edit field
// beside the taskbar's Task button. The digit key that opened it is fed to the field, whose
// keypad entry turns it into a letter; the first character typed ends the dialog.
#include "core/app_state.h"
#include "launcher/menu_list.h"

#define LETTER_EDIT 100
#define LETTER_TIMER 1
#define LETTER_WAIT_MS 3000

struct LetterDialog {
  int pendingKey;
  int result;  // the character, 0 for none, -1 when another window came to the front
};

// The dialog's template: a popup without frame holding one edit field; the procedure places
// both in pixels.
struct LetterTemplate {
  DLGTEMPLATE dialog;
  WORD menu, windowClass, title;  // none of each; the item then starts on a DWORD boundary
  DLGITEMTEMPLATE edit;
  WORD editClass[2];
  WORD editText;
  WORD editData;
};

static void EndLetter(HWND dialog, LetterDialog* letter, int result) {
  letter->result = result;
  KillTimer(dialog, LETTER_TIMER);
  EndDialog(dialog, 1);
}

static INT_PTR CALLBACK LetterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  LetterDialog* letter = reinterpret_cast<LetterDialog*>(GetWindowLongW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      letter = reinterpret_cast<LetterDialog*>(lParam);
      SetWindowLongW(dialog, DWLP_USER, lParam);
      const AppState* app = GetAppState();
      int b = app->rowH;
      MoveWindow(dialog, app->screenW - b - 24, app->screenH - b + 3, b, b - 5, TRUE);
      HWND edit = GetDlgItem(dialog, LETTER_EDIT);
      MoveWindow(edit, 0, 0, b, b - 5, TRUE);
      SetFocus(edit);
      // The field's keypad entry makes the letter of the digit key.
      UINT key = static_cast<UINT>(letter->pendingKey);
      PostKeybdMessage(edit, key, KeyStateDownFlag, 0, nullptr, nullptr);
      PostKeybdMessage(edit, key, 0, 0, nullptr, nullptr);
      SetTimer(dialog, LETTER_TIMER, LETTER_WAIT_MS, nullptr);
      return FALSE;
    }
    case WM_COMMAND:
      if (!letter) return FALSE;
      if (LOWORD(wParam) == LETTER_EDIT && HIWORD(wParam) == EN_CHANGE) {
        WCHAR text[4] = {};
        if (GetDlgItemTextW(dialog, LETTER_EDIT, text, ARRAYSIZE(text)) == 1) EndLetter(dialog, letter, text[0]);
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndLetter(dialog, letter, 0);
      return TRUE;
    case WM_TIMER:
      if (letter && wParam == LETTER_TIMER) EndLetter(dialog, letter, 0);
      return TRUE;
    case WM_ACTIVATE:
      // Whether another window took the front is seen once the activation has settled: the
      // dialog passes through inactive while it is made visible and given the keys.
      if (letter && LOWORD(wParam) == WA_INACTIVE) PostMessageW(dialog, WM_KEL_LETTERFRONT, 0, 0);
      return FALSE;
    case WM_KEL_LETTERFRONT:
      if (letter && GetForegroundWindow() != dialog) EndLetter(dialog, letter, -1);
      return TRUE;
  }
  return FALSE;
}

int LetterEntry(int pendingKey) {
  AppState* app = GetAppState();
  LetterTemplate t = {};
  t.dialog.style = WS_POPUP | WS_VISIBLE | DS_SETFOREGROUND;
  t.dialog.cdit = 1;
  t.dialog.cx = 20;
  t.dialog.cy = 20;
  t.edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
  t.edit.cx = 20;
  t.edit.cy = 20;
  t.edit.id = LETTER_EDIT;
  t.editClass[0] = 0xFFFF;
  t.editClass[1] = 0x0081;
  LetterDialog letter = {pendingKey, 0};
  HWND owner = app->popup ? app->popup->window : app->launcherWnd;
  INT_PTR made = DialogBoxIndirectParamW(app->instance, &t.dialog, owner, LetterProc, reinterpret_cast<LPARAM>(&letter));
  if (made != 1) return 0;
  // The list takes the keys back, unless another window took the front (the list then ends).
  if (letter.result >= 0 && IsWindow(owner)) SetForegroundWindow(owner);
  return letter.result;
}
