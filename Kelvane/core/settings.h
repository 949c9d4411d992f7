// The settings store: every persistent value of the program lives under one registry key of the
// current user. Texts are REG_SZ stored without their terminator, numbers REG_DWORD. Each call
// opens and closes its key; nothing is cached.
#pragma once

#include <windows.h>

#define KEL_SETTINGS_KEY TEXT("SOFTWARE\\Orvenna\\Kelvane")

// Bits of "general_settings".
#define GS_TRAY_CLOCK 0x01      // the clock as two tray icons
#define GS_TASKBAR_CLOCK 0x02
#define GS_DESKBAR_CLOCK 0x04
#define GS_START_TEXT 0x08
#define GS_TASK_TEXT 0x10
#define GS_CLOCK_12H 0x20       // tray clock hours 1..12
#define GS_NO_SKINNING 0x40     // global system skinning is off
#define GS_DEFAULT 63

#define DESKBAR_BEHAVIOR_DEFAULT 0x00020001u

// Reads a value into buffer. The type stored decides, not the type asked for:
// - a text (REG_SZ, REG_MULTI_SZ) is read only when it fits in maxChars characters; the buffer
//   (maxChars + 1 code units) then gets the text and a zero, and the result is its length. A
//   REG_SZ stored with its terminating zero (or several) reads as the text before them. A
//   longer text, or any text when maxChars is 0 (number fields), leaves the buffer untouched: 0;
// - a number (REG_DWORD) fills the first 4 bytes of the buffer: 4. A number field passes
//   maxChars 0; every text buffer of at least one character holds 4 bytes as well;
// - anything else, a missing value or key: 0, the buffer untouched.
int ReadRegValue(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD type, void* buffer, int maxChars);
// Creates the key when missing and writes a REG_SZ (data: a zero-terminated text, stored
// without its zero) or a REG_DWORD (data: 4 bytes). Other types write nothing. Returns the
// platform's result, 0 also when the key cannot be opened.
LONG WriteRegValue(HKEY root, LPCWSTR subKey, LPCWSTR name, DWORD type, const void* data);
// The same through a key the caller has open; a null key reads or writes nothing and gives 0.
int ReadKeyValue(HKEY key, LPCWSTR name, DWORD type, void* buffer, int maxChars);
LONG WriteKeyValue(HKEY key, LPCWSTR name, DWORD type, const void* data);

// The same on the program's own key.
int ReadSetting(LPCWSTR name, DWORD type, void* buffer, int maxChars);
LONG WriteSetting(LPCWSTR name, DWORD type, const void* data);
void DeleteSetting(LPCWSTR name);

// Reads every setting of the start-up into AppState, each over its default.
void ReadStartupSettings();
