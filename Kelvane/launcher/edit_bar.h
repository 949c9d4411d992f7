// The edit bar: laid over the bottom row of the application in front, in place of its soft-key
// bar, it helps with the text field that has the focus (Shift selection, Copy, Cut, Paste, the
// cursor keypad, the character picker and the Edit menu).
#pragma once

#include <windows.h>

// EditBarState.drawMode
#define EDITBAR_DRAW_NORMAL 0
#define EDITBAR_DRAW_DONE_PRESSED 1
#define EDITBAR_DRAW_MODE_BAR 2
#define EDITBAR_DRAW_PICKER 3

// Mode bar cells; 7 opens the Edit menu, whose entries come back as 7 to 10.
#define CELL_SHIFT 1
#define CELL_COPY 2
#define CELL_CUT 3
#define CELL_PASTE 4
#define CELL_CURSOR_KEYPAD 5
#define CELL_SYMBOLS 6
#define CELL_EDIT_MENU 7
#define CELL_SELECT_ALL 7
#define CELL_UNDO 8
#define CELL_REDO 9
#define CELL_CLEAR_ALL 10
#define MODE_BAR_CELLS 7
#define MODEBAR_CANCEL (-1)

// The bar's timers: the watch of the application in front, and the picker's wait.
#define EDITBAR_TIMER 1
#define EDITBAR_TIMER_MS 500
#define PICKER_TIMER 2
#define PICKER_TIMER_MS 3000
// The mode bar closes by itself after this long without a key.
#define MODE_BAR_IDLE_MS 5000

struct EditBarState {
  int drawMode;        // EDITBAR_DRAW_*
  int shift;           // arrows and cursor-keypad keys are sent with Shift held (selection)
  int symbols;         // digit keys open the character picker
  int upper;           // the picker types upper case and shows the second page of long rows
  int cursorKeypad;    // digit keys move the caret
  int modeBarOpen;     // the mode bar takes the keys
  int modeBarCell;     // selected cell 1..7, 0 when closed
  int cellPressed;     // the selected cell is drawn pressed
  int menuOpen;        // the Edit menu is open: the bar holds End alone
  HWND window;         // the bar window; the keys below are registered as hotkeys on it
  HWND app;            // the application in front that the bar serves
  HWND menuBar;        // its soft-key bar, null when it has none
  HWND helper;         // invisible child of the application: shares its focus
  HWND focus;          // the focused control of the application
  const WCHAR* pickerRow;  // the row the picker shows
  int pickerLength;
  int pickerMarked;    // position drawn chosen, -1 none
  BYTE keys[256];      // keys registered on the bar window now
  DWORD lastKeyTick;   // the mode bar's idle watch
};

// The bar window's class; the running bar is AppState's editBar.
#define EDITBAR_CLASS TEXT("KEL_EDITBAR")

void RunEditBar();
// Shows the mode bar; returns a cell 1..10 or MODEBAR_CANCEL.
int ModeBar(HWND focus);
// Shows the picker row of digit and types the chosen character.
void CharacterPicker(HWND window, HWND focus, int digit);

// --- keys (edit_bar_keys.cpp) ---
// Registers on the bar window exactly the keys the state asks for and hands back the others.
void UpdateEditBarKeys(EditBarState* bar);
// Hands back every key the bar holds.
void ReleaseEditBarKeys(EditBarState* bar);
// Sends the cursor keypad's key of digit for as long as the digit is held.
void CursorKeypadKey(EditBarState* bar, BYTE digit);
// Carries out a mode bar cell (1..10).
void DoModeBarCell(EditBarState* bar, int cell);
// The focused control shows a caret (the Edit menu is enabled).
int FocusHasCaret();
// Redo can redo what the Edit menu's Undo undid in focus (its entry is enabled).
int CanRedo(HWND focus);

// --- drawing (edit_bar_draw.cpp) ---
// Draws the bar as drawMode says, straight onto the window.
void DrawEditBar(EditBarState* bar);
// Places and shows the bar for its mode: the whole bottom row, or the cursor keypad's square.
void PlaceEditBar(EditBarState* bar);
