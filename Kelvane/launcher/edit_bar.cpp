// The edit bar's run: attaching to the application in front, its key loop, leaving, and the
// re-attachment to the next application while the cursor keypad stays on.
#include "launcher/edit_bar.h"

#include <aygshell.h>

#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/modal_wait.h"
#include "hotkeys/key_toolkit.h"

static LRESULT CALLBACK EditBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  EditBarState* bar = GetAppState()->editBar;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      if (bar && bar->window == hwnd) DrawEditBar(bar);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_CLOSE: return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

static HWND CreateEditBarWindow() {
  AppState* app = GetAppState();
  WNDCLASSW wc = {};
  wc.lpfnWndProc = EditBarWndProc;
  wc.hInstance = app->instance;
  wc.lpszClassName = EDITBAR_CLASS;
  RegisterClassW(&wc);  // a second registration fails harmlessly
  return CreateWindowExW(WS_EX_TOPMOST, EDITBAR_CLASS, TEXT(""), WS_POPUP, 0, app->screenH - app->rowH, app->screenW,
                         app->rowH, app->mainWnd, HMENU(), app->instance, nullptr);
}

// The application's own soft-key bar, moved out of sight below the screen or back to the row.
static void PlaceAppMenuBar(EditBarState* bar, int shown) {
  const AppState* app = GetAppState();
  if (!bar->menuBar || !IsWindow(bar->menuBar)) return;
  SetWindowPos(bar->menuBar, HWND(), 0, shown ? app->screenH - app->rowH : app->screenH, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Steps 1 and 2: 0 when there is nothing to attach to (the home screen in front).
static int Attach(EditBarState* bar) {
  AppState* app = GetAppState();
  GetBarImage();  // the screen's layout now (it may have turned)
  HWND front = GetForegroundWindow();
  if (!front || front == GetDesktopWindow()) return 0;
  bar->app = front;
  bar->menuBar = SHFindMenuBar(front);
  PlaceAppMenuBar(bar, 0);
  // A child of the application shares its input state, so that GetFocus names its control.
  bar->helper = CreateWindowExW(0, TEXT("STATIC"), TEXT(""), WS_CHILD, 0, 0, 0, 0, front, HMENU(), app->instance, nullptr);
  bar->focus = GetFocus();
  bar->window = CreateEditBarWindow();
  if (!bar->window) return 0;
  UpdateEditBarKeys(bar);
  SetTimer(bar->window, EDITBAR_TIMER, EDITBAR_TIMER_MS, nullptr);
  return 1;
}

// Step 7.
static void Leave(EditBarState* bar) {
  if (bar->window) {
    KillTimer(bar->window, EDITBAR_TIMER);
    ReleaseEditBarKeys(bar);
    DestroyWindow(bar->window);
    bar->window = HWND();
  }
  PlaceAppMenuBar(bar, 1);
  if (bar->helper) DestroyWindow(bar->helper);
  bar->helper = HWND();
  bar->menuBar = HWND();
}

// Step 4: the bar for the current mode; in cursor keypad mode the application keeps its bar
// and its soft keys.
static void ShowBar(EditBarState* bar) {
  bar->drawMode = EDITBAR_DRAW_NORMAL;
  PlaceAppMenuBar(bar, bar->cursorKeypad);
  UpdateEditBarKeys(bar);
  PlaceEditBar(bar);
  DrawEditBar(bar);
}

// The right soft key (or star in cursor keypad mode): the mode bar over the bar.
static void RunModeBarFromBar(EditBarState* bar, BYTE key) {
  bar->drawMode = EDITBAR_DRAW_MODE_BAR;
  WaitKeyRelease(key);
  ShowWindow(bar->window, SW_HIDE);
  int cell = ModeBar(bar->focus);
  if (cell > 0) DoModeBarCell(bar, cell);
  ShowBar(bar);
}

// One hotkey of the loop; 0 leaves.
static int BarKey(EditBarState* bar, const MSG* msg) {
  BYTE key = static_cast<BYTE>(HIWORD(msg->lParam));
  if (key >= '0' && key <= '9' && bar->cursorKeypad) {
    CursorKeypadKey(bar, key);
  } else if (key >= '0' && key <= '9' && bar->symbols) {
    WaitKeyRelease(key);
    DropQueuedHotkeys(bar->window);
    CharacterPicker(bar->window, bar->focus, key - '0');
  } else if (key >= VK_LEFT && key <= VK_DOWN) {
    RepeatKeyWhileHeld(bar->focus, key, key, KeyShiftAnyShiftFlag | KeyStateDownFlag | KeyStateToggledFlag);
  } else if (key == VK_ESCAPE) {
    SHSendBackToFocusWindow(msg->message, msg->wParam, msg->lParam);
  } else if (key == VK_TSOFT1) {
    bar->drawMode = EDITBAR_DRAW_DONE_PRESSED;
    DrawEditBar(bar);
    WaitKeyRelease(key);
    return 0;
  } else if (key == VK_TSOFT2 || (key == VK_TSTAR && bar->cursorKeypad)) {
    RunModeBarFromBar(bar, key);
  } else if (key == VK_TSTAR) {
    bar->upper = !bar->upper;
  } else if (key == VK_TEND) {
    WaitKeyRelease(key);
    return 0;
  } else {
    // A key the bar does not use belongs to the application's soft-key bar.
    if (bar->menuBar) PostMessageW(bar->menuBar, msg->message, msg->wParam, msg->lParam);
    return 0;
  }
  WaitKeyRelease(key);
  bar->drawMode = EDITBAR_DRAW_NORMAL;
  DrawEditBar(bar);
  DropQueuedHotkeys(bar->window);
  return 1;
}

// Step 5; returns 1 when the application in front changed.
static int KeyLoop(EditBarState* bar) {
  MSG msg;
  while (bar->shift || bar->symbols || bar->cursorKeypad) {
    if (GetModalMessage(&msg, bar->window, 0, 0) <= 0) return 0;
    if (msg.message == WM_TIMER) {
      if (GetForegroundWindow() != bar->app) return 1;
    } else if (msg.message == WM_HOTKEY) {
      if (GetForegroundWindow() != bar->app) return 1;
      if (!BarKey(bar, &msg)) return 0;
    } else {
      DispatchMessageW(&msg);
    }
  }
  return 0;
}

void RunEditBar() {
  AppState* app = GetAppState();
  if (app->editBar) return;
  EditBarState bar = {};
  app->editBar = &bar;
  int reattach = 0;
  for (;;) {
    if (!Attach(&bar)) {
      Leave(&bar);
      break;
    }
    int going = 1;
    if (!reattach) {
      int cell = ModeBar(bar.focus);
      if (cell > 0)
        DoModeBarCell(&bar, cell);
      else
        going = 0;
    }
    int changed = 0;
    if (going && (bar.shift || bar.symbols || bar.cursorKeypad)) {
      ShowBar(&bar);
      changed = KeyLoop(&bar);
    }
    Leave(&bar);
    // The cursor keypad follows the user to the next application.
    if (!changed || !bar.cursorKeypad) break;
    reattach = 1;
  }
  app->editBar = nullptr;
}
