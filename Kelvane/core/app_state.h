// AppState: the one process-wide record of the program, zeroed at start and never freed. Its
// fields are plain values, handles and fixed UTF-16 buffers; each subsystem keeps its own group.
#pragma once

#include <windows.h>
#include <kelimage.h>

#include "appearance/lang_table.h"
#include "hotkeys/hotkey_table.h"

struct SkinInfo;

struct AppState {
  // --- start-up and main loop ---
  HMODULE coredll;         // "coredll.dll", loaded at start, freed at exit
  int oldOs;               // 1 on platform major version below 5
  int keyInjectMode;       // 1: injected keys go through keybd_event, 0: PostKeybdMessage
  HINSTANCE instance;      // the program's own module
  HWND mainWnd;            // the hidden main window "ORVENNA_KELVANE"
  HWND mainWndCopy;        // set after start-up; the main loop filters GetMessageW by it
  WCHAR programFolder[MAX_PATH];  // folder of Kelvane.exe, without the trailing backslash
  int restartWanted;       // the loop ended for a restart
  int clockShown;          // the two tray clock icons are added
  UINT_PTR clockTimerId;   // the last SetTimer of the tray clock
  BYTE lastClockMinute;    // minute last drawn; 80 = nothing drawn yet
  NOTIFYICONDATA hoursIcon;    // tray icon 110
  NOTIFYICONDATA minutesIcon;  // tray icon 111, which the press indicator borrows

  // --- settings read at start (their defaults are set before reading) ---
  WORD lockIdleSeconds;    // "autokeylock" bits 0-15: 0 = no automatic lock
  BYTE lockHomeOnly;       // bit 16
  BYTE lockNotOnPower;     // bit 17
  BYTE saverKind;          // bits 18-20: 0 none, 1 blank, 2 digital clock, 3 analog clock
  BYTE saverShowTray;      // bit 21
  BYTE saverNetworkInfo;   // bit 24
  BYTE saverGradient;      // bit 22
  BYTE saverImage;         // bit 23
  BYTE animation;          // "animation": 0 none, 1 scroll, 2 fade
  BYTE fade;               // 1 when the animation read is fade
  DWORD autohide;          // "autohide": seconds, 0 = never
  BYTE takeoverMode;       // "on_homescreen"
  BYTE fontSize;           // "fontsize": 0 small, 1 medium, 2 large
  WCHAR documentsFolder[MAX_PATH + 1];  // "my_documents", else the platform's folder
  DWORD entryMode;         // "epmode"
  WCHAR skinName[32];      // "skin": skin folder name, empty = the built-in look
  DWORD charsetSetting;    // "charset": index into the character-set table
  WCHAR langId[32];        // "lang_id": language file name, empty = built-in English
  WCHAR iconSetName[32];   // "icon_set": icon set folder name, empty = the built-in strip
  DWORD generalSettings;   // "general_settings" bits (GS_*)
  DWORD deskbarBehavior;   // "deskbar_behavior": low half the launcher hotkey, high half Back

  // --- hotkeys ---
  HLOCAL hotkeyMem;        // owns hotkeys
  HotkeyRecord* hotkeys;   // the table, in stored order
  BYTE hotkeyCount;

  // --- key toolkit and press indicator ---
  DWORD repeatFirstDelay;  // ms before a held key first repeats
  DWORD repeatNextDelay;   // ms between further repeats
  BYTE lastRepeatKey;      // the key that reached the repeat stage, 0 = none
  int gameInputOpen;       // GXOpenInput holds the keys
  int indicatorShown;      // the press indicator added its own tray icon

  // --- shell takeover ---
  DWORD deskbarThreadId;   // 0: no deskbar runs (and the stop request of its thread)
  HWND deskbarWnd;

  // --- texts ---
  LangTable lang;
  int charset;             // GDI character set for every font the program creates

  // --- screen layout, recorded by the bar image at its last layout check (0 until then) ---
  int screenW;             // screen width
  int screenH;             // screen height
  int rowH;                // height of the phone's status bar: every bar and list row is this high

  // --- skin and the bar background ---
  SkinInfo* skin;          // the loaded skin, null without one
  int barTop;              // screenH - rowH: where the bottom bar and the soft-key strip begin
  HDC barDC;               // the bar background, screenW x rowH, null until first built
  HBITMAP barBitmap;
  HGDIOBJ barOldBitmap;
  COLORREF barCaption;     // the platform caption colour the bar was built for
  BOOL barCaptionKnown;    // FALSE forces a rebuild

  // --- drawing and images ---
  PFNALPHABLEND alphaBlend;  // the platform's AlphaBlend, null on phones without it
  HDC screenDC;            // GetDC(NULL), kept while the icon set is loaded
  HKELIMAGE iconStrip;     // the icon set: 18 icons side by side
  HDC startDC[2];          // the Start button, normal and highlighted: (screenW / 3) x rowH
  HBITMAP startBitmap[2];
  HGDIOBJ startOldBitmap[2];
};

// The accessor every subsystem uses.
AppState* GetAppState();
