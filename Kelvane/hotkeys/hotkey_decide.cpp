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

// The press indicator counting down to a deadline: the level left is ceil(remaining * 8 / span),
// 8 at the start and 0 at the deadline.
struct LevelWatch {
  DWORD deadline;
  DWORD span;
  int last;   // the level left when the indicator was last shown
  int fills;  // the indicator shows 8 - left and fills up, instead of showing left and emptying
};

static LevelWatch StartLevelWatch(DWORD span, int last, int fills) {
  LevelWatch watch = {GetTickCount() + span, span, last, fills};
  return watch;
}

// Shows the level left when it changed since it was last shown.
static void ShowLevelLeft(LevelWatch* watch) {
  DWORD remaining = watch->deadline - GetTickCount();
  int left = static_cast<int>((remaining * 8 + watch->span - 1) / watch->span);
  if (left == watch->last) return;
  ShowPressIndicator(watch->fills ? 8 - left : left, 1);
  watch->last = left;
}

// The start words' codes are the actions that open something.
static_assert(START_TASKBAR == HOTKEY_ACTION_TASKBAR && START_CLIPBOARD == HOTKEY_ACTION_CLIPBOARD &&
                  START_STARTMENU == HOTKEY_ACTION_START && START_TASKMENU == HOTKEY_ACTION_TASK &&
                  START_PLUGINS == HOTKEY_ACTION_PLUGIN,
              "a start word opens what the action of its code opens");

// What an action opens (for the plugins, the page last asked for).
static int OpenForAction(int action) {
  switch (action) {
    case HOTKEY_ACTION_TASKBAR: return DECIDE_LAUNCHER;
    case HOTKEY_ACTION_CLIPBOARD: return DECIDE_EDITBAR;
    case HOTKEY_ACTION_START: PostMenuKey(VK_TSOFT1, MENUOPEN_ONE_ACTION); return DECIDE_TASKBAR;
    case HOTKEY_ACTION_TASK: PostMenuKey(VK_TSOFT2, MENUOPEN_ONE_ACTION); return DECIDE_TASKBAR;
    case HOTKEY_ACTION_PLUGIN: PostMenuKey(VK_TACTION, MENUOPEN_PLUGINS); return DECIDE_TASKBAR;
    default: return DECIDE_NOTHING;
  }
}

int DecideHotkey(const MSG* msg) {
  switch (msg->message) {
    case WM_KEL_STARTPARAM: return OpenForAction(static_cast<int>(msg->wParam));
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
  // After fills the indicator up, Before empties it.
  LevelWatch watch = StartLevelWatch(span, 0, !before);
  ShowPressIndicator(before ? 0 : 8, 1);
  while (!Passed(watch.deadline) && IsKeyDown(key)) {
    ShowLevelLeft(&watch);
    Sleep(1);
  }
  return IsKeyDown(key) ^ before;
}

// A short first press, then a second key within two seconds. Returns the index of the record
// the second key selects, or -1 when the press belongs to the phone.
static int DecideCombination(BYTE key) {
  AppState* app = GetAppState();
  LevelWatch watch = StartLevelWatch(FIRST_PRESS_LIMIT, 8, 0);
  ShowPressIndicator(0, 1);
  while (!Passed(watch.deadline) && IsKeyDown(key)) {
    ShowLevelLeft(&watch);
    Sleep(1);
  }
  if (IsKeyDown(key)) return -1;  // a long press is the phone's

  ShowPressIndicator(0, 1);
  SetHotkeysActive(0);
  for (int i = 0; i < app->hotkeyCount; ++i)
    if (app->hotkeys[i].key == key) RegisterSecondKey(i);
  DropQueuedHotkeys(app->mainWnd);
  watch = StartLevelWatch(SECOND_KEY_WAIT, 0, 1);
  MSG second;
  int came = 0;
  while (!Passed(watch.deadline) && !came) {
    ShowLevelLeft(&watch);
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
  if (binding->action == HOTKEY_ACTION_RUN) {
    ShellRun(binding->parameter);
    return DECIDE_NOTHING;
  }
  if (binding->action == HOTKEY_ACTION_PLUGIN && binding->parameter[0]) {
    // A page whose path does not fit names no file, and the viewer says that it cannot be read.
    WCHAR page[MAX_PATH];
    if (FAILED(StringCchPrintfW(page, ARRAYSIZE(page), TEXT("%s\\plugins\\%s\\index.plug"),
                                GetAppState()->programFolder, binding->parameter)))
      page[0] = 0;
    RequestPluginPage(page);
  }
  return OpenForAction(binding->action);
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
