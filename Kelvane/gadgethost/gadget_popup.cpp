// Activating a gadget: its Init decides, and a popup it asks for runs in a loop of its own with
// the gadget's callback as window procedure, until a close message gives the gadget's answer.
#include "core/app_state.h"
#include "core/messages.h"
#include "core/modal_wait.h"
#include "gadgethost/gadgets.h"
#include "hotkeys/key_toolkit.h"

// Keys that close the popup on their press: Back (without a text box), the soft keys, Talk,
// End, Home, and the nameless key 0.
static int IsClosingKey(BYTE key) {
  return key == 0 || key == VK_ESCAPE || key == VK_TSOFT1 || key == VK_TSOFT2 || key == VK_TTALK || key == VK_TEND ||
         key == VK_THOME;
}

// One key message of the popup; nothing is returned, the loop goes on.
static void PopupKey(HWND popup, MSG* msg, GadgetBar* bar) {
  TranslateMessage(msg);
  const BYTE key = static_cast<BYTE>(msg->wParam & 0xFF);
  if (msg->wParam) bar->lastKey = key;
  if (key == VK_ESCAPE) {
    POINT caret;
    if (GetCaretPos(&caret)) {  // a text box: Back deletes one character
      if (msg->message == WM_KEYDOWN) ForwardKey(VK_BACK);
      return;
    }
  }
  if (IsClosingKey(key) && msg->message == WM_KEYDOWN) {
    WaitKeyRelease(key);
    DropQueuedKeys(popup);
    PostMessageW(popup, WM_KEL_GADGETCLOSE, GADGET_CLOSE_KEY, 0);
    return;
  }
  DispatchMessageW(msg);
}

// The key that chose the gadget may still be held when the popup opens: its auto-repeats (the
// previous-state bit set) and its release belong to the bar, not to the popup. A new press of
// it is the popup's again.
static int IsChoosingKeyLeftover(const MSG* msg, BYTE key, int* held) {
  if (!*held || static_cast<BYTE>(msg->wParam & 0xFF) != key) return 0;
  if (msg->message == WM_KEYUP) {
    *held = 0;
    return 1;
  }
  if (msg->message != WM_KEYDOWN) return 0;
  if (HIWORD(msg->lParam) & KF_REPEAT) return 1;
  *held = 0;
  return 0;
}

// The popup's loop; returns the gadget's answer to its close message.
static LRESULT RunGadgetPopup(HWND popup, BYTE key, GadgetBar* bar) {
  const AppState* app = GetAppState();
  DWORD lastActivity = GetTickCount();
  int choosingHeld = 1;
  MSG msg;
  for (;;) {
    BOOL got = GetModalMessage(&msg, popup, 0, 0);
    if (got == 0) {
      // A WM_QUIT: the loops outside end too (an ending program ends them by itself).
      if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
      return 0;
    }
    if (got < 0) return 0;
    switch (msg.message) {
      case WM_KEL_GADGETOPEN:
        ShowWindow(popup, SW_SHOW);
        SetForegroundWindow(popup);
        DispatchMessageW(&msg);
        {
          MSG paint;
          while (PeekMessageW(&paint, bar->barWnd, WM_PAINT, WM_ERASEBKGND, PM_REMOVE)) DispatchMessageW(&paint);
        }
        WaitKeyRelease(key);
        DropMessages(bar->barWnd, WM_KEYDOWN, WM_KEYUP);
        lastActivity = GetTickCount();
        continue;
      case WM_KEL_GADGETCLOSE:
      case WM_CLOSE:
        msg.hwnd = popup;
        msg.message = WM_KEL_GADGETCLOSE;
        msg.lParam = 0;
        return DispatchMessageW(&msg);
      case WM_TIMER:
        if (msg.hwnd == popup && msg.wParam == IDT_GADGET_IDLE) {
          if (app->autohide && GetTickCount() - lastActivity >= app->autohide * 1000)
            PostMessageW(popup, WM_KEL_GADGETCLOSE, GADGET_CLOSE_KEY, 0);
          continue;
        }
        break;
    }
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      if (IsChoosingKeyLeftover(&msg, key, &choosingHeld)) continue;
      PopupKey(popup, &msg, bar);
      lastActivity = GetTickCount();
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

int ActivateGadget(int index, BYTE key) {
  const AppState* app = GetAppState();
  GadgetBar* bar = app->gadgetBar;
  if (!bar || index < 0 || index >= bar->set.count) return 0;
  GadgetSlot* slot = &bar->set.slots[index];
  KelGadgetSize size = {};
  size.key = slot->info.key;
  const INT result = slot->init(&size);
  if (result == GADGET_INIT_DONE || result == GADGET_INIT_STARTED) {
    WaitKeyRelease(key);
    DropMessages(bar->barWnd, WM_KEYDOWN, WM_KEYUP);
    if (result == GADGET_INIT_STARTED) bar->result = 0;
    return 1;
  }
  if (result == GADGET_INIT_STAY) {
    bar->result = 1;
    return 0;
  }
  // The popup stands on the bar over the selected cell, overlapping it by one pixel; only the
  // right edge of the screen moves it.
  int x = bar->barRect.left + bar->selectedEdge - 1;
  if (x + size.width > app->screenW) x = app->screenW - size.width;
  const int y = bar->barRect.top - size.height + 1;
  HWND popup = CreateWindowExW(0, KEL_MAIN_CLASS, slot->info.name, WS_POPUP | WS_BORDER, x, y, size.width,
                               size.height, bar->barWnd, HMENU(), app->instance, nullptr);
  if (!popup) return 0;
  PostMessageW(popup, WM_KEL_GADGETOPEN, 0, 0);
  SetWindowLongW(popup, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(slot->callback));
  SetTimer(popup, IDT_GADGET_IDLE, 1000, nullptr);
  const LRESULT answer = RunGadgetPopup(popup, key, bar);
  KillTimer(popup, IDT_GADGET_IDLE);
  DestroyWindow(popup);
  if (answer == GADGET_ANSWER_CLOSE_BAR) return 1;
  if (answer == GADGET_ANSWER_STARTED) {
    bar->result = 0;
    return 1;
  }
  return 0;
}
