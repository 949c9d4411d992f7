// "MSCProg": the phone's call window, which holds the End key (MOD_KEYUP, id 0). Hidden until the
// phone library places a call (WM_PHONE_DIAL); then it shows the number and how long the call
// has lasted, until End (the key or its soft key) hangs up ("hangup NUMBER" in the journal).
// End brings the home screen to the front; an End forwarded by a program is journalled as
// "forward END".
#include <kel/phone_line.h>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr int kEndId = 0;
constexpr UINT_PTR kSecondTimer = 1;

// Nothing goes home past the keypad lock.
void GoHome() {
  if (!KeypadLocked()) SetForegroundWindow(GetDesktopWindow());
}

void HangUp(HWND hwnd, CallState& call) {
  if (call.number.empty()) return;
  JournalLine("hangup " + Utf8(call.number.c_str()));
  call.number.clear();
  KillTimer(hwnd, kSecondTimer);
  if (call.bar) DestroyWindow(call.bar);
  call.bar = HWND();
  ShowWindow(hwnd, SW_HIDE);
}

void Dial(HWND hwnd, CallState& call, const WCHAR* number) {
  HangUp(hwnd, call);  // one call at a time
  call.number = number;
  call.startedAt = GetTickCount();
  const Metrics m = ScreenMetrics();
  SetWindowPos(hwnd, HWND(), 0, m.row, m.width, m.height - m.row, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd, SW_SHOW);
  call.bar = CreatePhoneBar(hwnd, call.instance, kCallBar);
  SetForegroundWindow(hwnd);
  SetTimer(hwnd, kSecondTimer, 1000, nullptr);
}

void Paint(HWND hwnd, const CallState& call) {
  PaintPage(hwnd, u"Phone", [&call](HDC dc, const RECT& client, const Metrics& m) {
    const int pad = m.row / 4;
    {
      ScopedFont font(dc, m.row * 11 / 20, false);
      Text(dc, u"Call in progress", RECT{pad, m.row * 2, client.right - pad, m.row * 3}, DT_CENTER | DT_VCENTER,
           colour::kPageText);
    }
    {
      // The number large, in a smaller font where a long one would not fit.
      const int room = client.right - 2 * pad;
      int pixels = m.row;
      for (; pixels > m.row / 2; --pixels) {
        ScopedFont probe(dc, pixels, true);
        SIZE extent{};
        GetTextExtentPoint32W(dc, call.number.c_str(), static_cast<int>(call.number.size()), &extent);
        if (extent.cx <= room) break;
      }
      ScopedFont font(dc, pixels, true);
      Text(dc, call.number.c_str(), RECT{pad, m.row * 3, client.right - pad, m.row * 5}, DT_CENTER | DT_VCENTER,
           colour::kPageText);
    }
    const DWORD seconds = (GetTickCount() - call.startedAt) / 1000;
    WCHAR lasted[16];
    wsprintfW(lasted, u"%02u:%02u", seconds / 60, seconds % 60);
    ScopedFont font(dc, m.row * 3 / 4, true);
    Text(dc, lasted, RECT{pad, m.row * 5, client.right - pad, m.row * 6}, DT_CENTER | DT_VCENTER, colour::kHeading);
  });
}

void EndKey(HWND hwnd, CallState& call) {
  HangUp(hwnd, call);
  GoHome();
}

LRESULT CALLBACK CallProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CallState* state = StateOf<CallState>(hwnd, message, lParam);
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      RegisterHotKey(hwnd, kEndId, MOD_KEYUP, VK_TEND);
      return 0;
    case WM_PHONE_DIAL:
      if (!lParam) return 0;
      Dial(hwnd, *state, reinterpret_cast<const WCHAR*>(lParam));
      return 1;
    case WM_HOTKEY:
      if (HIWORD(lParam) != VK_TEND && wParam != kEndId) return 0;
      switch (Arrival(&state->end, lParam)) {
        case KeyArrival::Press:
          EndKey(hwnd, *state);
          break;
        case KeyArrival::Forwarded:
          JournalLine("forward END");
          EndKey(hwnd, *state);
          break;
        case KeyArrival::Release:
        case KeyArrival::Echo:
          break;
      }
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCallEndCommand) EndKey(hwnd, *state);
      return 0;
    case WM_TIMER:
      if (wParam == kSecondTimer) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETTINGCHANGE:
      if (!state->number.empty()) FitPage(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_CLOSE:
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateCallProgress(HINSTANCE instance, CallState* state) {
  if (!RegisterProgramClass(instance, kCallProgressClass, CallProgressProc)) return HWND();
  return CreateWindowExW(0, kCallProgressClass, u"Phone", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), instance, state);
}

}  // namespace kel::sim
