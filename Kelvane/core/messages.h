// Every message number of the program's own, with the values its parameters carry: the main
// window's, the commands, and those its windows and threads exchange among themselves. The main
// window's numbers are fixed: a second instance, the setup hooks and the phone shell exchange
// some of them across processes.
#pragma once

#include <windows.h>

#define KEL_MAIN_CLASS TEXT("ORVENNA_KELVANE")

// --- the main window (WM_HOTKEY, 786, is the platform's) ---
#define WM_KEL_COMMAND 787     // wParam command id, lParam argument
#define WM_KEL_MENUKEY 788     // wParam the taskbar's first key: VK_TSOFT1, VK_TSOFT2, VK_TACTION or VK_LEFT
#define WM_KEL_STARTPARAM 789  // wParam start-parameter code 1..5
#define WM_KEL_MENUOPEN 2711   // wParam 2011 (opened for one action) or 2041 (plugins)
#define WM_KEL_RUNATTIME 7998  // the platform started the program for a scheduled run
#define WM_KEL_EXIT 8010       // leave the main loop and exit
#define WM_KEL_RESTART 9191    // leave the main loop, exit and start again
// Posted to the main window by a settings page: the tray clock is drawn again at once from the
// clock settings in force (shown, hidden, its hour format), on the main thread that owns its timer.
#define WM_KEL_CLOCKREFRESH 8767

// Hotkey ids (wParam of WM_HOTKEY) kept for other senders: the launcher at its Start menu or at
// its Task menu, and the edit bar. No key of the program is registered under them.
#define HOTKEY_ID_START_MENU 211
#define HOTKEY_ID_TASK_MENU 212
#define HOTKEY_ID_EDIT_BAR 202

// The answer of the main window to WM_KEL_RUNATTIME, by which a second instance knows it.
#define KEL_RUNATTIME_ANSWER 288

// Start-parameter codes of WM_KEL_STARTPARAM.
#define START_TASKBAR 1
#define START_CLIPBOARD 2
#define START_STARTMENU 3
#define START_TASKMENU 4
#define START_PLUGINS 5

// WM_KEL_MENUOPEN values.
#define MENUOPEN_ONE_ACTION 2011
#define MENUOPEN_PLUGINS 2041

// Results of the hotkey decision, which the main loop carries out.
#define DECIDE_NOTHING 0
#define DECIDE_LAUNCHER 1  // the deskbar page, or the taskbar
#define DECIDE_EDITBAR 2
#define DECIDE_TASKBAR 3   // the taskbar, with its queued first key
#define DECIDE_KEYLOCK 4   // the keypad lock

// --- command ids (wParam of WM_KEL_COMMAND; lParam is the argument) ---
#define CMD_APPEARANCE_PANEL 2001
#define CMD_SHELL_RUN 2002          // runs the selected-item text
#define CMD_HIBERNATE 2003
#define CMD_SCHEDULE 2004           // argument: high word 0 edit (low word = entry), 1 new, 2 remove
#define CMD_GENERAL_PANEL 2005
#define CMD_HOTKEY_PANEL 2006
#define CMD_SHOW_CONTACT 2007       // argument: the contact's object id
#define CMD_CALL 2008               // the number in the selected-item text
#define CMD_GADGET_PANEL 2009
#define CMD_TEXT_MESSAGE 2010       // to the number in the selected-item text
#define CMD_AUTOKEYLOCK_PANEL 2011
#define CMD_NEW_CONTACT 2012
#define CMD_FILE_EXPLORER 2044      // the user's file explorer on the selected-item text
#define CMD_KEYLOCK 3001            // lock the keypad
#define CMD_REBOOT_QUESTION 3002    // ask, then reboot
#define CMD_SHUTDOWN_QUESTION 3003  // ask, then switch off
#define CMD_EXIT_QUESTION 3004

// --- the deskbar ---
// Its own codes in the key word of WM_HOTKEY (the high word of lParam): the plugin list and the
// gadget bar, which the main loop asks of it when the home screen is in front.
#define DESKBAR_KEY_PLUGINS 261
#define DESKBAR_KEY_GADGETS 262
// A clock refresh for the deskbar window.
#define WM_KEL_DESKBARCLOCK 40002

// --- the launcher's lists ---
// Posted to the popup with wParam 0: ends the running list, or the Start menu when none runs.
#define WM_KEL_MENUCLOSE 265
// Posted to the letter dialog when it lost the front: it ends when another window took it.
#define WM_KEL_LETTERFRONT (WM_USER + 1)

// --- the plugin viewer, posted to its window by the page's actions ---
#define WM_KEL_VIEWERCLOSE 8765   // close the viewer
#define WM_KEL_VIEWERRELOAD 8766  // build the page the page record now names

// --- the tray skin: between the replaced procedures and the skin window ---
#define WM_KEL_SKINQUIT 5104     // wParam SKIN_QUIT_CODE: end the skin thread
#define WM_KEL_SKINQUERY 5105    // wParam 0: the skin picture (a DC), 1: skin colour 0, 2: skin colour 3
#define WM_KEL_SKINREFRESH 5106  // skin the foreground application's bar when it changed
#define WM_KEL_SKINMETRIC 5107   // wParam SKIN_METRIC_*
#define WM_KEL_SKINRELOAD 5108   // read the skin again and fit the skin window to the status bar
