// The keypad lock screen: the lock key (the Tray's hotkey 6) opens it over whatever is in front.
// Its soft-key bar offers "Unlock"; the left soft key and then, within five seconds, * (# on a
// version 4.x phone) end it, and the window that was in front comes back. While it stands no
// other key does anything: its window takes every key and ignores them, and the Tray, Home and
// End leave everything alone (KeypadLocked).
#include <kel/sim/handset.h>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr char16_t kLockClass[] = u"KeypadLock";
constexpr UINT_PTR kDisarmTimer = 1;
constexpr UINT_PTR kMinuteTimer = 2;
constexpr UINT kSecondKeyMs = 5000;

void Paint(HWND hwnd, const LockState& lock) {
  PaintWindow(hwnd, [&lock](HDC dc, const RECT& client, const Metrics& m) {
    FillGradient(dc, client, colour::kHomeTop, colour::kHomeBottom);
    SYSTEMTIME t;
    GetLocalTime(&t);
    WCHAR time[8];
    FormatTime(t, time);
    const int area = client.bottom - m.row;
    {
      ScopedFont font(dc, area / 5, true);
      Text(dc, time, RECT{0, area / 8, m.width, area / 8 + area / 4}, DT_CENTER | DT_VCENTER, colour::kHomeText);
    }
    ScopedFont font(dc, m.row * 3 / 5, true);
    Text(dc, u"Keypad locked", RECT{0, area / 2, m.width, area / 2 + m.row}, DT_CENTER | DT_VCENTER, colour::kHomeText);
    const WCHAR* hint = lock.armed ? (lock.secondKey == VK_TPOUND ? u"Now press #" : u"Now press *") : u"Press Unlock";
    Text(dc, hint, RECT{0, area / 2 + m.row * 3 / 2, m.width, area / 2 + m.row * 5 / 2}, DT_CENTER | DT_VCENTER,
         colour::kHomeText);
  });
}

void ArmMinuteTimer(HWND hwnd) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  const UINT left = 60'000u - (t.wSecond * 1000u + t.wMilliseconds);
  SetTimer(hwnd, kMinuteTimer, left < 10 ? 10 : left, nullptr);
}

void Unlock(HWND hwnd, LockState& lock) {
  JournalLine("unlock");
  const HWND previous = lock.previous;
  lock = LockState{};
  DestroyWindow(hwnd);
  SetForegroundWindow(previous && IsWindow(previous) ? previous : GetDesktopWindow());
}

LRESULT CALLBACK LockProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LockState* lock = StateOf<LockState>(hwnd, message, lParam);
  if (!lock) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      CreatePhoneBar(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance, kLockBar);
      ArmMinuteTimer(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *lock);
      return 0;
    case WM_SETTINGCHANGE:  // the screen turned
      FitPage(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == kUnlockCommand) {
        lock->armed = true;
        SetTimer(hwnd, kDisarmTimer, kSecondKeyMs, nullptr);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_KEYDOWN:
      if (lock->armed && wParam == lock->secondKey) Unlock(hwnd, *lock);
      return 0;
    case WM_TIMER:
      if (wParam == kDisarmTimer) {
        KillTimer(hwnd, kDisarmTimer);
        lock->armed = false;
      } else {
        ArmMinuteTimer(hwnd);
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_CLOSE:  // only the unlock sequence ends the lock
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND OpenKeypadLock(HINSTANCE instance, LockState* state) {
  if (HWND shown = FindWindowW(kLockClass, nullptr)) return shown;
  if (!RegisterProgramClass(instance, kLockClass, LockProc)) return HWND();
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(&version);
  *state = LockState{GetForegroundWindow(), false, static_cast<BYTE>(version.dwMajorVersion < 5 ? VK_TPOUND : VK_TSTAR)};
  const Metrics m = ScreenMetrics();
  // Above the status bar's band, so that a program that stretches it over the whole screen (a
  // screen saver) covers the status bar too.
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, kLockClass, u"Locked", WS_POPUP | WS_VISIBLE, 0, m.row, m.width,
                              m.height - m.row, HWND(), HMENU(), instance, state);
  if (!hwnd) return HWND();
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  return hwnd;
}

bool KeypadLocked() { return FindWindowW(kLockClass, nullptr) != HWND(); }

}  // namespace kel::sim
