// The launcher's lists: the popup window every list is drawn in, the list and item records, the
// key rules that move through a list, search by letter, and the option menu of the right soft key.
#pragma once

#include <windows.h>

#include "core/messages.h"

// What the taskbar shows of the running list (AppState titleMode).
#define TITLE_NORMAL 0
#define TITLE_LIST 1
#define TITLE_OPTIONS 2        // the list's option menu is open
#define TITLE_VIEWER_BACK 3    // the plugin viewer's Back key is held

// Keypad entry modes, the "epmode" setting.
#define ENTRY_NAVIGATE 0
#define ENTRY_NUMERIC 1
#define ENTRY_SEARCH 2
// The option-menu command of entry mode m is ENTRY_MODE_COMMAND + m.
#define ENTRY_MODE_COMMAND 7

// Rows of a page: one-line lists, and the contacts list whose selected row is two rows high.
#define LIST_PAGE 7
#define LIST_PAGE_TWO_LINE 6

// Detail kinds of a contact's number; the kind's name is text TXT_MOBILE + kind - DETAIL_MOBILE.
#define DETAIL_MOBILE 1
#define DETAIL_HOME 2
#define DETAIL_WORK 3
#define DETAIL_OTHER 4
#define DETAIL_TEXT_MAX 100

// The popup window and its pictures; one at a time, while the Start menu is open.
struct MenuPopup {
  HWND window;
  RECT rect;                // (0, 0) to (W, H)
  int top;                  // screen y of the top edge: the bottom edge touches the taskbar
  HDC backDC;               // everything is drawn here first
  HBITMAP backBitmap;
  HGDIOBJ backOld;
  HDC frameDC;              // the empty background: frame over the screen captured behind
  HBITMAP frameBitmap;
  HGDIOBJ frameOld;
  HICON titleIcon;          // shown with the title in the taskbar while a list runs
  WCHAR title[MAX_PATH];
};

// One row. Its texts are kept by its list (KeepItemText), at most MAX_PATH - 1 code units each,
// so that a folder of thousands of rows holds only the texts it has.
struct MenuItem {
  const WCHAR* value;       // what it does: a file name, a path, a command word, a number
  const WCHAR* text;        // what it shows
  HICON icon;               // none: the strip's icon 1
  int hasArrow;             // opens a further level
};

// One block of a list's texts, the code units following it. Blocks never move: a text stays
// where it was put until the list's items are freed.
struct TextBlock {
  HLOCAL previous;          // the block filled before this one
  int used;                 // code units taken
  int size;                 // code units it holds
};

// A contact's number in the two-line list.
struct DetailEntry {
  int kind;                 // DETAIL_*
  WCHAR text[DETAIL_TEXT_MAX];
};

struct ItemDetail {
  DetailEntry* entries;     // heap array
  int entryCount;
  int current;              // the entry shown on the selected row
  int ownerId;              // the contact's object id
  HLOCAL entryMem;          // owns entries
};

// One running list, on the stack of the routine that runs it.
struct MenuList {
  int count;
  int cursor;               // row of the selection on the page
  int top;                  // first item shown
  int pressed;              // the selected row is being activated
  MenuItem* items;          // heap array, owned by the list's routine
  int pendingKey;           // a key waiting for its character (search by letter)
  HLOCAL itemMem;           // owns items
  int capacity;             // items the array has room for
  const WCHAR* iconFolder;  // a folder's list: the icons of the rows shown are asked of the shell
  HLOCAL textMem;           // the newest block of the items' texts, which leads to the older ones
};

// --- the list model (menu_list.cpp) ---

// What a key means to the shared rules in an entry mode.
#define LIST_NONE 0
#define LIST_DOWN 1
#define LIST_UP 2
#define LIST_PAGE_UP 3
#define LIST_PAGE_DOWN 4
#define LIST_FIRST 5
#define LIST_LAST 6
#define LIST_ACTIVATE 7
#define LIST_PICK 8       // Numeric Mode: the row is given separately

int ListSelected(const MenuList* list);
// The rows of a page for the list being drawn now.
int ListPage();
// The meaning of a key-down; *row gets the row of a LIST_PICK.
int ListKeyCommand(int key, int mode, int* row);
// Carries out a move (LIST_DOWN .. LIST_LAST) on the list; an empty list does not move.
void ListMove(MenuList* list, int command, int page);
// Numeric Mode: selects row when it holds an item; 0 when it does not.
int ListPick(MenuList* list, int row, int page);
// Brings item index onto the page: the last row for an item beyond the first page.
void ListShowItem(MenuList* list, int index, int page);
// Moves the selection to the next item (wrapping) whose text begins with letter, ignoring case;
// 0 when none does (the selection stays).
int FindByLetter(MenuList* list, WCHAR letter, int page);
// A key the list did not use: remembered for its character, or (key 0) forgotten.
void NotePendingKey(MenuList* list, int key, int mode);
// Grows the list by one zeroed item at its end; null when memory is short (the list unchanged).
MenuItem* AddMenuItem(MenuList* list);
// A copy of text (its first MAX_PATH - 1 code units) that lives as long as the list's items; an
// empty text when the phone has no memory left.
const WCHAR* KeepItemText(MenuList* list, const WCHAR* text);
// Destroys the items' icons and frees the array; the list is empty afterwards.
void FreeMenuItems(MenuList* list);

// --- keys around every list (list_keys.cpp) ---

// The shared wait of a list's loop: a character that the search by letter waits for is served
// first (moving the selection, or ending the list when the letter dialog lost the foreground:
// result -1); otherwise the popup's next key message or WM_KEL_MENUCLOSE lands in msg: 1.
int NextListMessage(MenuList* list, int page, MSG* msg);
// Drops the character a used key produced.
void DropCharacters(HWND window);
// Whether window is owned by owner, directly or through a few windows between (the letter
// dialog, option menus and message boxes of a popup, the menus and boxes of the task manager):
// losing the front to one of them does not close the popup.
int OwnedBy(HWND window, HWND owner);
// Stores the keypad entry mode chosen in an option menu.
void StoreEntryMode(int mode);

// --- the popup (menu_popup.cpp, menu_frame.cpp) ---

// Builds the buffers, the window and its frame; the popup becomes AppState's popup. 0 on failure.
int PreparePopup(MenuPopup* popup);
void DestroyPopup(MenuPopup* popup);
// The frame of the popup over the screen behind it, into the frame buffer.
void BuildPopupFrame(MenuPopup* popup);
// Copies the back buffer onto the window: faded in four steps when first is set and fades are on.
void PresentPopup(int first);
// The skin frames the popup with its own box images.
int SkinHasBoxes();

// --- drawing (menu_draw.cpp) ---

// Renders the running list into the back buffer and updates the window.
void DrawMenuList(int first);
void DrawListScrollBar();

// --- the letter dialog (letter_entry.cpp) ---

// A character code, 0 (nothing typed in 3 seconds) or -1 (another window came to the front).
int LetterEntry(int pendingKey);

// --- the option menu (softkey_menu.cpp) ---

struct SoftKeyMenu {
  HWND bar;     // the invisible soft-key bar that opens the menu
  HMENU menu;   // its right menu, for the caller to fill

  // Makes the bar for owner; x and y -1 put it on the taskbar's row. Returns the menu, or null.
  HMENU Create(HWND owner, int x, int y);
  // Shows the menu, waits, and returns the chosen command id, or 0 when dismissed; the bar goes.
  int Track();
};
// Appends the three entry modes (commands ENTRY_MODE_COMMAND + mode) with the current one checked.
void AppendEntryModes(HMENU menu, int mode);
