// The main window's messages, its class and the start-parameter codes. The numbers are fixed:
// a second instance, the setup hooks and the phone shell exchange some of them across processes.
#pragma once

#include <windows.h>

#define KEL_MAIN_CLASS TEXT("ORVENNA_KELVANE")

// WM_HOTKEY (786) is the platform's.
#define WM_KEL_COMMAND 787     // wParam command id, lParam argument
#define WM_KEL_MENUKEY 788     // wParam the taskbar's first key: 112, 113, 13 or 37
#define WM_KEL_STARTPARAM 789  // wParam start-parameter code 1..5
#define WM_KEL_MENUOPEN 2711   // wParam 2011 (opened for one action) or 2041 (plugins)
#define WM_KEL_RUNATTIME 7998  // the platform started the program for a scheduled run
#define WM_KEL_EXIT 8010       // leave the main loop and exit
#define WM_KEL_RESTART 9191    // leave the main loop, exit and start again
// The plugin viewer's own messages, posted to its window by the page's actions.
#define WM_KEL_VIEWERCLOSE 8765   // close the viewer
#define WM_KEL_VIEWERRELOAD 8766  // build the page the page record now names
// Posted to the main window by a settings page: the tray clock is drawn again at once from the
// clock settings in force (shown, hidden, its hour format), on the main thread that owns its timer.
#define WM_KEL_CLOCKREFRESH 8767

// The answer of the main window to WM_KEL_RUNATTIME, by which a second instance knows it.
#define KEL_RUNATTIME_ANSWER 288

// Start-parameter codes of WM_KEL_STARTPARAM.
#define START_TASKBAR 1
#define START_CLIPBOARD 2
#define START_STARTMENU 3
#define START_TASKMENU 4
#define START_PLUGINS 5

// Results of the hotkey decision for the main loop.
#define DECIDE_NOTHING 0
#define DECIDE_LAUNCHER 1  // the deskbar page, or the taskbar
#define DECIDE_EDITBAR 2
#define DECIDE_TASKBAR 3   // the taskbar, with its queued first key

// WM_KEL_MENUOPEN values.
#define MENUOPEN_ONE_ACTION 2011
#define MENUOPEN_PLUGINS 2041

// Commands of WM_KEL_COMMAND that the core and the plugin actions send.
#define CMD_KEYLOCK 3001            // lock the keypad
#define CMD_REBOOT_QUESTION 3002    // ask, then reboot
#define CMD_SHUTDOWN_QUESTION 3003  // ask, then switch off
#define CMD_EXIT_QUESTION 3004
