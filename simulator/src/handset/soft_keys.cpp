// The handset's own soft-key bar: a child window across the bottom row of its window, showing
// the left button's text on the left and the right one's on the right, the pressed one lit.
#include "handset/handset_internal.h"
#include "handset/shell_look.h"
#include <aygshell.h>

namespace kel::sim {

namespace {

constexpr char16_t kBarClass[] = u"HandsetSoftKeys";

void Paint(HWND hwnd, const SoftKeys& bar) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  Fill(dc, client, colour::kBar);
  // Integer halves still cover the whole bar: at 241 pixels wide the left button takes 0 to 120
  // and the right one 120 to 241.
  const int half = client.right / 2;
  const int pad = client.bottom / 4;
  ScopedFont font(dc, client.bottom * 11 / 20, true);
  const WCHAR* texts[2] = {bar.left, bar.right};
  for (int i = 0; i < 2; ++i) {
    // A null text means the button is absent: it is neither drawn nor lit, and SoftKey ignores its
    // key too.
    if (!texts[i]) continue;
    RECT r{i ? half : 0, 0, i ? client.right : half, client.bottom};
    if (bar.pressed[i]) Fill(dc, r, colour::kBarPressed);
    InflateRect(&r, -pad, 0);
    Text(dc, texts[i], r, (i ? DT_RIGHT : DT_LEFT) | DT_VCENTER, colour::kBarText);
  }
  EndPaint(hwnd, &ps);
}

// A press lights the button; its release, after a press, gives the owner the command.
void SoftKey(HWND hwnd, SoftKeys& bar, WORD vk, bool down) {
  // Whatever is not VK_TSOFT1 counts as the right button, so the caller has to filter the keys
  // first, as BarProc does.
  const int i = vk == VK_TSOFT1 ? 0 : 1;
  const bool present = i == 0 ? bar.left != nullptr : bar.right != nullptr;
  // A repeated press while the key is held, or a release with no press before it, leaves the state
  // as it is and ends here, so one press gives at most one command.
  if (!present || bar.pressed[i] == down) return;
  bar.pressed[i] = down;
  InvalidateRect(hwnd, nullptr, FALSE);
  // Posted, not sent: the owner handles the command after this procedure has returned, and may
  // then destroy the bar along with itself.
  if (!down) PostMessageW(GetParent(hwnd), WM_COMMAND, i == 0 ? bar.leftCommand : bar.rightCommand, 0);
}

LRESULT CALLBACK BarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SoftKeys* bar = StateOf<SoftKeys>(hwnd, message, lParam);
  switch (message) {
    case WM_PAINT:
      if (bar) Paint(hwnd, *bar);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so erasing first would only add flicker.
      return 1;
    case WM_HOTKEY:
      // The high word of lParam is the key and the low word its modifiers, where MOD_KEYUP marks a
      // release.
      if (bar && (HIWORD(lParam) == VK_TSOFT1 || HIWORD(lParam) == VK_TSOFT2))
        SoftKey(hwnd, *bar, HIWORD(lParam), !(LOWORD(lParam) & MOD_KEYUP));
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateSoftKeys(HWND owner, HINSTANCE instance, SoftKeys* keys) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = BarProc;
  wc.hInstance = instance;
  wc.lpszClassName = kBarClass;
  RegisterClassW(&wc);  // once per process; a second registration fails harmlessly
  RECT r;
  GetClientRect(owner, &r);
  const int row = ScreenMetrics().row;
  return CreateWindowExW(0, kBarClass, u"", WS_CHILD | WS_VISIBLE, 0, r.bottom - row, r.right, row, owner, HMENU(),
                         instance, keys);
}

// Looks for the system's menu bar first, then for a direct child of the handset's own bar class; a
// null handle means the window has neither.
HWND FindSoftKeyBar(HWND window) {
  if (!window) return HWND();
  if (HWND bar = SHFindMenuBar(window)) return bar;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    WCHAR name[32];
    if (GetClassNameW(child, name, 32) && _wcsicmp(name, kBarClass) == 0) return child;
  }
  return HWND();
}

void FitPage(HWND page) {
  const Metrics m = ScreenMetrics();
  // The page takes the screen below the top row, and child positions count from the page's own
  // top. With a height of 320 and a row of 26, the page starts at 26 and is 294 high, and its bar
  // goes to 320 - 52 = 268, which is 294 on the screen.
  MoveWindow(page, 0, m.row, m.width, m.height - m.row, TRUE);
  for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    WCHAR name[32];
    if (GetClassNameW(child, name, 32) && _wcsicmp(name, kBarClass) == 0)
      MoveWindow(child, 0, m.height - 2 * m.row, m.width, m.row, TRUE);
  }
  InvalidateRect(page, nullptr, FALSE);
}

HWND CreatePhoneBar(HWND owner, HINSTANCE instance, UINT barId) {
  SHMENUBARINFO info{};
  info.cbSize = sizeof(info);
  info.hwndParent = owner;
  info.nToolBarId = barId;
  info.hInstRes = instance;
  return SHCreateMenuBar(&info) ? info.hwndMB : HWND();
}

}  // namespace kel::sim
