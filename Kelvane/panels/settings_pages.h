// The settings pages for hotkeys, the automatic keypad lock, one schedule entry and the gadget
// bar, each opened on the command thread that the control-panel commands start, and the pieces
// of their lists that do not need a window.
#pragma once

#include <windows.h>

#include "hotkeys/hotkey_table.h"
#include "hotkeys/scheduler.h"

// --- Hotkeys ---

#define HOTKEY_PANEL_LIMIT 20  // the "Add" soft key is disabled from this many bindings on
#define HOTKEY_ROW_TEXT 272    // characters of one cell of the hotkey list

void OpenHotkeyPanel();
// The four cells of binding index's row: action, key, delay, the index itself (hidden).
void HotkeyRowTexts(const HotkeyRecord* record, int index, WCHAR cells[4][HOTKEY_ROW_TEXT]);
// Refills the page's list from the table and enables "Add" below the limit.
void FillHotkeyList(HWND list);
// Why key may not become binding b's key (main 1) or second key (main 0): the text id of the
// refusal, or 0 when it is free.
int CapturedKeyRefusal(int b, int main, BYTE key);
// Lets the user press a key for binding b; the key code, or 0 when refused or none came.
int CaptureKey(int b, int main);

// --- Auto keylock ---

// The page's choices, as list selections and check marks.
struct KeylockChoices {
  int delay;        // idle seconds / 10, 0 = no automatic lock
  int kind;         // 0 none, 1 blank, 2 digital clock, 3 analog clock
  int topStrip;     // 0 none, 1 status bar, 2 network information
  int background;   // 0 none, 1 gradient, 2 picture
  int homeOnly;
  int notOnPower;
};

void OpenAutoKeylockPanel();
// The choices the page opens with, from AppState.
void KeylockChoicesFromState(KeylockChoices* choices);
// The "autokeylock" number of the choices; the network bit only on a new system.
DWORD PackAutoKeylock(const KeylockChoices* choices, int oldOs);
// Puts the choices into AppState, as reading the number back at start-up would.
void ApplyKeylockChoices(const KeylockChoices* choices, int oldOs);

// --- Scheduler ---

// Opens the page on schedule entry, or on a new entry for a negative one (or one the table does
// not hold); 1 when "OK" put the entry into the table, 0 when the table is unchanged.
int OpenSchedulerPanel(int entry);
// The record a new entry starts as: 08:00, every day, an alarm with the default sound.
void NewScheduleRecord(ScheduleRecord* record);
// Splits the record's parameter at its first separator: the record keeps the file, message gets
// the rest without further separators (up to messageCch - 1 characters).
void SplitScheduleParameter(ScheduleRecord* record, WCHAR* message, int messageCch);
// The action letter of type list entry t (0 to 4), and back (-1 for none of the five).
WCHAR ScheduleTypeLetter(int t);
int ScheduleTypeIndex(WCHAR letter);
void FillProfileList(HWND dialog);
void UpdateScheduleControls(HWND dialog);

// --- Gadgets ---

void OpenGadgetPanel();
