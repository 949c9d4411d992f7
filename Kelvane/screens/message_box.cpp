// The message box: opening, its modal loop (focus, choice on key-down, effect on key-up,
// count-down) and closing.
#include "screens/message_box.h"

#include <aygshell.h>

#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/modal_wait.h"
#include "hotkeys/hotkey_table.h"
#include "hotkeys/key_toolkit.h"
#include "screens/message_box_state.h"

#define MSGBOX_CLASS TEXT("KEL_MSGBOX")
#define MSGBOX_TIMER 1

// The seconds still to go, counted from the opening: T at first, 1 in the last second, 0 when
// the count-down has run out.
static int RemainingSeconds(const MsgBox* mb) {
  const DWORD elapsed = GetTickCount() - mb->start;
  const DWORD total = mb->seconds > 0 ? static_cast<DWORD>(mb->seconds) * 1000 : 0;
  return elapsed >= total ? 0 : static_cast<int>((total - elapsed + 999) / 1000);
}

// The timer wakes the box when the next number is due.
static void ArmCountDown(MsgBox* mb) {
  const DWORD intoSecond = (GetTickCount() - mb->start) % 1000;
  SetTimer(mb->box, MSGBOX_TIMER, 1000 - intoSecond, nullptr);
}

static void OpenMessageBox(MsgBox* mb, HWND owner, const WCHAR* text) {
  HINSTANCE instance = GetAppState()->instance;
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.lpszClassName = MSGBOX_CLASS;
  RegisterClassW(&wc);

  GetBarImage();  // the layout and the strip picture
  mb->titleFont = CreateKindFont(4);
  mb->textFont = CreateKindFont(2);
  LayOutMessageBox(mb, text);
  ComposeMessageBox(mb);

  mb->box = CreateWindowExW(0, MSGBOX_CLASS, mb->title, WS_POPUP | WS_CLIPCHILDREN, mb->boxX, mb->boxY, mb->boxW,
                            mb->boxH, owner, HMENU(), instance, nullptr);
  SHMENUBARINFO info = {};
  info.cbSize = sizeof info;
  info.hwndParent = mb->box;
  info.nToolBarId = IDM_MSGBOX_BAR;
  info.hInstRes = instance;
  if (mb->box && SHCreateMenuBar(&info)) mb->bar = info.hwndMB;
  ShowWindow(mb->box, SW_SHOW);
  SetForegroundWindow(mb->box);
  SetWindowPos(mb->box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  mb->start = GetTickCount();
  ArmCountDown(mb);
  mb->openedInput = OpenGameInput();
  // Keys that opened the box must not choose in it.
  const BYTE keys[] = {VK_TSOFT1, VK_TSOFT2, VK_RETURN, VK_LEFT, VK_RIGHT};
  for (BYTE key : keys) WaitKeyRelease(key);
  DropMessages(mb->box, WM_KEYDOWN, WM_KEYUP);
  mb->remaining = RemainingSeconds(mb);

  const RECT r = MessageTextRect(mb);
  mb->text = CreateWindowExW(0, TEXT("Static"), mb->message ? mb->message : text, WS_CHILD | WS_VISIBLE, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, mb->box, HMENU(), instance, nullptr);
  SendMessageW(mb->text, WM_SETFONT, (WPARAM)mb->textFont, TRUE);
}

static void CloseMessageBox(MsgBox* mb) {
  KillTimer(mb->box, MSGBOX_TIMER);
  if (mb->openedInput) CloseGameInput();
  if (IsWindow(mb->text)) DestroyWindow(mb->text);
  if (IsWindow(mb->box)) DestroyWindow(mb->box);
  FreeBufferDC(&mb->boxDC, &mb->boxBitmap, &mb->boxOld);
  FreeBufferDC(&mb->stripDC, &mb->stripBitmap, &mb->stripOld);
  DeleteObject(mb->titleFont);
  DeleteObject(mb->textFont);
  if (mb->messageMem) LocalFree(mb->messageMem);
  UnregisterClassW(MSGBOX_CLASS, GetAppState()->instance);
}

// A choice key went down: the pressed look shows until it comes up.
static void Choose(MsgBox* mb, int key) {
  mb->pressed = TRUE;
  mb->focus = key;
  mb->result = key;
}

// Handles one message of the box; FALSE when it was not the box's to handle.
static BOOL HandleBoxMessage(MsgBox* mb, const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
      switch (msg.wParam) {
        case VK_LEFT:
        case VK_RIGHT:
          if (mb->first && mb->second) mb->focus = 3 - mb->focus;
          return TRUE;
        case VK_RETURN:
          mb->pressed = TRUE;
          mb->result = mb->focus;
          return TRUE;
        case VK_TSOFT1:
          if (!mb->first) return FALSE;
          Choose(mb, MSGBOX_FIRST);
          return TRUE;
        case VK_TSOFT2:
          if (!mb->second) return FALSE;
          Choose(mb, MSGBOX_SECOND);
          return TRUE;
      }
      return FALSE;
    case WM_KEYUP:
      if (!mb->pressed) return FALSE;
      if (msg.wParam == VK_TSOFT1 || msg.wParam == VK_TSOFT2 || msg.wParam == VK_RETURN) {
        mb->running = FALSE;
        mb->pressed = FALSE;
      }
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(mb->box, &ps);
      EndPaint(mb->box, &ps);
      return TRUE;
    }
    case WM_ERASEBKGND:
      return TRUE;
  }
  return FALSE;
}

static int RunMessageBox(MsgBox* mb) {
  MSG msg;
  for (;;) {
    if (!IsWindow(mb->box)) return mb->result;
    if (GetForegroundWindow() != mb->box) SetForegroundWindow(mb->box);
    if (GetModalMessage(&msg, mb->box, 0, 0) <= 0) return MSGBOX_NONE;
    if (msg.hwnd == mb->box && msg.message == WM_TIMER && msg.wParam == MSGBOX_TIMER) {
      mb->remaining = RemainingSeconds(mb);
      if (mb->remaining <= 0) return mb->defaultFirst ? MSGBOX_FIRST : MSGBOX_SECOND;
      ArmCountDown(mb);
    } else if (msg.hwnd != mb->box || !HandleBoxMessage(mb, msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      continue;
    }
    PaintMessageBoxKeys(mb);
    if (!mb->running) return mb->result;
  }
}

int ShowMessageBox(HWND owner, const WCHAR* title, const WCHAR* text, const WCHAR* first, const WCHAR* second,
                   int defaultFirst, int seconds) {
  SetHotkeysActive(0);
  MsgBox mb = {};
  mb.title = title ? title : TEXT("");
  mb.first = first;
  mb.second = second;
  mb.defaultFirst = defaultFirst;
  mb.seconds = seconds;
  mb.focus = defaultFirst ? MSGBOX_FIRST : MSGBOX_SECOND;
  mb.running = TRUE;
  OpenMessageBox(&mb, owner, text ? text : TEXT(""));
  int result = RunMessageBox(&mb);
  CloseMessageBox(&mb);
  if (result != MSGBOX_NONE && owner && IsWindow(owner)) SetForegroundWindow(owner);
  SetHotkeysActive(1);
  return result;
}
