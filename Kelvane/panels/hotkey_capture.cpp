// Key capture for the Hotkeys page: a small window in the middle of the screen asks for the key,
// takes the game input so that every key (the soft keys too) arrives as a plain key message,
// and shows what it made of the key for two seconds.
#include <strsafe.h>

#include "appearance/drawing.h"
#include "appearance/lang_table.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "hotkeys/key_toolkit.h"
#include "panels/panel_frame.h"
#include "panels/settings_pages.h"

#define CAPTURE_SETTLE_MS 1000  // the key that chose the menu entry is still on its way up
#define CAPTURE_SHOW_MS 2000

static void DrawCapture(HWND window, const WCHAR* text) {
  HDC dc = GetDC(window);
  if (!dc) return;
  RECT r;
  GetClientRect(window, &r);
  DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
  HFONT old = SelectKindFont(dc, 0);
  // A message wider than the window (a narrow screen) breaks into lines, centred as a block.
  RECT lines = {r.left + 2, 0, r.right - 2, 0};
  DrawTextW(dc, text, -1, &lines, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  const int height = lines.bottom - lines.top;
  lines.left = r.left + 2;
  lines.right = r.right - 2;
  lines.top = (r.bottom - height) / 2;
  lines.bottom = lines.top + height;
  DrawShadowText(dc, text, &lines, GetSysColor(COLOR_BTNTEXT), TEXT_SHADOW, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  RestoreFont(dc, old);
  ReleaseDC(window, dc);
}

// The key pressed and released in the window, 0 when the window lost the front or went away
// first. Only a key whose new press the window saw counts: the key that opened it, still held,
// repeats with the previous-state bit set, and its release is not a choice.
static int WaitForKeyUp(HWND window) {
  int pressed = 0;
  MSG msg;
  while (IsWindow(window) && GetMessageW(&msg, HWND(), 0, 0) > 0) {
    if (msg.hwnd == window && msg.message == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      DrawCapture(window, GetLangText(TXT_PRESS_THE_KEY));
      continue;
    }
    if (msg.message == PANEL_DEACTIVATED && GetForegroundWindow() != window) return 0;
    const int key = static_cast<int>(msg.wParam & 0xFF);
    if (msg.message == WM_KEYUP && key == pressed) return key;
    if (msg.message == WM_KEYDOWN && !(HIWORD(msg.lParam) & KF_REPEAT)) pressed = key;
    if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) continue;  // keys belong to the capture alone
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

int CaptureKey(int b, int main) {
  AppState* app = GetAppState();
  const int H = PanelRowHeight();
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  // Owned by the main window like the program's other windows of its class, so that it is never
  // taken for the main window.
  HWND window = CreateWindowExW(0, KEL_MAIN_CLASS, TEXT(""), WS_POPUP, H, screenH / 2 - H, screenW - 2 * H, 2 * H,
                                app->mainWnd, HMENU(), app->instance, nullptr);
  if (!window) return 0;
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(window);
  UpdateWindow(window);
  OpenGameInput();
  Sleep(CAPTURE_SETTLE_MS);
  DropMessages(HWND(), WM_KEYDOWN, WM_KEYUP);
  DrawCapture(window, GetLangText(TXT_PRESS_THE_KEY));

  int result = 0;
  const int key = WaitForKeyUp(window);
  if (key) {
    const int refusal = CapturedKeyRefusal(b, main, static_cast<BYTE>(key));
    WCHAR text[16];
    if (!refusal) {
      StringCchPrintfW(text, ARRAYSIZE(text), TEXT("[ %i ]"), key);
      result = key;
    }
    DrawCapture(window, refusal ? GetLangText(refusal) : text);
    Sleep(CAPTURE_SHOW_MS);
  }
  CloseGameInput();
  DestroyWindow(window);
  return result;
}
