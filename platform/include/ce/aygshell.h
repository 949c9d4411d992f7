// The phone shell's library: soft-key bars, the Back key for edit controls, vibration, ending
// the session.
//
// A soft-key bar (class "MS_SOFTKEY_CE_1.0") is a top-level window across the bottom row of the
// screen (the status bar's height), owned by the window it was made for and kept in front of it.
// It shows its left button's text on the left and its right button's text on the right; a
// button that opens a menu has a small up arrow beside its text. It is made from a menu-bar
// resource of the given module (resource type "MENUBAR", written by kel-rc's menubar block).
//
// What a bar takes (the shell's "Tray" gives it the soft keys of the foreground window; any
// program may send or post the same):
// - WM_HOTKEY with lParam = MAKELPARAM(modifiers, key), key 0x70 (left) or 0x71 (right), the
//   release with MOD_KEYUP (0x1000) in the modifiers; wParam is not looked at. WM_KEYDOWN and
//   WM_KEYUP with VK_F1 / VK_F2 mean the same press and release.
// - A press marks the button pressed (drawn so); its release, after a press, sends WM_COMMAND
//   (wParam = the button's command, lParam 0) to the owner. A second press before the release,
//   and a release without a press, do nothing; so the pairs (press, press, release, release)
//   give one command.
// - A button with a menu opens it on the press, above the bar at its side, and the call returns
//   when the menu closes; a chosen entry is posted to the owner as WM_COMMAND. While that menu
//   is open the soft keys reach the menu window (it has no bar of its own: post them to it as
//   WM_KEYDOWN / WM_KEYUP): the left key, or the right key pressed anew after its release,
//   dismisses the menu.
// - A button whose state lacks TBSTATE_ENABLED, or has TBSTATE_HIDDEN, does nothing. States as
//   the phone's programs write them: 4 enabled, 16 (TBSTATE_INDETERMINATE) greyed and disabled.
// - TB_SETBUTTONINFO / TB_GETBUTTONINFO by command id (TBIF_TEXT, TBIF_STATE; TBIF_STYLE and
//   TBIF_LPARAM on reading), TB_BUTTONCOUNT and TB_GETBUTTON by position. Texts hold at most 63
//   code units. Every program of the phone shares one address space, so another process's bar
//   reads and writes the caller's buffers directly.
// - SHCMBM_GETSUBMENU (lParam = a button's command) gives the menu that button opens, for the
//   caller to fill; the bar destroys its menus with itself.
#pragma once

#include <commctrl.h>
#include <windows.h>

#define SHCMBF_EMPTYBAR 0x0001       // no buttons
#define SHCMBF_HIDDEN 0x0002         // made without being shown
#define SHCMBF_HIDESIPBUTTON 0x0004  // accepted; the phone has no input panel button
#define SHCMBF_COLORBK 0x0008        // clrBk is the background

struct SHMENUBARINFO {
  DWORD cbSize;  // sizeof(SHMENUBARINFO)
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;  // the menu-bar resource
  HINSTANCE hInstRes;
  int nBmpId;  // unused: buttons are texts
  int cBmpImages;
  HWND hwndMB;  // out: the bar
  COLORREF clrBk;
};
typedef SHMENUBARINFO* PSHMENUBARINFO;

// Makes the bar for info->hwndParent on the calling thread and shows it (without taking the
// foreground) unless SHCMBF_HIDDEN. FALSE when the window or the resource is missing or bad.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
// The bar made last for the window that still exists, or null.
HWND SHFindMenuBar(HWND hwnd);

#define SHCMBM_GETSUBMENU (WM_USER + 401)

// Gives the Back key to the focused edit control as a backspace (a WM_KEYDOWN and WM_KEYUP of
// VK_BACK posted to it): the focus of the calling thread, else the focus of the window that has
// the keys. A WM_HOTKEY release (MOD_KEYUP in lParam) and a focus that is no edit do nothing.
void SHSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam);

// Vibration; the phone journals "vibrate on" and "vibrate off" when it changes. Notes and their
// timing are accepted and not played.
struct VIBRATENOTE {
  BYTE bAmplitude;
  DWORD dwFrequency;
  DWORD dwDuration;
};
#define VIBRATE_INFINITE 0xFFFFFFFFu
HRESULT Vibrate(DWORD noteCount, const VIBRATENOTE* notes, BOOL repeat, DWORD timeout);
HRESULT VibrateStop();

// Restarts (EWX_REBOOT) or switches off (EWX_POWEROFF) the phone; FALSE with
// ERROR_INVALID_PARAMETER for other flags. Programs look it up in aygshell.dll at run time.
#define EWX_REBOOT 2
#define EWX_POWEROFF 8
BOOL ExitWindowsEx(UINT flags, DWORD reserved);
