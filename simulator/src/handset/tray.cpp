// The status bar ("Tray"): across the top of the screen, in front of everything, never the
// foreground window. From the left it shows the title of the window in front, then the
// notification icons and the text input mode of the focus; its right end, two small icons wide
// and five pixels (what programs that paint over the rest of the bar leave to the phone), holds
// the signal strength and the battery. The home screen shows the time, the status bar does not.
// It holds the shell's keys (tray_keys.cpp) and stays at the top whoever moves it: only a window
// laid over it covers it.
#include <cstring>

#include <kel/keypad.h>
#include <kel/notify_icons.h>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr COLORREF kDim = RGB(0x50, 0x58, 0x68);
constexpr COLORREF kBatteryGood = RGB(0x40, 0xD0, 0x40);
constexpr COLORREF kBatteryLow = RGB(0xE0, 0x30, 0x30);
constexpr COLORREF kCharging = RGB(0xF0, 0xD0, 0x30);
// Most windows looked through for a title behind an untitled one in front.
constexpr int kTitleSearch = 64;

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

// An antenna and five bars of growing height in a square of side s; as many bars lit as the
// signal has fifths, the others only a stub, so that a bar drawn in one colour still tells.
void DrawSignal(HDC dc, int x, int y, int s) {
  const int unit = s >= 20 ? 2 : 1;
  const int top = y + s / 8, bottom = y + s - s / 8;
  Fill(dc, RECT{x + unit, top, x + 2 * unit, bottom}, colour::kBarText);
  Fill(dc, RECT{x, top, x + 3 * unit, top + unit}, colour::kBarText);
  const int room = s - 3 * unit - 1;
  const int bar = room / 5 - 1 > 0 ? room / 5 - 1 : 1;
  const int lit = static_cast<int>((SignalPercent() + 19) / 20);
  int left = x + s - 5 * (bar + 1) + 1;
  for (int i = 0; i < 5; ++i, left += bar + 1) {
    const int h = i < lit ? (bottom - top) * (i + 1) / 5 : unit;
    Fill(dc, RECT{left, bottom - h, left + bar, bottom}, i < lit ? colour::kBarText : kDim);
  }
}

// A battery lying in a square of side s, filled as far as it is charged; on the charger in
// yellow with a bolt across it, left in the bar's colour.
void DrawBattery(HDC dc, int x, int y, int s) {
  SYSTEM_POWER_STATUS_EX2 power{};
  GetSystemPowerStatusEx2(&power, sizeof(power), TRUE);
  const int percent = power.BatteryLifePercent > 100 ? 0 : power.BatteryLifePercent;
  const bool charging = power.ACLineStatus == AC_LINE_ONLINE;
  const int nub = s >= 20 ? 2 : 1;
  const int w = s - nub, h = s / 2, top = y + (s - h) / 2;
  const RECT body{x, top, x + w, top + h};
  HBRUSH frame = CreateSolidBrush(colour::kBarText);
  FrameRect(dc, &body, frame);
  DeleteObject(HGDIOBJ(frame));
  Fill(dc, RECT{x + w, top + h / 4, x + w + nub, top + h - h / 4}, colour::kBarText);
  const COLORREF level = charging ? kCharging : percent <= 20 ? kBatteryLow : kBatteryGood;
  Fill(dc, RECT{x + 2, top + 2, x + 2 + (w - 4) * percent / 100, top + h - 2}, level);
  if (!charging) return;
  const int cx = x + w / 2, t = top + 1, b = top + h - 1, d = h / 3 > 1 ? h / 3 : 1;
  const POINT bolt[] = {{cx + d, t}, {cx - d, (t + b) / 2 + 1}, {cx, (t + b) / 2 + 1},
                        {cx - d, b}, {cx + d, (t + b) / 2 - 1}, {cx, (t + b) / 2 - 1}};
  HBRUSH hole = CreateSolidBrush(colour::kBar);
  HGDIOBJ oldBrush = SelectObject(dc, HGDIOBJ(hole));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, bolt, static_cast<int>(std::size(bolt)));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(HGDIOBJ(hole));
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

// The title of the window in front: the foreground window's, or, while it has none (a bar laid
// over a program), that of the first titled window behind it. The home screen shows none. An
// owned window counts as any other: a settings page or a question is a dialog its program owns.
void TitleInFront(HWND tray, WCHAR (&title)[64]) {
  title[0] = 0;
  HWND w = GetForegroundWindow();
  for (int i = 0; w && i < kTitleSearch; ++i, w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == GetDesktopWindow()) return;
    if (w == tray || !IsWindowVisible(w) || !IsWindowEnabled(w)) continue;
    if (GetWindowTextW(w, title, 64) > 0) return;
  }
}

const WCHAR* InputModeText(InputMode mode) {
  switch (mode) {
    case InputMode::Small: return u"abc";
    case InputMode::NextCapital: return u"Abc";
    case InputMode::Capitals: return u"ABC";
    case InputMode::Digits: return u"123";
    case InputMode::None: break;
  }
  return nullptr;
}

// The input mode as a small framed label ending at right; returns its left edge.
int DrawInputMode(HDC dc, const WCHAR* text, int right, int row) {
  ScopedFont font(dc, row * 9 / 20, true);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
  const int pad = row / 10 + 1, h = extent.cy + 2;
  const RECT box{right - extent.cx - 2 * pad, (row - h) / 2, right, (row - h) / 2 + h};
  HBRUSH frame = CreateSolidBrush(colour::kBarText);
  FrameRect(dc, &box, frame);
  DeleteObject(HGDIOBJ(frame));
  Text(dc, text, box, DT_CENTER | DT_VCENTER, colour::kBarText);
  return box.left;
}

void Paint(HWND hwnd) {
  PaintWindow(hwnd, [hwnd](HDC dc, const RECT& client, const Metrics& m) {
    const int row = client.bottom, gap = row / 5;
    Fill(dc, client, colour::kBar);

    const int area = client.right - (2 * m.icon + 5);
    const int iconTop = (row - m.icon) / 2;
    DrawSignal(dc, area + 1, iconTop, m.icon);
    DrawBattery(dc, client.right - m.icon - 2, iconTop, m.icon);

    int right = area - gap / 2;
    if (const WCHAR* mode = InputModeText(FocusInputMode(*Device::Current())))
      right = DrawInputMode(dc, mode, right, row) - gap / 2;
    // The icons stand left to right in the order they were added, the newest on the right; the
    // oldest are left out when they do not all fit, and the title takes what is left.
    const std::vector<NotifyIcon> icons = NotifyIcons(*Device::Current());
    for (auto it = icons.rbegin(); it != icons.rend(); ++it) {
      const int left = right - m.icon;
      if (left < gap) break;
      DrawNotifyIcon(dc, left, iconTop, it->image);
      right = left - gap / 2;
    }
    WCHAR title[64];
    TitleInFront(hwnd, title);
    ScopedFont font(dc, row * 11 / 20, true);
    Text(dc, title, RECT{gap, 0, right - gap / 2, row}, DT_LEFT | DT_VCENTER, colour::kBarText);
  });
}

LRESULT CALLBACK TrayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TrayState* state = StateOf<TrayState>(hwnd, message, lParam);
  switch (message) {
    case WM_CREATE:
      RegisterTrayKeys(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOVE: {
      // A program moved it (to make room, it thought): the phone keeps its status bar in place.
      RECT r;
      if (GetWindowRect(hwnd, &r) && (r.left != 0 || r.top != 0))
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETTINGCHANGE: {
      // The screen may have turned: the bar spans its new width.
      const Metrics m = ScreenMetrics();
      SetWindowPos(hwnd, HWND(), 0, 0, m.width, m.row, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(hwnd, nullptr, FALSE);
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
  if (!RegisterProgramClass(instance, kTrayClass, TrayProc)) return HWND();
  const Metrics m = ScreenMetrics();
  // Disabled: it takes keys only as hotkeys and never becomes the foreground window.
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, kTrayClass, u"Tray", WS_POPUP | WS_DISABLED, 0, 0, m.width, m.row,
                              HWND(), HMENU(), instance, state);
  if (hwnd) ShowWindow(hwnd, SW_SHOWNA);
  return hwnd;
}

}  // namespace kel::sim
