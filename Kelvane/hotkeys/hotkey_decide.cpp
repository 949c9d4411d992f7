// The hotkey decision: instant, After (held long enough), Before (released soon enough) and
// Combination (a second key within two seconds) bindings, and the presses that belong to the
// phone.
#include "hotkeys/hotkey_decide.h"

#include <strsafe.h>

#include "core/app_state.h"
#include "core/messages.h"
#include "hotkeys/hotkey_table.h"
#include "hotkeys/key_toolkit.h"
#include "hotkeys/phone_actions.h"
#include "script/viewer.h"

#define FIRST_PRESS_LIMIT 1000
#define SECOND_KEY_WAIT 2000

static void PostMenuKey(WPARAM key, WPARAM open) {
  HWND main = GetAppState()->mainWnd;
  PostMessageW(main, WM_KEL_MENUKEY, key, 0);
  if (open) PostMessageW(main, WM_KEL_MENUOPEN, open, 0);
}

// Whether the tick count has passed the deadline (the tick count may wrap).
static int Passed(DWORD deadline) { return static_cast<int>(GetTickCount() - deadline) > 0; }

// Levels of the indicator: ceil(remaining * 8 / span), 8 at the start, 0 at the deadline.
static int LevelLeft(DWORD deadline, DWORD span) {
  DWORD left = deadline - GetTickCount();
  return static_cast<int>((left * 8 + span - 1) / span);
}

int DecideHotkey(const MSG* msg) {
  switch (msg->message) {
    case WM_KEL_STARTPARAM:
      switch (msg->wParam) {
        case START_TASKBAR: return DECIDE_LAUNCHER;
        case START_CLIPBOARD: return DECIDE_EDITBAR;
        case START_STARTMENU: PostMenuKey(VK_TSOFT1, MENUOPEN_ONE_ACTION); return DECIDE_TASKBAR;
        case START_TASKMENU: PostMenuKey(VK_TSOFT2, MENUOPEN_ONE_ACTION); return DECIDE_TASKBAR;
        case START_PLUGINS: PostMenuKey(VK_TACTION, MENUOPEN_PLUGINS); return DECIDE_TASKBAR;
        default: return DECIDE_NOTHING;
      }
    case WM_HOTKEY: return HandleHotkey(msg);
    default: return DECIDE_NOTHING;
  }
}

int IsPhoneUiInFront() {
  HWND front = GetForegroundWindow();
  if (!front) return 0;
  if (front == FindWindowW(TEXT("Dialog"), nullptr) && !GetParent(front)) return 1;
  static const WCHAR* const kPhoneClasses[] = {TEXT("MSContactsUI"), TEXT("CONTACTS_SUMMARY_CARD"), TEXT("MSCDial"), TEXT("MSCProg")};
  for (const WCHAR* name : kPhoneClasses)
    if (front == FindWindowW(name, nullptr)) return 1;
  return front == GetDesktopWindow();
}

// The Home key brings the home screen forward by itself; the window that was in front comes back
// so that the binding acts on it.
static void WatchHomeKey() {
  HWND front = GetForegroundWindow();
  WaitKeyRelease(VK_THOME);
  for (int i = 0; i < 500; ++i) {
    Sleep(10);
    if (GetForegroundWindow() == GetDesktopWindow()) {
      SetForegroundWindow(front);
      Sleep(100);
      return;
    }
  }
}

// After (held at least span) or Before (released within span): 1 when the binding wins.
static int DecideTimedPress(BYTE key, DWORD span, int before) {
  DWORD deadline = GetTickCount() + span;
  ShowPressIndicator(before ? 0 : 8, 1);
  int last = 0;
  while (!Passed(deadline)) {
    if (!IsKeyDown(key)) break;
    int level = LevelLeft(deadline, span);
    if (level != last) {
      // After fills the indicator up, Before empties it.
      ShowPressIndicator(before ? level : 8 - level, 1);
      last = level;
    }
    Sleep(1);
  }
  return IsKeyDown(key) ^ before;
}

// A short first press, then a second key within two seconds. Returns the index of the record
// the second key selects, or -1 when the press belongs to the phone.
static int DecideCombination(BYTE key) {
  AppState* app = GetAppState();
  DWORD deadline = GetTickCount() + FIRST_PRESS_LIMIT;
  ShowPressIndicator(0, 1);
  int last = 8;
  while (!Passed(deadline)) {
    if (!IsKeyDown(key)) break;
    int level = LevelLeft(deadline, FIRST_PRESS_LIMIT);
    if (level != last) {
      ShowPressIndicator(level, 1);
      last = level;
    }
    Sleep(1);
  }
  if (IsKeyDown(key)) return -1;  // a long press is the phone's

  ShowPressIndicator(0, 1);
  SetHotkeysActive(0);
  for (int i = 0; i < app->hotkeyCount; ++i)
    if (app->hotkeys[i].key == key) RegisterSecondKey(i);
  DropQueuedHotkeys(app->mainWnd);
  deadline = GetTickCount() + SECOND_KEY_WAIT;
  last = 0;
  MSG second;
  int came = 0;
  while (!Passed(deadline) && !came) {
    int level = LevelLeft(deadline, SECOND_KEY_WAIT);
    if (level != last) {
      ShowPressIndicator(8 - level, 1);
      last = level;
    }
    came = PeekMessageW(&second, app->mainWnd, WM_HOTKEY, WM_HOTKEY, PM_REMOVE);
    Sleep(1);
  }
  int chosen = -1;
  if (came) {
    BYTE secondKey = static_cast<BYTE>(HIWORD(second.lParam));
    for (int i = 0; i < app->hotkeyCount && chosen < 0; ++i)
      if (app->hotkeys[i].key == key && SECOND_KEY(app->hotkeys[i].mode) == secondKey) chosen = i;
  }
  for (int i = 0; i < app->hotkeyCount; ++i)
    if (app->hotkeys[i].key == key) UnregisterSecondKey(i);
  WaitKeyRelease(key);
  DropQueuedHotkeys(app->mainWnd);
  SetHotkeysActive(1);
  return chosen;
}

static int RunAction(const HotkeyRecord* binding) {
  AppState* app = GetAppState();
  switch (binding->action) {
    case HOTKEY_ACTION_TASKBAR: return DECIDE_LAUNCHER;
    case HOTKEY_ACTION_CLIPBOARD: return DECIDE_EDITBAR;
    case HOTKEY_ACTION_START: PostMenuKey(VK_TSOFT1, MENUOPEN_ONE_ACTION); return DECIDE_TASKBAR;
    case HOTKEY_ACTION_TASK: PostMenuKey(VK_TSOFT2, MENUOPEN_ONE_ACTION); return DECIDE_TASKBAR;
    case HOTKEY_ACTION_PLUGIN:
      if (binding->parameter[0]) {
        WCHAR page[MAX_PATH];
        StringCchPrintfW(page, ARRAYSIZE(page), TEXT("%s\\plugins\\%s\\index.plug"), app->programFolder,
                         binding->parameter);
        RequestPluginPage(page);
      }
      PostMenuKey(VK_TACTION, MENUOPEN_PLUGINS);
      return DECIDE_TASKBAR;
    case HOTKEY_ACTION_RUN: ShellRun(binding->parameter); return DECIDE_NOTHING;
    default: return DECIDE_NOTHING;
  }
}

int HandleHotkey(const MSG* msg) {
  AppState* app = GetAppState();
  // A press starts the decision; its release, when it comes after the decision, starts nothing.
  if (LOWORD(msg->lParam) & MOD_KEYUP) return DECIDE_NOTHING;
  BYTE key = static_cast<BYTE>(HIWORD(msg->lParam));
  if (key == VK_THOME) WatchHomeKey();

  switch (msg->wParam) {
    case HOTKEY_ID_START_MENU: PostMenuKey(VK_TSOFT1, 0); return DECIDE_LAUNCHER;
    case HOTKEY_ID_TASK_MENU: PostMenuKey(VK_TSOFT2, 0); return DECIDE_LAUNCHER;
    case HOTKEY_ID_EDIT_BAR: return DECIDE_EDITBAR;
  }
  if (key == VK_TKEYLOCK) return DECIDE_KEYLOCK;

  int index = -1;
  for (int i = 0; i < app->hotkeyCount && index < 0; ++i)
    if (app->hotkeys[i].key == key) index = i;
  if (index < 0) return DECIDE_NOTHING;

  // End and Talk keep their phone meaning on the home screen and in the phone's own windows.
  if ((key == VK_TEND || key == VK_TTALK) && IsPhoneUiInFront()) {
    SetHotkeysActive(0);
    ForwardKey(key);
    SetHotkeysActive(1);
    return DECIDE_NOTHING;
  }

  int mode = app->hotkeys[index].mode;
  DWORD span = mode < 0 ? 0u - static_cast<DWORD>(mode) : static_cast<DWORD>(mode);
  int won = 1;
  if (span > 0 && span <= 2000) {
    won = DecideTimedPress(key, span, mode < 0);
  } else if (span > 2000) {
    index = DecideCombination(key);
    won = index >= 0;
  }
  if (span > 0) {
    ShowPressIndicator(0, 0);
    if (!won) {
      SetHotkeysActive(0);
      if (IsKeyDown(key)) {
        ForwardKey(key);
        WaitKeyRelease(key);
      } else {
        ForwardKey(key);
      }
      SetHotkeysActive(1);
      return DECIDE_NOTHING;
    }
  }
  HotkeyRecord binding = app->hotkeys[index];
  return RunAction(&binding);
}
