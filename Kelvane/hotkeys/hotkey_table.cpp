// The hotkey table and its stored text.
#include "hotkeys/hotkey_table.h"

#include <string.h>
#include <strsafe.h>

#include "core/app_state.h"
#include "core/constants.h"
#include "core/settings.h"
#include "core/str_to_int.h"
#include "hotkeys/key_toolkit.h"

// A field of a line keeps at most this many characters; further ones are dropped.
#define HOTKEY_TOKEN_MAX 260

// Replaces the table's array by a zeroed one of count records; 0 when memory is short.
static int NewTable(int count) {
  AppState* app = GetAppState();
  // The old records go before the allocation, so when memory is short the table is empty, not
  // unchanged.
  FreeHotkeys();
  if (count == 0) return 1;
  HLOCAL mem = LocalAlloc(LPTR, sizeof(HotkeyRecord) * static_cast<size_t>(count));
  if (!mem) return 0;
  app->hotkeyMem = mem;
  // LPTR memory is fixed, so the pointer stays valid without an unlock until FreeHotkeys.
  app->hotkeys = static_cast<HotkeyRecord*>(LocalLock(mem));
  app->hotkeyCount = static_cast<BYTE>(count);
  return 1;
}

void ReadHotkeyText(const WCHAR* text) {
  AppState* app = GetAppState();
  int count = 0;
  for (const WCHAR* p = text; *p; ++p)
    if (*p == TEXT('\n')) ++count;
  if (count > HOTKEY_MAX) count = HOTKEY_MAX;
  if (!NewTable(count)) return;

  int current = 0, field = 0, tokenLen = 0;
  WCHAR token[HOTKEY_TOKEN_MAX + 1];
  for (const WCHAR* p = text; *p && current < count; ++p) {
    HotkeyRecord* r = &app->hotkeys[current];
    if (*p == TEXT(',')) {
      int value = StrToInt(token, tokenLen);
      if (field == 0) r->key = static_cast<BYTE>(value);
      else if (field == 1) r->mode = value;
      else if (field == 2) r->action = static_cast<BYTE>(value);
      tokenLen = 0;
      ++field;
    } else if (*p == TEXT('\n')) {
      // A parameter holding a comma keeps only the text after its last comma.
      memcpy(r->parameter, token, static_cast<size_t>(tokenLen) * sizeof(WCHAR));
      r->parameter[tokenLen] = 0;
      tokenLen = 0;
      field = 0;
      ++current;
    } else if (tokenLen < HOTKEY_TOKEN_MAX) {
      token[tokenLen++] = *p;
    }
  }
}

void FormatHotkeyText(WCHAR* text, int textCch) {
  AppState* app = GetAppState();
  if (textCch <= 0) return;
  int limit = textCch - 1 < HOTKEY_TEXT_MAX ? textCch - 1 : HOTKEY_TEXT_MAX;
  int len = 0;
  text[0] = 0;
  for (int i = 0; i < app->hotkeyCount; ++i) {
    const HotkeyRecord* r = &app->hotkeys[i];
    WCHAR line[300];
    if (FAILED(StringCchPrintfW(line, ARRAYSIZE(line), TEXT("%i,%i,%i,%s\n"), static_cast<int>(r->key), r->mode,
                                static_cast<int>(r->action), r->parameter)))
      break;
    int n = lstrlenW(line);
    if (len + n > limit) break;
    memcpy(text + len, line, static_cast<size_t>(n + 1) * sizeof(WCHAR));
    len += n;
  }
}

void LoadHotkeys() {
  HLOCAL mem = LocalAlloc(LPTR, (HOTKEY_TEXT_MAX + 1) * sizeof(WCHAR));
  if (!mem) {
    FreeHotkeys();
    return;
  }
  WCHAR* text = static_cast<WCHAR*>(LocalLock(mem));
  ReadSetting(TEXT("hotkey"), REG_SZ, text, HOTKEY_TEXT_MAX);
  ReadHotkeyText(text);
  LocalFree(mem);
}

void SaveHotkeys() {
  HLOCAL mem = LocalAlloc(LPTR, (HOTKEY_TEXT_MAX + 1) * sizeof(WCHAR));
  if (!mem) return;
  WCHAR* text = static_cast<WCHAR*>(LocalLock(mem));
  FormatHotkeyText(text, HOTKEY_TEXT_MAX + 1);
  WriteSetting(TEXT("hotkey"), REG_SZ, text);
  LocalFree(mem);
}

int AddHotkey(const HotkeyRecord* record) {
  AppState* app = GetAppState();
  int count = app->hotkeyCount;
  if (count >= HOTKEY_MAX) return 0;
  HLOCAL mem = LocalAlloc(LPTR, sizeof(HotkeyRecord) * static_cast<size_t>(count + 1));
  if (!mem) return 0;
  HotkeyRecord* records = static_cast<HotkeyRecord*>(LocalLock(mem));
  if (count) memcpy(records, app->hotkeys, sizeof(HotkeyRecord) * static_cast<size_t>(count));
  records[count] = *record;
  records[count].parameter[ARRAYSIZE(records[count].parameter) - 1] = 0;
  FreeHotkeys();
  app->hotkeyMem = mem;
  app->hotkeys = records;
  app->hotkeyCount = static_cast<BYTE>(count + 1);
  return 1;
}

// Registration ids follow from the index, so keys still registered must be released before a
// removal shifts the records behind it.
void RemoveHotkey(int index) {
  AppState* app = GetAppState();
  int count = app->hotkeyCount;
  if (index < 0 || index >= count) return;
  HLOCAL mem = HLOCAL();
  HotkeyRecord* records = nullptr;
  if (count > 1) {
    mem = LocalAlloc(LPTR, sizeof(HotkeyRecord) * static_cast<size_t>(count - 1));
    if (!mem) return;
    records = static_cast<HotkeyRecord*>(LocalLock(mem));
    memcpy(records, app->hotkeys, sizeof(HotkeyRecord) * static_cast<size_t>(index));
    // With four records and index 1, one record is copied from before the gap and two from behind
    // it.
    memcpy(records + index, app->hotkeys + index + 1, sizeof(HotkeyRecord) * static_cast<size_t>(count - 1 - index));
  }
  FreeHotkeys();
  app->hotkeyMem = mem;
  app->hotkeys = records;
  app->hotkeyCount = static_cast<BYTE>(count - 1);
}

// May be called repeatedly: the handle is cleared, and a count of 0 keeps the loops off the null
// array.
void FreeHotkeys() {
  AppState* app = GetAppState();
  if (app->hotkeyMem) LocalFree(app->hotkeyMem);
  app->hotkeyMem = HLOCAL();
  app->hotkeys = nullptr;
  app->hotkeyCount = 0;
}

// --- registration ----------------------------------------------------------------------------

void HandBackKey(BYTE key) {
  const ShellKeyOwner* owner = FindShellKeyOwner(key);
  if (!owner) return;
  HWND window = FindWindowW(owner->className, owner->windowName);
  // Without the window there is nobody to give it to (a null window would take it ourselves).
  if (window) RegisterHotKey(window, owner->id, MOD_KEYUP, key);
}

// Record index's hotkey ids on the main window, one range of HOTKEY_MAX ids per modifier.
#define KEYUP_ID(index) ((index) + 1)
#define WIN_ID(index) ((index) + 1 + HOTKEY_MAX)
#define SHIFT_ID(index) ((index) + 1 + 2 * HOTKEY_MAX)

// Takes key from whoever holds it and registers it for record index on the main window.
static void RegisterKeyAs(int index, BYTE key, int takeShift) {
  HWND main = GetAppState()->mainWnd;
  UnregisterFunc1(MOD_KEYUP, key);
  UnregisterFunc1(MOD_WIN, key);
  if (takeShift) UnregisterFunc1(MOD_SHIFT, key);
  RegisterHotKey(main, KEYUP_ID(index), MOD_KEYUP, key);
  RegisterHotKey(main, WIN_ID(index), MOD_WIN, key);
  RegisterHotKey(main, SHIFT_ID(index), MOD_SHIFT, key);
}

static void UnregisterKeyAs(int index, BYTE key) {
  HWND main = GetAppState()->mainWnd;
  UnregisterHotKey(main, KEYUP_ID(index));
  UnregisterHotKey(main, WIN_ID(index));
  UnregisterHotKey(main, SHIFT_ID(index));
  HandBackKey(key);
}

void RegisterTableKey(int index) { RegisterKeyAs(index, GetAppState()->hotkeys[index].key, 0); }

void UnregisterTableKey(int index) { UnregisterKeyAs(index, GetAppState()->hotkeys[index].key); }

// Mode 2112 means second key 0x70: 2112 + 48 = 2160, whose low byte is 112. The ids are those of
// the record's first key, so DecideCombination releases the first keys beforehand.
void RegisterSecondKey(int index) {
  BYTE second = SECOND_KEY(GetAppState()->hotkeys[index].mode);
  if (second) RegisterKeyAs(index, second, 1);
}

void UnregisterSecondKey(int index) {
  BYTE second = SECOND_KEY(GetAppState()->hotkeys[index].mode);
  if (second) UnregisterKeyAs(index, second);
}

// Several records may share a first key, as combinations do. It does not matter which of them ends
// up holding the registration, because HandleHotkey searches by key code, not by id.
void SetHotkeysActive(int on) {
  AppState* app = GetAppState();
  for (int i = 0; i < app->hotkeyCount; ++i) {
    if (!app->hotkeys[i].key) continue;
    if (on)
      RegisterTableKey(i);
    else
      UnregisterTableKey(i);
  }
}

void RegisterAllHotkeys() {
  AppState* app = GetAppState();
  LoadHotkeys();
  if (app->hotkeyCount == 0) {
    // First start: Home opens the launcher at once, End held half a second the edit bar.
    HotkeyRecord home = {VK_THOME, 0, HOTKEY_ACTION_TASKBAR, TEXT("")};
    HotkeyRecord end = {VK_TEND, 500, HOTKEY_ACTION_CLIPBOARD, TEXT("")};
    AddHotkey(&home);
    AddHotkey(&end);
    SaveHotkeys();
  }
  SetHotkeysActive(1);
  UnregisterFunc1(MOD_KEYUP, VK_TKEYLOCK);
  RegisterHotKey(app->mainWnd, KEYLOCK_HOTKEY_ID, MOD_KEYUP, VK_TKEYLOCK);
}

void ReleaseAllHotkeys() {
  SetHotkeysActive(0);
  FreeHotkeys();
  UnregisterHotKey(GetAppState()->mainWnd, KEYLOCK_HOTKEY_ID);
  HandBackKey(VK_TKEYLOCK);
}
