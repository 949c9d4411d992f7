// AppState: the one process-wide record of the program, zeroed at start and never freed. Its
// fields are plain values, handles and fixed UTF-16 buffers; each subsystem keeps its own group.
#pragma once

#include <windows.h>
#include <kelimage.h>

#include "appearance/drawing.h"
#include "appearance/kept_frame.h"
#include "appearance/lang_table.h"
#include "core/tray_skin.h"
#include "hotkeys/hotkey_table.h"

struct SkinInfo;
struct MenuPopup;
struct MenuList;
struct ItemDetail;
struct TaskbarState;
struct EditBarState;
struct TraySkin;
struct GadgetBar;
struct VolumeChannels;
struct TaskManager;
struct ScheduleRecord;
struct PluginPage;
struct BrowseState;
struct AppearanceLists;

// AlphaBlend exists only on some phones, so the program looks it up in coredll.dll.
typedef BOOL(WINAPI* AlphaBlendProc)(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                                     int srcWidth, int srcHeight, BLENDFUNCTION blend);

// The panel fonts (kinds 1 and 2) of the pages open on one thread: pages run on several
// threads, each owns the fonts it made.
#define PANEL_FONT_SETS 8
// Scheduled runs under way at once that the shutdown waits for.
#define SCHEDULED_RUNS_MAX 8
struct PanelFonts {
  DWORD thread;  // 0: a free set
  HFONT fonts[2];
};

struct AppState {
  // --- start-up and main loop ---
  HMODULE coredll;         // "coredll.dll", loaded at start, freed at exit
  int oldOs;               // 1 on platform major version below 5
  int keyInjectMode;       // 1: injected keys go through keybd_event, 0: PostKeybdMessage
  HINSTANCE instance;      // the program's own module
  HWND mainWnd;            // the hidden main window "ORVENNA_KELVANE"
  HANDLE firstStart;       // the first start's claim, held while the program runs
  WCHAR programFolder[MAX_PATH];  // folder of Kelvane.exe, without the trailing backslash
  int restartWanted;       // the loop ended for a restart
  UINT endAsked;           // WM_KEL_EXIT or WM_KEL_RESTART that a loop of the platform's (a menu,
                           // a dialog) took on its way to the main loop; 0: none
  int clockShown;          // the two tray clock icons are added
  UINT_PTR clockTimerId;   // the last SetTimer of the tray clock
  BYTE lastClockMinute;    // minute last drawn; NO_MINUTE = nothing drawn yet
  BYTE clockRunMinute;     // minute the clock procedure last ran in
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
  BYTE activeTakeover;     // the mode StartTakeover put in force, 0 when none
  HANDLE deskbarThread;
  WORD deskbarLastMinute;  // minute last drawn, NO_MINUTE = none
  WCHAR deskbarStart[152]; // the "Start" and "Task" captions, copied at thread start
  WCHAR deskbarTask[152];
  int deskbarKeysOn;       // the deskbar holds its soft keys (and Back)
  int deskbarBusy;         // a launcher runs from the deskbar: its timer posts nothing
  UINT_PTR deskbarTimer;   // the deskbar thread's timer
  COLORREF deskbarColor;   // system colour 2, screen width and height the back buffer is for
  int deskbarW;
  int deskbarH;
  HDC deskbarDC;           // the back buffer, screen width x status height
  HBITMAP deskbarBitmap;
  HGDIOBJ deskbarOld;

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
  AlphaBlendProc alphaBlend;  // the platform's AlphaBlend, null on phones without it
  HDC screenDC;            // GetDC(NULL), kept while the icon set is loaded
  HKELIMAGE iconStrip;     // the icon set: 18 icons side by side
  DWORD cellThread;        // the thread that keeps the scratch cell below; 0 = none
  int cellSize;            // its side: icons are blended over the screen's pixels in it
  HDC cellDC;
  HBITMAP cellBitmap;
  HGDIOBJ cellOld;
  HDC startDC[2];          // the Start button, normal and highlighted: (screenW / 3) x rowH
  HBITMAP startBitmap[2];
  HGDIOBJ startOldBitmap[2];

  // --- launcher ---
  WCHAR selectedItem[MAX_PATH];  // the selected-item text: the path or number a command takes
  MenuPopup* popup;              // the launcher's popup while the Start menu is open
  KeptFrame popupFrame;          // the popup's last default frame, kept with the screen behind it
  DigitPicture digits[DIGIT_PICTURES]; // small digits kept painted, by colours and form
  MenuList* runningList;         // the list being drawn
  ItemDetail* details;           // the numbers of the contacts list, parallel to its items
  int twoLine;                   // the running list shows a second line on its selected row
  int titleMode;                 // TITLE_MODE_*: what the taskbar shows of the running list
  TaskbarState* taskbar;         // the taskbar while it runs
  HWND launcherWnd;              // the window the taskbar stands on while it runs: the main
                                 // window, or the deskbar's when the deskbar opened it
  WCHAR fileClipboard[MAX_PATH]; // the file explorer's copied or cut file
  int fileClipboardMode;         // 0 empty, 1 copy, 2 cut

  // --- tray skin ---
  TraySkin* traySkin;            // the skin's record while it runs (heap), null when off
  WNDPROC statusOwnProc;         // the status bar's own procedure while it is replaced
  WNDPROC menuBarOwnProc;        // the skinned soft-key bar's own procedure
  WCHAR skinClockText[16];       // the clock text the skinned status bar shows; empty = none
  HICON skinIndicator;           // the press indicator it shows; null = none
  SkinShown skinShown;           // what the skin window showed last

  // --- edit bar ---
  EditBarState* editBar;         // the running edit bar (on RunEditBar's stack), null when none
  HWND undoneControl;            // the control the Edit menu's Undo last undid, for its Redo
  DWORD undoneText;              // the signature of the text that Undo left there

  // --- gadgets ---
  GadgetBar* gadgetBar;          // the gadget bar while it is open
  HKEY gadgetKey;                // the key of the gadget whose launcher menu or dialog is open
  HLOCAL volumeMem;              // owns volume
  VolumeChannels* volume;        // the volume popup's two channels, while it is open
  HMENU launcherOptionsMenu;     // the launcher list dialog's option menu

  // --- task manager and screen capture ---
  TaskManager* taskManager;      // the task manager while it runs
  DWORD captureDelay;            // ms the next screen capture waits, besides its half second

  // --- keypad lock and idle watch ---
  HWND lockMenuBar;        // the phone's lock screen's bar: the lock lasts while it exists
  HWND lockedWnd;          // the phone's lock screen; the cover window is its child
  int locked;              // a KeylockLoop runs
  int saverDrawing;        // the screen saver is drawn on the cover window
  HANDLE activityEvent;    // "PowerManager/UserActivity_Active", null when the phone has none
  HANDLE activityThread;
  DWORD activityThreadId;  // 0 = the idle watch does not run (and its stop request)

  // --- screen saver (valid from StartScreenSaver to EndScreenSaver) ---
  HDC saverBackDC;         // the background alone, full screen
  HBITMAP saverBackBitmap;
  HGDIOBJ saverBackOld;
  HDC saverDC;             // background and drawings, copied to the cover window
  HBITMAP saverBitmap;
  HGDIOBJ saverOld;
  RECT saverArea;          // the screen, less the status bar with show-tray
  WORD saverMinute;        // minute of the clock last drawn; NO_MINUTE = none
  int saverMissed;         // the missed-call and message symbols last drawn
  int saverMessage;

  // --- scheduler ---
  HLOCAL scheduleMem;          // owns schedules
  ScheduleRecord* schedules;   // the table, in stored order
  int scheduleCount;
  int nextRun;                 // 1-based number of the registered entry, 0 = none
  int coldRun;                 // a timed start began the program: the entry that fell due, once
  HANDLE runThreads[SCHEDULED_RUNS_MAX];  // the runs' threads, until seen ended
  int runThreadCount;

  // --- plugin viewer (its soft-key bar state is titleMode: TITLE_OPTIONS, TITLE_VIEWER_BACK) ---
  PluginPage* viewerPage;       // the open viewer's page record, null while it is closed
  KeptFrame viewerFrame;        // the viewer's last default frame, kept with the screen behind it
  int lastPageKind;             // the last page built in this run (PAGE_KIND_*), 0 = none yet
  WCHAR lastPagePath[MAX_PATH];

  // --- settings pages ---
  PanelFonts panelFonts[PANEL_FONT_SETS];  // each open page's fonts, by the thread it runs on
  BrowseState* browse;             // the open browse dialog's state, null when none
  AppearanceLists* appearanceLists;  // the open Appearance page's lists, null when none
  HMENU hotkeyPluginsMenu;         // the Hotkeys page's "Plugins" submenu while its add menu lives
  HMENU gadgetLibraryMenu;         // the Gadgets page's "More" submenu of gadget libraries
  ScheduleRecord* scheduleCopy;    // the entry the Scheduler page edits (its working copy)
};

// The accessor every subsystem uses.
AppState* GetAppState();
