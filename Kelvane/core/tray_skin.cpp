// Starting and stopping the tray skin, its thread, and what the clock and the press indicator
// hand it to show.
#include "core/tray_skin.h"

#include "core/app_state.h"
#include "core/find_main_window.h"
#include "core/settings.h"

// Runs the skin in its own thread, which creates the skin window, replaces the status bar's
// procedure, pumps messages and undoes it all when told to quit. StartTraySkin allocates the
// record, publishes it in the application state and waits until the thread reports ready;
// StopTraySkin posts the quit message, waits and frees the record. The setters store the clock
// text or indicator in the application state and have the window redrawn at once. The record must
// outlive the thread, which reads it until its last step.
#define SKIN_START_POLL_MS 100
#define SKIN_STOP_WAIT_MS 5000

static void RedrawSkinWindow() {
  const TraySkin* skin = GetAppState()->traySkin;
  if (skin && skin->active && skin->skinWnd) RedrawWindow(skin->skinWnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
}

static DWORD WINAPI SkinThread(LPVOID parameter) {
  AppState* app = GetAppState();
  TraySkin* skin = static_cast<TraySkin*>(parameter);
  skin->iconSize = GetSystemMetrics(SM_CXSMICON);
  skin->clockWidth = 2 * skin->iconSize + 5;
  GetClientRect(skin->statusWnd, &skin->statusRect);
  skin->statusHeight = skin->statusRect.bottom;
  skin->skinWnd = CreateWindowExW(0, TEXT("Static"), TEXT(""), WS_CHILD | WS_VISIBLE, 0, 0,
                                  skin->statusRect.right - skin->clockWidth, skin->statusHeight, skin->statusWnd,
                                  HMENU(), skin->instance, nullptr);
  if (skin->skinWnd) {
    SetWindowLongW(skin->skinWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SkinWndProc));
    app->statusOwnProc = reinterpret_cast<WNDPROC>(
        SetWindowLongW(skin->statusWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SkinStatusProc)));
    if (app->statusOwnProc) {
      skin->active = 1;
      ReloadTraySkin(skin);
      InvalidateRect(skin->statusWnd, nullptr, FALSE);
      InvalidateRect(skin->skinWnd, nullptr, FALSE);
      PostMessageW(skin->skinWnd, WM_KEL_SKINREFRESH, 0, 0);
      SetTimer(skin->skinWnd, SKIN_WATCH_TIMER, SKIN_WATCH_MS, nullptr);
    }
  }
  skin->ready = 1;
  MSG msg;
  while (skin->active && GetMessageW(&msg, HWND(), 0, 0) > 0) {
    if (msg.message == WM_KEL_SKINQUIT && msg.wParam == SKIN_QUIT_CODE) break;
    DispatchMessageW(&msg);
  }
  skin->active = 0;
  if (app->statusOwnProc) {
    SetWindowLongW(skin->statusWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(app->statusOwnProc));
    app->statusOwnProc = nullptr;
    InvalidateRect(skin->statusWnd, nullptr, FALSE);
  }
  if (skin->skinnedMenuBar && IsWindow(skin->skinnedMenuBar) && app->menuBarOwnProc) {
    SetWindowLongW(skin->skinnedMenuBar, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(app->menuBarOwnProc));
    InvalidateRect(skin->skinnedMenuBar, nullptr, FALSE);
  }
  app->menuBarOwnProc = nullptr;
  skin->skinnedMenuBar = HWND();
  if (skin->skinWnd) {
    KillTimer(skin->skinWnd, SKIN_WATCH_TIMER);
    DestroyWindow(skin->skinWnd);
  }
  skin->skinWnd = HWND();
  FreeTraySkinPicture(skin);
  ForgetSkinShown();
  return 0;
}

void StartTraySkin() {
  AppState* app = GetAppState();
  if (app->oldOs || (app->generalSettings & GS_NO_SKINNING) || app->traySkin) return;
  app->skinIndicator = HICON();
  HLOCAL mem = LocalAlloc(LPTR, sizeof(TraySkin));
  TraySkin* skin = static_cast<TraySkin*>(LocalLock(mem));
  if (!skin) return;
  skin->mem = mem;
  skin->instance = app->instance;
  skin->statusWnd = FindTrayWindow();
  HWND other = skin->statusWnd ? GetWindow(skin->statusWnd, GW_CHILD) : HWND();
  if (!skin->statusWnd || other) {
    // Another skin lies over the status bar: it is asked to quit, and this run goes without.
    if (other) PostMessageW(other, WM_KEL_SKINQUIT, SKIN_QUIT_CODE, 0);
    LocalFree(skin->mem);
    return;
  }
  app->traySkin = skin;
  skin->thread = CreateThread(nullptr, 0, SkinThread, skin, 0, &skin->threadId);
  if (!skin->thread) {
    app->traySkin = nullptr;
    LocalFree(skin->mem);
    return;
  }
  while (!skin->ready) Sleep(SKIN_START_POLL_MS);
}

void StopTraySkin() {
  AppState* app = GetAppState();
  TraySkin* skin = app->traySkin;
  if (!skin) return;
  if (skin->thread) {
    PostThreadMessageW(skin->threadId, WM_KEL_SKINQUIT, SKIN_QUIT_CODE, 0);
    // A thread that does not end in time is left with its record (it still reads it); its
    // handle is closed all the same.
    DWORD waited = WaitForSingleObject(skin->thread, SKIN_STOP_WAIT_MS);
    CloseHandle(skin->thread);
    app->traySkin = nullptr;
    // After a timeout the indicator is kept along with the record, as the thread may still be
    // drawing it.
    if (waited != WAIT_OBJECT_0) return;
  }
  app->traySkin = nullptr;
  LocalFree(skin->mem);
  if (app->skinIndicator) DestroyIcon(app->skinIndicator);
  app->skinIndicator = HICON();
}

int IsTraySkinActive() {
  const TraySkin* skin = GetAppState()->traySkin;
  return skin && skin->active;
}

int SetSkinClockText(LPCWSTR text) {
  AppState* app = GetAppState();
  lstrcpynW(app->skinClockText, text ? text : TEXT(""), sizeof(app->skinClockText) / sizeof(WCHAR));
  RedrawSkinWindow();
  return IsTraySkinActive();
}

// The skin keeps its own copy of the indicator, as the tray keeps one of its icons: the caller
// destroys the icon it handed over.
int SetSkinIndicator(HICON icon) {
  AppState* app = GetAppState();
  HICON old = app->skinIndicator;
  app->skinIndicator = HICON();
  ICONINFO info = {};
  if (icon && IsTraySkinActive() && GetIconInfo(icon, &info)) {
    app->skinIndicator = CreateIconIndirect(&info);
    // GetIconInfo creates new bitmaps that belong to the caller, and CreateIconIndirect copies
    // them, so they are deleted here. A monochrome icon has no colour bitmap.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
  // The redraw completes with the new indicator in place before the old icon is destroyed, so the
  // window is not left drawing a dead handle.
  RedrawSkinWindow();
  if (old) DestroyIcon(old);
  return IsTraySkinActive();
}
