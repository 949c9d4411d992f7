// The phone's standard controls and what surrounds them: popup menus, dialogs and their
// templates, the "Static", "Button", "Edit" and "ListBox" controls, the caret, the clipboard and
// the message box. The common controls (list view, up-down) are in commctrl.h, the soft-key bars
// in aygshell.h.
//
// How this phone behaves where platforms differ:
// - Menus are numbered: the first nine entries that are not separators show 1 to 9, and the
//   digit keys pick them. Up and Down wrap and skip separators and greyed entries; Right or
//   Action opens a submenu, Left or Back closes it; Back on the first level, a soft key, or
//   another window coming to the front dismisses the menu.
// - Dialogs have no frame and no caption of their own (the status bar shows the title). Up and
//   Down move the focus between the controls with WS_TABSTOP, in their Z order, wrapping; a
//   list or a multi-line edit keeps them while it can still move inside. Action is IDOK (a
//   focused button clicks instead), Back is IDCANCEL, the soft keys go to the dialog's soft-key
//   bar when they come as key messages. A dialog that loses the foreground to a window of another
//   thread (another program, the home screen) hears WM_GETDLGCODE; windows of its own thread do not.
// - Dialog units: 1 unit is min(screen width, screen height) / 240 pixels on both axes (one
//   pixel per unit on a 240-pixel screen). Coordinates are on the screen; DS_CENTER centres.
// - Controls draw in the system colours with the system font; list boxes always notify.
#pragma once

#include <plat/gdi.h>
#include <plat/types.h>
#include <plat/user.h>

// --- messages the controls and dialogs add ---------------------------------------------------

#define WM_GETDLGCODE 0x0087

// WM_GETDLGCODE answers.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// --- menus -----------------------------------------------------------------------------------

#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_STRING 0x0000
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_POPUP 0x0010
#define MF_SEPARATOR 0x0800

#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
#define MFS_ENABLED MF_ENABLED
#define MFS_GRAYED 0x0003
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_UNCHECKED MF_UNCHECKED

#define MIIM_STATE 0x0001
#define MIIM_ID 0x0002
#define MIIM_SUBMENU 0x0004
#define MIIM_TYPE 0x0010
#define MIIM_DATA 0x0020

// One entry as GetMenuItemInfoW gives it. With MIIM_TYPE, dwTypeData receives the text (cch
// code units with the terminator; on return cch is the text's length).
struct MENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;   // MFT_STRING or MFT_SEPARATOR
  UINT fState;  // MFS_GRAYED, MFS_CHECKED
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPWSTR dwTypeData;
  UINT cch;
};
typedef MENUITEMINFOW* LPMENUITEMINFOW;
typedef MENUITEMINFOW MENUITEMINFO;

#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_TOPALIGN 0x0000
#define TPM_VCENTERALIGN 0x0010
#define TPM_BOTTOMALIGN 0x0020
#define TPM_NONOTIFY 0x0080
#define TPM_RETURNCMD 0x0100

struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;  // kept for the caller; the phone places menus by x and y only
};
typedef TPMPARAMS* LPTPMPARAMS;

// Menus live in the phone's table until destroyed or until the process that made them ends. A
// menu holds at most 256 entries; an entry's text at most 259 code units.
HMENU CreatePopupMenu();
// Destroys the menu and its submenus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// id is the command, or for MF_POPUP the submenu: (UINT_PTR)submenu.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text);
// Removes an entry; a submenu it opens is destroyed with it.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Both return the entry's previous state (MF_GRAYED / MF_CHECKED bits), or -1 / 0xFFFFFFFF when
// there is no such entry.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// Shows the menu at (x, y) on the screen and runs it on the calling thread until an entry is
// chosen or the menu is dismissed. With TPM_RETURNCMD the chosen command is returned (0 when
// dismissed); otherwise the command is posted to owner as WM_COMMAND and TRUE returned.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
#define AppendMenu AppendMenuW
#define InsertMenu InsertMenuW
#define GetMenuItemInfo GetMenuItemInfoW

// --- dialogs ---------------------------------------------------------------------------------

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

#define DS_ABSALIGN 0x0001
#define DS_SETFONT 0x0040  // the template carries a font (point size and face); the phone's font is used
#define DS_MODALFRAME 0x0080
#define DS_SETFOREGROUND 0x0200
#define DS_CONTROL 0x0400
#define DS_CENTER 0x0800

// The dialog's window longs: the procedure's answer, the procedure, the program's own value.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 4
#define DWLP_USER 8
#define DWL_MSGRESULT DWLP_MSGRESULT
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER
#define DLGWINDOWEXTRA 12

typedef INT_PTR(CALLBACK* DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A dialog template: this record (2-byte aligned), then three WORD-aligned fields, each either
// 0x0000 (none), 0xFFFF and an ordinal, or a zero-terminated UTF-16 text: the menu, the class
// (none: "Dialog") and the caption; with DS_SETFONT a WORD point size and a face name follow.
// Then cdit items, each DWORD-aligned: a DLGITEMTEMPLATE, the class (0xFFFF and 0x0080 Button,
// 0x0081 Edit, 0x0082 Static, 0x0083 ListBox, 0x0084 ScrollBar, 0x0085 ComboBox, or a class
// name), the text (or 0xFFFF and a resource id: the picture of an SS_ICON / SS_BITMAP static),
// and a WORD count of creation bytes that follow (handed to WM_CREATE as lpCreateParams).
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};
#pragma pack(pop)
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
typedef LPCDLGTEMPLATEW LPCDLGTEMPLATE;
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18, "the template layout is the phone's");

// Modal: the owner is disabled while the dialog runs on the calling thread's own message loop;
// returns what EndDialog gave, -1 when the dialog could not be made. A template given by pointer
// is read up to 64 KiB; one from a resource up to its size. At most 255 controls.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param);
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
// Modeless: the caller's message loop passes the dialog's messages through IsDialogMessageW.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param);
// Ends a modal dialog once its procedure returns (hides a modeless one).
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The keys a dialog takes itself (focus moves, Action, Back, the soft keys); TRUE when taken.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
// The next (or, with previous, the preceding) control that takes the focus, wrapping.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
#define DialogBoxIndirectParam DialogBoxIndirectParamW
#define DialogBoxParam DialogBoxParamW
#define CreateDialogIndirectParam CreateDialogIndirectParamW
#define DefDlgProc DefDlgProcW
#define IsDialogMessage IsDialogMessageW
#define SetDlgItemText SetDlgItemTextW
#define GetDlgItemText GetDlgItemTextW
#define SendDlgItemMessage SendDlgItemMessageW

// --- notifications ---------------------------------------------------------------------------

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
typedef NMHDR* LPNMHDR;

// --- "Static" --------------------------------------------------------------------------------

#define SS_LEFT 0x0000
#define SS_CENTER 0x0001
#define SS_RIGHT 0x0002
#define SS_ICON 0x0003
#define SS_BITMAP 0x000E
#define SS_LEFTNOWORDWRAP 0x000C
#define SS_TYPEMASK 0x001F
#define SS_NOPREFIX 0x0080
#define SS_CENTERIMAGE 0x0200

#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

// --- "Button" --------------------------------------------------------------------------------

#define BS_PUSHBUTTON 0x0000
#define BS_DEFPUSHBUTTON 0x0001
#define BS_CHECKBOX 0x0002
#define BS_AUTOCHECKBOX 0x0003
#define BS_TYPEMASK 0x000F
#define BS_NOTIFY 0x4000  // the button tells its parent when it gains or loses the focus
#define BS_LEFT 0x0100
#define BS_RIGHT 0x0200
#define BS_CENTER 0x0300

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

#define BN_CLICKED 0
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// --- "Edit" ----------------------------------------------------------------------------------

#define ES_LEFT 0x0000
#define ES_CENTER 0x0001
#define ES_RIGHT 0x0002
#define ES_MULTILINE 0x0004
#define ES_AUTOVSCROLL 0x0040
#define ES_AUTOHSCROLL 0x0080
#define ES_WANTRETURN 0x1000

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_GETLIMITTEXT 0x00D5

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_MAXTEXT 0x0501

// The edit control's keypad entry: a digit key pressed again less than 1000 ms later steps
// through its letters ("abc2", "def3", "ghi4", "jkl5", "mno6", "pqrs7", "tuv8", "wxyz9"; 1 gives
// ".,?!1" and 0 gives " 0"); later, or another key, keeps the letter, which shows underlined until
// then. Star makes the next letter a capital, pressed again locks capitals, a third time back to
// small letters. Hash switches between letters and digits (the digit keys then type themselves).
// Back (and the Backspace key) deletes. Characters from WM_CHAR (a keyboard, PostKeybdMessage)
// are inserted as they come.

// --- "ListBox" -------------------------------------------------------------------------------

#define LBS_NOTIFY 0x0001
#define LBS_SORT 0x0002
#define LBS_MULTIPLESEL 0x0008
#define LBS_HASSTRINGS 0x0040
#define LBS_NOINTEGRALHEIGHT 0x0100
#define LBS_EXTENDEDSEL 0x0800

// Entries hold at most 259 code units (so a MAX_PATH buffer always takes LB_GETTEXT); a list
// holds at most 10000 entries.
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_GETSELCOUNT 0x0190
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SETCARETINDEX 0x019E  // a multiple-selection list's caret (the spinner shows its entry)
#define LB_GETCARETINDEX 0x019F
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LBN_SELCHANGE 1
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// --- the caret -------------------------------------------------------------------------------

// One caret per thread, in the client coordinates of its window. GetCaretPos reads the calling
// thread's caret or, when it has none, the caret of the thread whose window has the keys; FALSE
// when neither shows one.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);

// --- the clipboard ---------------------------------------------------------------------------

#define CF_TEXT 1
#define CF_UNICODETEXT 13

// One clipboard for the whole phone, open to one thread at a time. SetClipboardData takes a
// LocalAlloc block (for CF_UNICODETEXT a zero-terminated UTF-16 text within the block): the
// clipboard owns it from then on, and it stays valid for every process until EmptyClipboard.
// Read it with LocalLock((HLOCAL)handle). A null block (delayed rendering) is refused.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

// --- the message box -------------------------------------------------------------------------

#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_YESNO 0x00000004
#define MB_TYPEMASK 0x0000000F
#define MB_ICONHAND 0x00000010
#define MB_ICONQUESTION 0x00000020
#define MB_ICONEXCLAMATION 0x00000030
#define MB_ICONINFORMATION 0x00000040
#define MB_ICONMASK 0x000000F0
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_SETFOREGROUND 0x00010000
#define MB_TOPMOST 0x00040000

// Modal, in the phone's look: a box above the soft-key bar with the caption band, the icon and
// the text; "OK" on the left soft key (MB_OK), "OK"/"Cancel" or "Yes"/"No" on the two soft keys.
// Action answers the left key, Back answers IDNO, IDCANCEL or (MB_OK) IDOK.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
#define MessageBox MessageBoxW

#define MB_ICONASTERISK MB_ICONINFORMATION
// Plays the sound of a kind of message: MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION,
// MB_ICONASTERISK, or 0xFFFFFFFF for the simple beep; any other value plays the default sound.
// The phone's journal shows "beep hand|question|exclamation|asterisk|simple|default".
BOOL MessageBeep(UINT type);
