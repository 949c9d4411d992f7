// The frame every settings page and the browse dialog share: a plain top-level window of the
// page's own class carries the page's modal dialog, which takes the frame's rectangle (the screen
// below the status bar), gets the phone's soft-key bar, lays its controls out in rows of the
// strip height and closes itself when another window takes the front.
#pragma once

#include <windows.h>

// The soft-key bar most pages stand on (button 30011 left, 30012 right) and its commands.
#define PANEL_OK_CANCEL_BAR 30001
#define PANEL_OK 30011
#define PANEL_CANCEL 30012
// Arrives while the dialog is not in front: the page closes as on Cancel.
#define PANEL_DEACTIVATED 0x87
// The Back key's command in a dialog (IDCANCEL).
#define PANEL_BACK 2

// HandlePanelCommon's flags.
#define PANEL_BACK_TO_EDIT 0x1  // Back goes to a focused edit (pages with edits); else the page gets it

// --- panel fonts -----------------------------------------------------------------------------

// The panel fonts belong to the thread whose pages use them: a page on another thread has its
// own, and closing one page never takes another's fonts away.
// Creates the calling thread's two panel fonts (font kinds 1 and 2) when it has none; 1 when
// this call created them, 0 when they were there already (a page opened from a page).
int CreatePanelFonts();
// Deletes the calling thread's two panel fonts (nothing when it has none).
void DeletePanelFonts();
// The calling thread's panel font 0 (the label font, kind 1) or 1 (kind 2); null before
// CreatePanelFonts or for another index.
HFONT GetPanelFont(int index);

// --- classes and soft keys -------------------------------------------------------------------

// Registers a page class: style 3, DefWindowProcW, the given brush, the program's instance.
// Nonzero on success (a class already registered counts as success).
int RegisterPanelClass(LPCWSTR className, HBRUSH brush);
void UnregisterPanelClass(LPCWSTR className);
// Sets the text of the soft-key bar's button with that command (at most 63 characters kept).
void SetSoftKeyText(HWND bar, int command, LPCWSTR text);
// Enables the button (state 4) or greys and disables it (state 16).
void SetSoftKeyEnabled(HWND bar, int command, int enabled);

// --- opening a page --------------------------------------------------------------------------

// What RunPanelPage opens.
struct PanelPage {
  LPCWSTR className;  // the frame's class, e.g. "KEL_APPEARCP.CLASS"
  LPCWSTR title;      // the frame's window text (may be empty, never null)
  int dialogId;       // the dialog resource of the program
  DLGPROC proc;       // the page's dialog procedure
  LPARAM param;       // handed to WM_INITDIALOG as lParam
  DWORD flags;        // reserved for page options: 0
};

// The whole opening of a page on the calling thread: destroys an existing frame of the class
// (its page then returns 0) and waits 1500 ms, registers the class, creates the frame (no owner,
// WS_CLIPSIBLINGS, the title) below the status bar, shows it in front, creates the panel fonts
// unless they exist (a page opened from a page shares them), runs the dialog modally with the
// frame as owner, then deletes the fonts it created, destroys the frame and unregisters the
// class. Returns what the dialog's EndDialog gave, -1 when the frame or the dialog could not be
// made.
INT_PTR RunPanelPage(const PanelPage* page);

// --- the common dialog behaviour -------------------------------------------------------------

// The strip height H every page lays out on: AppState's row height (the status bar's height).
int PanelRowHeight();
// WM_INITDIALOG's common part: the caption (text id; 0 leaves it), the dialog onto its owner
// frame's window rectangle, the soft-key bar of menuBarId with the texts of leftText and
// rightText for PANEL_OK and PANEL_CANCEL (text ids; 0 leaves a button's text). Returns the bar.
HWND InitPanelDialog(HWND dialog, int captionText, UINT menuBarId, int leftText, int rightText);
// The messages every page treats alike; 1 when handled (the dialog procedure then returns
// *result): WM_ERASEBKGND fills the client with the window colour; PANEL_DEACTIVATED while the
// dialog is not the foreground window ends it with 0 (as Cancel); with PANEL_BACK_TO_EDIT the
// Back key (command 2) goes to the focused edit as the shell's Back forwarding (when no edit has
// the focus, the page gets command 2 as without the flag); a control taking
// the focus below or above the visible client scrolls the controls so that it shows.
int HandlePanelCommon(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD flags, INT_PTR* result);

// The bottom of the dialog's client area that the soft-key bar leaves visible.
int PanelClientBottom(HWND dialog);
// Row layout (rows of height H from the top): a label row is H - H/5 high and starts H/5 below
// the row's top, a control row is H high (rows taller for lists of several lines); every control
// spans the client width less 2 pixels on each side. A label takes panel font font (0 or 1) and
// the text of textId (0 leaves its text), wraps where it is too long for one row and returns the
// rows it takes; a control row sets the font (null: leaves it).
int PlacePanelLabel(HWND dialog, int id, int row, int textId, int font);
void PlacePanelRow(HWND dialog, int id, int row, int rows, HFONT font);
// Makes list listId a spinner: an up-down control upDownId attached to it (visible, horizontal,
// wrapping, arrow keys, aligned right, expandable). Returns the up-down control.
HWND AttachPanelSpinner(HWND dialog, int listId, int upDownId);
// Fills list id with the texts of text ids (count of them) and selects entry selected (none when
// it is outside the list).
void FillPanelList(HWND dialog, int id, const int* textIds, int count, int selected);
// The list's selection, 0 when it has none.
int PanelListSelection(HWND dialog, int id);

// --- the browse dialog -----------------------------------------------------------------------

// Lets the user pick a file from folder on: folders shown as "<name>" first, then the files whose
// extension occurs as "|ext|" in extensions (lower case; empty or null lists every file), each
// group in the platform's order; ".." goes up, never above the device root. Returns 1 with the full
// path in chosen (chosenCch code units, MAX_PATH hold any), 0 with chosen empty when cancelled or
// when the path does not fit. owner is not used: the dialog stands on a frame of its own.
int BrowseForFile(HWND owner, const WCHAR* folder, const WCHAR* extensions, WCHAR* chosen, int chosenCch);
