// home.exe: the home screen, the desktop window, behind every other window, in a program of its
// own as on the phone (the shell starts it). It shows the date, the time (redrawn on the minute)
// and the owner's name, with its soft keys at the bottom: the left one is the phone's Start key,
// the right one opens Contacts. A second start brings it forward.
#include <string>

#include <kel/screen.h>
#include <kel/sim/handset.h>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr UINT_PTR kMinuteTimer = 1;

// Its soft-key bar is the phone's own (kHomeBar), which programs find with SHFindMenuBar and
// may move out of sight.
struct HomeState {
  HWND bar;
};

constexpr const char16_t* kDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
constexpr const char16_t* kMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                       u"July",    u"August",   u"September", u"October", u"November", u"December"};

// The next minute's redraw, at the turn of the minute.
void ArmMinuteTimer(HWND hwnd) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  const UINT left = 60'000u - (t.wSecond * 1000u + t.wMilliseconds);
  SetTimer(hwnd, kMinuteTimer, left < 10 ? 10 : left, nullptr);
}

void ReadOwnerName(WCHAR (&name)[64]) {
  name[0] = 0;
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  DWORD type = 0, size = sizeof(name) - sizeof(WCHAR);
  if (RegQueryValueExW(key, u"Name", nullptr, &type, reinterpret_cast<LPBYTE>(name), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    size = 0;
  name[size / sizeof(WCHAR)] = 0;
  RegCloseKey(key);
}

void Paint(HWND hwnd) {
  PaintWindow(hwnd, [](HDC dc, const RECT& client, const Metrics& m) {
    FillGradient(dc, client, colour::kHomeTop, colour::kHomeBottom);

    SYSTEMTIME t;
    GetLocalTime(&t);
    WCHAR time[8];
    FormatTime(t, time);
    WCHAR owner[64];
    ReadOwnerName(owner);

    // The time large in the upper third, the date under it, the owner's name above the bar.
    const int area = m.height - 2 * m.row;
    const int big = area / 5;
    RECT r{0, m.row + area / 8, m.width, m.row + area / 8 + big * 5 / 4};
    {
      ScopedFont font(dc, big, true);
      Text(dc, time, r, DT_CENTER | DT_VCENTER, colour::kHomeText);
    }
    r = {m.width / 20, r.bottom, m.width - m.width / 20, r.bottom + m.row * 3 / 2};
    {
      // "Friday, 18 December 2026", or "Fri 18 Dec 2026" where that does not fit.
      ScopedFont font(dc, m.row * 3 / 5, false);
      const std::u16string day = kDays[t.wDayOfWeek % 7], month = kMonths[(t.wMonth + 11) % 12];
      WCHAR date[64];
      wsprintfW(date, u"%s, %i %s %i", day.c_str(), t.wDay, month.c_str(), t.wYear);
      SIZE extent{};
      GetTextExtentPoint32W(dc, date, lstrlenW(date), &extent);
      if (extent.cx > r.right - r.left)
        wsprintfW(date, u"%s %i %s %i", day.substr(0, 3).c_str(), t.wDay, month.substr(0, 3).c_str(), t.wYear);
      Text(dc, date, r, DT_CENTER | DT_VCENTER, colour::kHomeText);
    }
    r = {m.width / 20, m.height - m.row * 3, m.width - m.width / 20, m.height - m.row * 3 / 2};
    {
      ScopedFont font(dc, m.row * 3 / 5, true);
      Text(dc, owner, r, DT_CENTER | DT_VCENTER, colour::kHomeText);
    }
  });
}

LRESULT CALLBACK HomeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HomeState* state = StateOf<HomeState>(hwnd, message, lParam);
  switch (message) {
    case WM_CREATE:
      state->bar = CreatePhoneBar(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance, kHomeBar);
      ArmMinuteTimer(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (wParam == kMinuteTimer) {
        InvalidateRect(hwnd, nullptr, FALSE);
        ArmMinuteTimer(hwnd);
      }
      return 0;
    case WM_SETTINGCHANGE: {  // the owner's name, the clock or the screen's size may have changed
      const Metrics m = ScreenMetrics();
      MoveWindow(hwnd, 0, 0, m.width, m.height, FALSE);
      InvalidateRect(hwnd, nullptr, FALSE);
      ArmMinuteTimer(hwnd);
      return 0;
    }
    case WM_COMMAND:
      // The Start key runs whatever the phone's Start command names (the phone's own Start menu
      // unless a program took the key over); the right key opens Contacts.
      if (LOWORD(wParam) == kHomeStartCommand) ShellRun(u":MSStart", nullptr);
      if (LOWORD(wParam) == kHomeContactsCommand) ShellRun(kContactsProgram, nullptr);
      return 0;
    case WM_SHELL_GOHOME:
      SetForegroundWindow(hwnd);
      return 0;
    case WM_CLOSE:  // the home screen is never closed
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int HomeMain(HINSTANCE instance, LPWSTR) {
  if (HWND shown = FindWindowW(kHomeScreenClass, nullptr)) {
    SetForegroundWindow(shown);
    return 0;
  }
  if (!RegisterProgramClass(instance, kHomeScreenClass, HomeProc)) return 1;
  HomeState home{};
  const Metrics m = ScreenMetrics();
  HWND hwnd = CreateWindowExW(0, kHomeScreenClass, u"Home", WS_POPUP | WS_VISIBLE, 0, 0, m.width, m.height, HWND(),
                              HMENU(), instance, &home);
  if (!hwnd) return 1;
  SetDesktopWindow(*Device::Current(), hwnd);
  return RunMessages();
}

}  // namespace kel::sim
