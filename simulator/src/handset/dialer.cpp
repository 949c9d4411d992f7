// cprog.exe ("MSCDial"): the dialer. Digits, * and # build the number (a command line gives the
// first digits); Back takes the last one off, or closes an empty dialer; "Call" places the call
// through the phone library (journalled as "call NUMBER") and "Cancel" closes it.
#include <memory>
#include <string>

#include <kel/sim/handset.h>
#include <phone.h>

#include "handset/handset_internal.h"
#include "handset/shell_look.h"

namespace kel::sim {

namespace {

constexpr char16_t kDialerClass[] = u"MSCDial";
constexpr size_t kMaxDigits = 32;

struct Dialer {
  std::u16string number;
};

void Paint(HWND hwnd, const Dialer& dialer) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const Metrics m = ScreenMetrics();
  RECT client;
  GetClientRect(hwnd, &client);
  DrawPageHeading(dc, client, u"Phone", m.row);
  const int pad = m.row / 4;
  ScopedFont font(dc, m.row, true);
  Text(dc, dialer.number.c_str(), RECT{pad, m.row * 2, client.right - pad, m.row * 4}, DT_RIGHT | DT_VCENTER,
       colour::kPageText);
  EndPaint(hwnd, &ps);
}

void Call(HWND hwnd, const Dialer& dialer) {
  if (dialer.number.empty()) return;
  PHONEMAKECALLINFO info{};
  info.cbSize = sizeof(info);
  info.pszDestAddress = dialer.number.c_str();
  PhoneMakeCall(&info);
  DestroyWindow(hwnd);
}

WCHAR DialedCharacter(WPARAM vk) {
  if (vk >= '0' && vk <= '9') return static_cast<WCHAR>(vk);
  if (vk == VK_TSTAR) return u'*';
  if (vk == VK_TPOUND) return u'#';
  return 0;
}

LRESULT CALLBACK DialerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialer* dialer = StateOf<Dialer>(hwnd, message, lParam);
  if (!dialer) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      CreatePhoneBar(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance, kDialerBar);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *dialer);
      return 0;
    case WM_SETTINGCHANGE:  // the screen turned
      FitPage(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_KEYDOWN:
      if (const WCHAR c = DialedCharacter(wParam); c && dialer->number.size() < kMaxDigits) dialer->number += c;
      if (wParam == VK_TBACK) {
        if (dialer->number.empty()) {
          DestroyWindow(hwnd);
          return 0;
        }
        dialer->number.pop_back();
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kDialerCallCommand) Call(hwnd, *dialer);
      if (LOWORD(wParam) == kDialerCancelCommand) DestroyWindow(hwnd);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int DialerMain(HINSTANCE instance, LPWSTR commandLine) {
  const std::u16string line = commandLine ? commandLine : u"";
  JournalLine("app cprog.exe" + (line.empty() ? std::string() : " " + Utf8(line.c_str())));
  if (HWND shown = FindWindowW(kDialerClass, nullptr)) {
    SetForegroundWindow(shown);
    return 0;
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = DialerProc;
  wc.hInstance = instance;
  wc.lpszClassName = kDialerClass;
  if (!RegisterClassW(&wc)) return 1;
  auto dialer = std::make_unique<Dialer>();
  for (WCHAR c : line)
    if (((c >= u'0' && c <= u'9') || c == u'*' || c == u'#' || c == u'+') && dialer->number.size() < kMaxDigits)
      dialer->number += c;
  const Metrics m = ScreenMetrics();
  HWND hwnd = CreateWindowExW(0, kDialerClass, u"Phone", WS_POPUP | WS_VISIBLE, 0, m.row, m.width, m.height - m.row,
                              HWND(), HMENU(), instance, dialer.get());
  if (!hwnd) return 1;
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace kel::sim
