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
// Holds for the digits from the command line as well as for typed ones; further characters are
// dropped.
constexpr size_t kMaxDigits = 32;

struct Dialer {
  std::u16string number;
};

void Paint(HWND hwnd, const Dialer& dialer) {
  PaintPage(hwnd, u"Phone", [&dialer](HDC dc, const RECT& client, const Metrics& m) {
    const int pad = m.row / 4;
    ScopedFont font(dc, m.row, true);
    Text(dc, dialer.number.c_str(), RECT{pad, m.row * 2, client.right - pad, m.row * 4}, DT_RIGHT | DT_VCENTER,
         colour::kPageText);
  });
}

// An empty number does nothing and leaves the dialer open. Otherwise the window goes whatever
// PhoneMakeCall returns, and only after it, because info points into the dialer's own string.
void Call(HWND hwnd, const Dialer& dialer) {
  if (dialer.number.empty()) return;
  PHONEMAKECALLINFO info{};
  info.cbSize = sizeof(info);
  info.pszDestAddress = dialer.number.c_str();
  PhoneMakeCall(&info);
  DestroyWindow(hwnd);
}

// The digit keys' codes equal their characters. Other keys give 0, which the caller takes as
// nothing to add; "+" can come only from the command line.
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
    case WM_PAINT:
      Paint(hwnd, *dialer);
      return 0;
    case WM_KEYDOWN:
      if (const WCHAR c = DialedCharacter(wParam); c && dialer->number.size() < kMaxDigits) dialer->number += c;
      if (wParam == VK_TBACK) {
        if (dialer->number.empty()) {
          // Returns at once, since there is no character to take off and pop_back on an empty
          // string is undefined.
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
      return DefPageProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int DialerMain(HINSTANCE instance, LPWSTR commandLine) {
  const std::u16string line = commandLine ? commandLine : u"";
  JournalLine("app cprog.exe" + (line.empty() ? std::string() : " " + Utf8(line.c_str())));
  // A second start only brings the first window forward; its own digits are journalled but not
  // added to the number there.
  if (HWND shown = FindWindowW(kDialerClass, nullptr)) {
    SetForegroundWindow(shown);
    return 0;
  }
  auto dialer = std::make_unique<Dialer>();
  // Keeps what can be dialled and drops blanks, brackets and the like: "+46 (8) 555" becomes
  // "+468555".
  for (WCHAR c : line)
    if (((c >= u'0' && c <= u'9') || c == u'*' || c == u'#' || c == u'+') && dialer->number.size() < kMaxDigits)
      dialer->number += c;
  // The window holds only a pointer to the dialer, which this function owns until the message loop
  // has ended.
  HWND hwnd = CreatePage(instance, kDialerClass, DialerProc, u"Phone", dialer.get());
  if (!hwnd) return 1;
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  return RunMessages();
}

}  // namespace kel::sim
