// "MSCProg": the phone's hidden call window, which holds the End key (MOD_KEYUP, id 0). End
// brings the home screen to the front; an End forwarded by a program is journalled as
// "forward END".
#include "handset/handset_internal.h"

namespace kel::sim {

namespace {

constexpr int kEndId = 0;

// Nothing goes home past the keypad lock.
void GoHome() {
  if (!KeypadLocked()) SetForegroundWindow(GetDesktopWindow());
}

LRESULT CALLBACK CallProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CallState* state = StateOf<CallState>(hwnd, message, lParam);
  switch (message) {
    case WM_CREATE:
      RegisterHotKey(hwnd, kEndId, MOD_KEYUP, VK_TEND);
      return 0;
    case WM_HOTKEY:
      if (!state || (HIWORD(lParam) != VK_TEND && wParam != kEndId)) return 0;
      switch (Arrival(&state->end, lParam)) {
        case KeyArrival::Press:
          GoHome();
          break;
        case KeyArrival::Forwarded:
          JournalLine("forward END");
          GoHome();
          break;
        case KeyArrival::Release:
        case KeyArrival::Echo:
          break;
      }
      return 0;
    case WM_CLOSE:
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateCallProgress(HINSTANCE instance, CallState* state) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = CallProgressProc;
  wc.hInstance = instance;
  wc.lpszClassName = kCallProgressClass;
  if (!RegisterClassW(&wc)) return HWND();
  return CreateWindowExW(0, kCallProgressClass, u"", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), instance, state);
}

}  // namespace kel::sim
