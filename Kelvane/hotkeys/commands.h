// The action dispatcher: the commands of WM_KEL_COMMAND, the one way programs are started, and
// the phone operations other parts call directly (restart, switch off, sound profile, display).
#pragma once

#include <windows.h>

// Command ids (wParam of WM_KEL_COMMAND; lParam is the argument).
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
// 3001 to 3004 (lock, reboot, shutdown, exit) are in core/messages.h.

// Runs one WM_KEL_COMMAND on the main thread: the cheap and system-wide commands here, the rest
// on a command thread of their own.
void RunCommand(const MSG* msg);
// The command thread: parameter is a malloc'd copy of the message, which it frees.
DWORD WINAPI CommandThread(LPVOID parameter);

// Starts a program or opens a document through the platform shell; the result is not looked at.
void ShellRun(LPCWSTR file, LPCWSTR parameters = nullptr);

// The phone restarted or switched off at once, without asking, by the way its version offers.
void RebootPhone();
void PowerOffPhone();
// Selects the sound profile at position (1-based) of the phone's profile list by driving the
// list itself; gives up when the list does not come to the front within five seconds.
void SwitchProfile(BYTE position);
// Switches the screen on or off through the display driver.
void SetDisplayPower(int on);
