// The gadget bar's run: the gadgets loaded, the bar and its title window over the right two
// thirds of the bottom strip, and the bar's own loop of keys and ticks until it closes.
#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/modal_wait.h"
#include "gadgethost/gadgets.h"
#include "hotkeys/key_toolkit.h"

void CreateGadgetBar(GadgetBar* bar) {
  AppState* app = GetAppState();
  LoadAllGadgets(&bar->set);
  GetBarImage();  // measures the screen and the strip
  const int H = app->rowH, W = app->screenW;
  LayOutGadgetBar(bar, W, app->screenH - H, H);
  HDC screen = GetDC(HWND());
  bar->backDC = CreateCompatibleDC(screen);
  bar->backBitmap = CreateCompatibleBitmap(screen, bar->client.right, H);
  ReleaseDC(HWND(), screen);
  bar->backOld = SelectObject(bar->backDC, bar->backBitmap);
  const RECT& r = bar->barRect;
  bar->barWnd = CreateWindowExW(0, KEL_MAIN_CLASS, TEXT(""), WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                app->launcherWnd, HMENU(), app->instance, nullptr);
  bar->titleWnd = CreateWindowExW(0, TEXT("static"), TEXT(""), WS_POPUP | WS_BORDER | SS_CENTER, H, r.top - 2 * H, W - 2 * H,
                                  2 * H - H / 4, app->launcherWnd, HMENU(), app->instance, nullptr);
  if (bar->titleWnd) SetWindowLongW(bar->titleWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(GadgetTitleWndProc));
}

void DestroyGadgetBar(GadgetBar* bar) {
  if (bar->titleWnd) DestroyWindow(bar->titleWnd);
  if (bar->barWnd) DestroyWindow(bar->barWnd);
  bar->titleWnd = bar->barWnd = HWND();
  FreeBufferDC(&bar->backDC, &bar->backBitmap, &bar->backOld);
  UnloadAllGadgets(&bar->set);
}

// A key press of the bar: 0 ends the bar.
static int BarKeyDown(GadgetBar* bar, WPARAM key) {
  if (key) bar->lastKey = static_cast<BYTE>(key & 0xFF);
  int what = GadgetBarKey(bar, key);
  if (what == BAR_KEY_CLOSE) return 0;
  if (what == BAR_KEY_ACTIVATE) {
    bar->activating = 1;
    DrawGadgetBar(1);
    KillTimer(bar->barWnd, IDT_GADGETBAR);
    ShowWindow(bar->titleWnd, SW_HIDE);
    if (ActivateGadget(bar->first + bar->selection, static_cast<BYTE>(key))) return 0;
    SetTimer(bar->barWnd, IDT_GADGETBAR, 1000, nullptr);
    bar->activating = 0;
    SetForegroundWindow(bar->barWnd);  // the keys come back to the bar
  }
  DrawGadgetBar(1);
  ShowWindow(bar->titleWnd, SW_HIDE);
  DWORD now = GetTickCount();
  bar->titleShown = 0;
  bar->titleDue = now;
  bar->lastActivity = now;
  return 1;
}

// A tick of the bar's timer: 0 ends the bar.
static int BarTick(GadgetBar* bar) {
  switch (GadgetBarTick(bar, GetTickCount(), GetAppState()->autohide)) {
    case BAR_TICK_CLOSE: return 0;
    case BAR_TICK_SHOW_TITLE:
      // The bar's loop only takes the bar's own messages: the title paints at once.
      ShowWindow(bar->titleWnd, SW_SHOWNA);
      UpdateWindow(bar->titleWnd);
      break;
    case BAR_TICK_HIDE_TITLE: ShowWindow(bar->titleWnd, SW_HIDE); break;
  }
  return 1;
}

static void RunBarLoop(GadgetBar* bar) {
  MSG msg;
  while (GetModalMessage(&msg, bar->barWnd, 0, 0) > 0) {
    TranslateMessage(&msg);
    if (msg.message == WM_KEYDOWN) {
      if (!BarKeyDown(bar, msg.wParam)) return;
    } else if (msg.message == WM_TIMER) {
      if (msg.wParam == IDT_GADGETBAR && !BarTick(bar)) return;
    } else {
      DispatchMessageW(&msg);
    }
  }
}

int RunGadgetBar() {
  AppState* app = GetAppState();
  GadgetBar bar = {};
  bar.result = 1;
  app->gadgetBar = &bar;
  CreateGadgetBar(&bar);
  if (!bar.barWnd || !bar.titleWnd || !bar.backDC) {
    DestroyGadgetBar(&bar);
    app->gadgetBar = nullptr;
    return 1;
  }
  DrawGadgetBar(0);
  SetWindowLongW(bar.barWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(GadgetBarWndProc));
  ShowWindow(bar.barWnd, SW_SHOW);
  SetForegroundWindow(bar.barWnd);

  MSG msg;
  while (PeekMessageW(&msg, app->launcherWnd, WM_PAINT, WM_ERASEBKGND, PM_REMOVE)) DispatchMessageW(&msg);
  WaitAllKeysReleased();
  DropQueuedHotkeys(app->launcherWnd);
  DropMessages(bar.barWnd, WM_KEYDOWN, WM_KEYUP);

  DWORD now = GetTickCount();
  bar.lastActivity = now;
  bar.titleDue = now + 1000;
  bar.titleShown = 0;
  SetTimer(bar.barWnd, IDT_GADGETBAR, 300, nullptr);
  int openedInput = OpenGameInput();
  bar.lastKey = 0;

  RunBarLoop(&bar);

  if (bar.lastKey) {
    // The strip behind shows again before the key that closed the bar is let go.
    SetWindowPos(bar.barWnd, HWND(), 0, 0, 0, 0, SWP_NOZORDER);
    RedrawWindow(app->launcherWnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
    WaitKeyRelease(bar.lastKey);
  }
  if (openedInput) CloseGameInput();
  KillTimer(bar.barWnd, IDT_GADGETBAR);
  DestroyGadgetBar(&bar);
  app->gadgetBar = nullptr;
  return bar.result;
}
