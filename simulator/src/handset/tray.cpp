// The status bar ("Tray"): across the top of the screen, in front of everything, never the
// foreground window. It shows the signal, the battery, the notification icons (right to left
// from the clock) and the time, and it holds the shell's keys (tray_keys.cpp).
#include <cstring>

#include <kel/notify_icons.h>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr UINT_PTR kMinuteTimer = 1;
constexpr COLORREF kDim = RGB(0x50, 0x58, 0x68);
constexpr COLORREF kBatteryGood = RGB(0x40, 0xD0, 0x40);
constexpr COLORREF kBatteryLow = RGB(0xE0, 0x30, 0x30);
constexpr COLORREF kCharging = RGB(0xF0, 0xD0, 0x30);

void ArmMinuteTimer(HWND hwnd) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  const UINT left = 60'000u - (t.wSecond * 1000u + t.wMilliseconds);
  SetTimer(hwnd, kMinuteTimer, left < 10 ? 10 : left, nullptr);
}

DWORD SignalPercent() {
  HKEY key;
  DWORD value = 0, type = 0, size = sizeof(value);
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  if (RegQueryValueExW(key, u"Signal Strength", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD)
    value = 0;
  RegCloseKey(key);
  return value > 100 ? 100 : value;
}

// An antenna and five bars of growing height; as many lit as the signal has fifths.
int DrawSignal(HDC dc, int x, int row) {
  const int unit = row / 10 > 1 ? row / 10 : 1;
  const int top = row / 5, bottom = row - row / 5;
  Fill(dc, RECT{x + unit, top, x + 2 * unit, bottom}, colour::kBarText);
  Fill(dc, RECT{x, top, x + 3 * unit, top + unit}, colour::kBarText);
  x += 4 * unit;
  const int lit = static_cast<int>((SignalPercent() + 19) / 20);
  for (int i = 0; i < 5; ++i) {
    const int h = (bottom - top) * (i + 1) / 5;
    Fill(dc, RECT{x, bottom - h, x + unit * 3 / 2 + 1, bottom}, i < lit ? colour::kBarText : kDim);
    x += unit * 3 / 2 + 1 + unit / 2 + 1;
  }
  return x;
}

// A battery outline filled as far as it is charged; yellow while on the charger.
int DrawBattery(HDC dc, int x, int row) {
  SYSTEM_POWER_STATUS_EX2 power{};
  GetSystemPowerStatusEx2(&power, sizeof(power), TRUE);
  const int percent = power.BatteryLifePercent > 100 ? 0 : power.BatteryLifePercent;
  const int w = row, h = row / 2, top = (row - h) / 2;
  const RECT body{x, top, x + w, top + h};
  HBRUSH frame = CreateSolidBrush(colour::kBarText);
  FrameRect(dc, &body, frame);
  DeleteObject(HGDIOBJ(frame));
  Fill(dc, RECT{x + w, top + h / 4, x + w + 2, top + h - h / 4}, colour::kBarText);
  const COLORREF level = power.ACLineStatus == AC_LINE_ONLINE ? kCharging : percent <= 20 ? kBatteryLow : kBatteryGood;
  Fill(dc, RECT{x + 2, top + 2, x + 2 + (w - 4) * percent / 100, top + h - 2}, level);
  return x + w + 2;
}

// A notification icon from the status bar's copy of its picture.
void DrawNotifyIcon(HDC dc, int x, int y, const Surface& image) {
  bool visible = false;
  for (uint32_t p : image.pixels) visible |= (p >> 24) != 0;
  if (!visible) return;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), image.width, -image.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  if (!colour || !bits) return;
  std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(uint32_t));
  ICONINFO ii{TRUE, 0, 0, HBITMAP(), colour};
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(HGDIOBJ(colour));
  if (!icon) return;
  DrawIconEx(dc, x, y, icon, 0, 0, 0, HBRUSH(), DI_NORMAL);
  DestroyIcon(icon);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const Metrics m = ScreenMetrics();
  RECT client;
  GetClientRect(hwnd, &client);
  const int row = client.bottom;
  Fill(dc, client, colour::kBar);
  const int gap = row / 5;
  int x = DrawSignal(dc, gap, row);
  x = DrawBattery(dc, x + gap, row);

  SYSTEMTIME t;
  GetLocalTime(&t);
  WCHAR time[8];
  FormatTime(t, time);
  // The clock keeps to the right end, two icons and a little wide, as programs that paint over
  // the rest of the bar expect; the font shrinks until the time fits there.
  const int clockRoom = 2 * m.icon + 5 - gap;
  int pixels = row * 11 / 20;
  SIZE extent{};
  for (;; --pixels) {
    ScopedFont probe(dc, pixels, true);
    GetTextExtentPoint32W(dc, time, lstrlenW(time), &extent);
    if (extent.cx <= clockRoom || pixels <= row / 3) break;
  }
  ScopedFont font(dc, pixels, true);
  const int clockLeft = client.right - gap - extent.cx;
  Text(dc, time, RECT{clockLeft, 0, client.right - gap, row}, DT_LEFT | DT_VCENTER, colour::kBarText);

  // The icons stand left to right in the order they were added, the newest next to the clock;
  // when they do not all clear the battery, the oldest are left out.
  int right = clockLeft - gap;
  const std::vector<NotifyIcon> icons = NotifyIcons(*Device::Current());
  for (auto it = icons.rbegin(); it != icons.rend(); ++it) {
    const NotifyIcon& icon = *it;
    const int left = right - m.icon;
    if (left < x + gap) break;
    DrawNotifyIcon(dc, left, (row - m.icon) / 2, icon.image);
    right = left - gap / 2;
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK TrayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TrayState* state = StateOf<TrayState>(hwnd, message, lParam);
  switch (message) {
    case WM_CREATE:
      RegisterTrayKeys(hwnd);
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
    case WM_SETTINGCHANGE: {
      // The screen may have turned: the bar spans its new width.
      const Metrics m = ScreenMetrics();
      SetWindowPos(hwnd, HWND(), 0, 0, m.width, m.row, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(hwnd, nullptr, FALSE);
      ArmMinuteTimer(hwnd);
      return 0;
    }
    case WM_HOTKEY:
      if (state) TrayHotkey(*state, wParam, lParam);
      return 0;
    case WM_CLOSE:
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateTray(HINSTANCE instance, TrayState* state) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = TrayProc;
  wc.hInstance = instance;
  wc.lpszClassName = kTrayClass;
  if (!RegisterClassW(&wc)) return HWND();
  const Metrics m = ScreenMetrics();
  // Disabled: it takes keys only as hotkeys and never becomes the foreground window.
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, kTrayClass, u"Tray", WS_POPUP | WS_DISABLED, 0, 0, m.width, m.row,
                              HWND(), HMENU(), instance, state);
  if (hwnd) ShowWindow(hwnd, SW_SHOWNA);
  return hwnd;
}

}  // namespace kel::sim
