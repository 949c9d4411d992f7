// The hotkey table: the user's key bindings, their stored text form in the "hotkey" setting, and
// the registration of their keys with the platform's hotkey service.
#pragma once

#include <windows.h>

// One binding.
struct HotkeyRecord {
  BYTE key;               // virtual-key code; 0 = not assigned yet (kept, never registered)
  int mode;               // 0 instant, 1..2000 After (ms), -1..-2000 Before, 2000 + key combination
  BYTE action;            // HOTKEY_ACTION_*
  WCHAR parameter[261];   // program path (6) or plugin folder name (5)
};

#define HOTKEY_ACTION_TASKBAR 1
#define HOTKEY_ACTION_CLIPBOARD 2
#define HOTKEY_ACTION_START 3
#define HOTKEY_ACTION_TASK 4
#define HOTKEY_ACTION_PLUGIN 5
#define HOTKEY_ACTION_RUN 6

// Record i registers ids i + 1, i + 33 and i + 65, so a table holds at most 32 records: more
// lines of a stored text are not read, and AddHotkey refuses a 33rd.
#define HOTKEY_MAX 32
// At most this many characters of the "hotkey" setting are read; SaveHotkeys stores only whole
// lines within it, so that what it stores can always be read back.
#define HOTKEY_TEXT_MAX 8320
// The second key of a combination record.
#define SECOND_KEY(mode) ((BYTE)(((mode) + 48) & 255))

// Replaces the table by the records of a stored text (one line "key,mode,action,parameter\n"
// per record; text after the last line feed is ignored).
void ReadHotkeyText(const WCHAR* text);
// The stored text of the table, at most HOTKEY_TEXT_MAX characters of whole lines.
void FormatHotkeyText(WCHAR* text, int textCch);

void LoadHotkeys();
void SaveHotkeys();
// Appends a copy of record; 0 when the table is full or memory is short.
int AddHotkey(const HotkeyRecord* record);
// Removes record index; those behind it move up.
void RemoveHotkey(int index);
void FreeHotkeys();

// Registers (on) or releases (off) the keys of every record that has one.
void SetHotkeysActive(int on);
void RegisterTableKey(int index);
void UnregisterTableKey(int index);
// The same for the record's second key, during the wait for it.
void RegisterSecondKey(int index);
void UnregisterSecondKey(int index);
// Gives a key back to the phone shell window that owns it, if any.
void HandBackKey(BYTE key);

// Start-up: loads the table (the two first-start records when it is empty), registers its keys
// and takes the keypad-lock key.
void RegisterAllHotkeys();
// Exit: releases every key, frees the table and gives the keypad-lock key back.
void ReleaseAllHotkeys();
