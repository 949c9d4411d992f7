// The key toolkit.
#include "hotkeys/key_toolkit.h"

#include <gx.h>

#include "core/app_state.h"
#include "core/constants.h"

#define PROBE_ID 251
#define PROBE_KEY 251

// Any nonzero state counts, not the down bit alone.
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

static const ShellKeyOwner kShellKeyOwners[] = {
    {VK_TEND, TEXT("MSCProg"), nullptr, 0},     {VK_TSOFT1, TRAY_CLASS, TRAY_CLASS, 0},
    {VK_TSOFT2, TRAY_CLASS, TRAY_CLASS, 1},     {VK_TBACK, TRAY_CLASS, TRAY_CLASS, 2},
    {VK_TVOLUMEUP, TRAY_CLASS, TRAY_CLASS, 3},  {VK_TVOLUMEDOWN, TRAY_CLASS, TRAY_CLASS, 4},
    {VK_TRECORD, TRAY_CLASS, TRAY_CLASS, 5},    {VK_TKEYLOCK, TRAY_CLASS, TRAY_CLASS, 6},
    {VK_TTALK, TRAY_CLASS, TRAY_CLASS, 7},
};

const ShellKeyOwner* FindShellKeyOwner(BYTE key) {
  for (const ShellKeyOwner& owner : kShellKeyOwners)
    if (owner.key == key) return &owner;
  return nullptr;
}

void ForwardKey(BYTE key) {
  if (key == 0) return;
  // The keypad-lock key is no shell window's to forward to.
  const ShellKeyOwner* owner = key == VK_TKEYLOCK ? nullptr : FindShellKeyOwner(key);
  if (!owner) {
    InjectKey(key);
    return;
  }
  HWND window = FindWindowW(owner->className, owner->windowName);
  if (window) PostMessageW(window, WM_HOTKEY, static_cast<WPARAM>(owner->id), HOTKEY_RELEASE(key));
}

void SendKeyToShell(BYTE key) {
  const ShellKeyOwner* owner = FindShellKeyOwner(key);
  if (!owner) return;
  HWND window = FindWindowW(owner->className, owner->windowName);
  SendMessageW(window, WM_HOTKEY, static_cast<WPARAM>(owner->id), HOTKEY_PRESS(key));
  SendMessageW(window, WM_HOTKEY, static_cast<WPARAM>(owner->id), HOTKEY_RELEASE(key));
}

void PostHotkeyPressAndRelease(HWND window, UINT key) {
  PostMessageW(window, WM_HOTKEY, 1, HOTKEY_PRESS(key));
  PostMessageW(window, WM_HOTKEY, 0, HOTKEY_PRESS(key));
  PostMessageW(window, WM_HOTKEY, 0, HOTKEY_RELEASE(key));
  PostMessageW(window, WM_HOTKEY, 1, HOTKEY_RELEASE(key));
}

int HoldForRepeat(BYTE key) {
  AppState* app = GetAppState();
  // A key that has just repeated waits the shorter delay; a different key, or one pressed anew,
  // waits the first.
  DWORD wait = key == app->lastRepeatKey ? app->repeatNextDelay : app->repeatFirstDelay;
  DWORD start = GetTickCount();
  while (GetAsyncKeyState(key) != 0) {
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
    if (GetTickCount() - start >= wait) {
      app->lastRepeatKey = key;
      return 1;
    }
    Sleep(1);
  }
  // Forgetting the key gives its next press the long first delay again.
  app->lastRepeatKey = 0;
  return 0;
}

// Blocks until physicalKey is up; only the repeats carry the previous-down flag.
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
  // A failed open leaves the flag at 0, so a later call tries again.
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

// Must run on the thread that owns mainWnd, since PeekMessageW sees only its own thread's
// messages. The result steers InjectKey.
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
