// The key toolkit.
#include "hotkeys/key_toolkit.h"

#include <gx.h>

#include "core/app_state.h"
#include "core/constants.h"

#define PROBE_ID 251
#define PROBE_KEY 251

int IsKeyDown(BYTE key) { return GetAsyncKeyState(key) != 0; }

void WaitKeyRelease(BYTE key) {
  while (GetAsyncKeyState(key) != 0) Sleep(1);
}

void WaitAllKeysReleased() {
  for (int key = 8; key <= 249; ++key) WaitKeyRelease(static_cast<BYTE>(key));
}

void DropMessages(HWND window, UINT first, UINT last) {
  MSG msg;
  while (PeekMessageW(&msg, window, first, last, PM_REMOVE)) {
  }
}

void DropQueuedKeys(HWND window) { DropMessages(window, WM_KEYFIRST, WM_KEYLAST); }

void DropQueuedHotkeys(HWND window) { DropMessages(window, WM_HOTKEY, WM_HOTKEY); }

void KeyDown(BYTE key) { keybd_event(key, 0, 0, 0); }

void KeyUp(BYTE key) { keybd_event(key, 0, KEYEVENTF_KEYUP, 0); }

void PressKey(BYTE key) {
  KeyDown(key);
  KeyUp(key);
}

void InjectKey(BYTE key) {
  if (GetAppState()->keyInjectMode) {
    PressKey(key);
    return;
  }
  // A press without a character, then its release (without the down flag).
  PostKeybdMessage(FOCUS_WINDOW, key, KeyShiftNoCharacterFlag | KeyStateDownFlag, 0, nullptr, nullptr);
  PostKeybdMessage(FOCUS_WINDOW, key, KeyShiftNoCharacterFlag | KeyStateToggledFlag, 0, nullptr, nullptr);
}

void ForwardKey(BYTE key) {
  if (key == 0) return;
  if (key == 0x73) {
    HWND call = FindWindowW(TEXT("MSCProg"), nullptr);
    if (call) PostMessageW(call, WM_HOTKEY, 0, 0x00731000);
    return;
  }
  // The Tray's hotkey ids for its keys (the keypad-lock key 0xC6 is injected instead).
  static const BYTE kTrayKeys[] = {0x70, 0x71, 0x1B, 0x75, 0x76, 0x79, 0, 0x72};
  for (int id = 0; id < 8; ++id) {
    if (kTrayKeys[id] != key) continue;
    HWND tray = FindWindowW(TEXT("Tray"), TEXT("Tray"));
    if (tray) PostMessageW(tray, WM_HOTKEY, static_cast<WPARAM>(id), (static_cast<LPARAM>(key) << 16) + MOD_KEYUP);
    return;
  }
  InjectKey(key);
}

int HoldForRepeat(BYTE key) {
  AppState* app = GetAppState();
  DWORD wait = key == app->lastRepeatKey ? app->repeatNextDelay : app->repeatFirstDelay;
  DWORD start = GetTickCount();
  while (GetAsyncKeyState(key) != 0) {
    if (GetTickCount() - start >= wait) {
      app->lastRepeatKey = key;
      return 1;
    }
    Sleep(1);
  }
  app->lastRepeatKey = 0;
  return 0;
}

void RepeatKeyWhileHeld(HWND window, BYTE physicalKey, BYTE key, UINT flags) {
  PostKeybdMessage(window, key, flags | KeyShiftNoCharacterFlag, 0, nullptr, nullptr);
  while (HoldForRepeat(physicalKey))
    PostKeybdMessage(window, key, flags | KeyShiftNoCharacterFlag | KeyStatePrevDownFlag, 0, nullptr, nullptr);
}

void PostCharKey(HWND window, WCHAR character, int upper) {
  UINT shift = 0;
  if (upper)
    CharUpperBuffW(&character, 1);
  else
    CharLowerBuffW(&character, 1);
  UINT c = character;
  PostKeybdMessage(window, 0, KeyStateDownFlag, 1, &shift, &c);
}

int OpenGameInput() {
  AppState* app = GetAppState();
  if (app->gameInputOpen) return 0;
  app->gameInputOpen = GXOpenInput() ? 1 : 0;
  return 1;
}

int CloseGameInput() {
  AppState* app = GetAppState();
  if (!app->gameInputOpen) return 0;
  GXCloseInput();
  app->gameInputOpen = 0;
  return 1;
}

void ProbeKeyInject() {
  AppState* app = GetAppState();
  RegisterHotKey(app->mainWnd, PROBE_ID, MOD_WIN, PROBE_KEY);
  KeyDown(VK_RWIN);
  PressKey(PROBE_KEY);
  KeyUp(VK_RWIN);
  app->keyInjectMode = 0;
  MSG msg;
  if (PeekMessageW(&msg, app->mainWnd, WM_HOTKEY, WM_HOTKEY, PM_REMOVE) && msg.wParam == PROBE_ID)
    app->keyInjectMode = 1;
  UnregisterHotKey(app->mainWnd, PROBE_ID);
}
