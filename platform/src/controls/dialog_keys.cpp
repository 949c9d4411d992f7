// What dialogs do by default: the focus between their controls, the keys they take (Up and Down,
// Action, Back, the soft keys), the foreground rules, and the calls that reach their controls.
#include <vector>

#include "controls/dialog_state.h"
#include "controls/softkey_bar.h"
#include "user/window_manager.h"
#include <plat/kernel.h>

namespace kel {

namespace {

// A control shown (within its dialog, which may itself be hidden still) and enabled, with WS_TABSTOP.
bool TakesFocus(HWND control) {
  const LONG_PTR style = GetWindowLongW(control, GWL_STYLE);
  return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Gives the focus back to where it was in the dialog, or to its first control.
void RestoreFocus(HWND dialog, DialogState* state) {
  HWND focus = GetFocus();
  if (focus && IsChild(dialog, focus)) return;
  HWND saved = state ? state->focus : HWND();
  if (saved && IsChild(dialog, saved) && (GetWindowLongW(saved, GWL_STYLE) & WS_VISIBLE)) {
    SetFocus(saved);
  } else if (HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE)) {
    SetFocus(first);
  } else {
    SetFocus(dialog);  // no control takes it: the dialog has the keys itself
  }
}

// The command of Action or Back, with the control that has its id, if any.
void Command(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(control.value));
}

}  // namespace

LRESULT DialogDefaults(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = TheControls().Get<DialogState>(dialog);
  switch (message) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(dialog, &r);
      FillRect(HDC(static_cast<uint32_t>(wParam)), &r, GetSysColorBrush(COLOR_WINDOW));
      return 1;
    }
    case WM_CLOSE: Command(dialog, IDCANCEL); return 0;
    case WM_GETDLGCODE: return 0;
    case WM_SETFOCUS: RestoreFocus(dialog, state); return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        RestoreFocus(dialog, state);
        return 0;
      }
      if (state && IsChild(dialog, GetFocus())) state->focus = GetFocus();
      // Another program came to the front: the dialog hears WM_GETDLGCODE, which the phone's
      // dialogs take as the sign to close.
      if (HWND next(static_cast<uint32_t>(lParam));
          IsWindow(next) && GetWindowThreadProcessId(next, nullptr) != GetCurrentThreadId())
        SendMessageW(dialog, WM_GETDLGCODE, 0, 0);
      return 0;
    case WM_DESTROY: TheControls().Drop(dialog); return 0;
    default: return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

}  // namespace kel

using namespace kel;

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
  if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return FALSE;
  const WPARAM vk = msg->wParam;
  if (SoftKeyToBar(dialog, msg->message, vk)) return TRUE;
  if (msg->message != WM_KEYDOWN) return FALSE;
  const LRESULT code =
      msg->hwnd == dialog ? 0 : SendMessageW(msg->hwnd, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(msg));
  if (code & DLGC_WANTALLKEYS) return FALSE;
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_TAB: {
      if (vk == VK_TAB ? (code & DLGC_WANTTAB) : (code & DLGC_WANTARROWS)) return FALSE;
      HWND focus = GetFocus();
      HWND next = GetNextDlgTabItem(dialog, IsChild(dialog, focus) ? focus : HWND(), vk == VK_UP);
      if (next && next != focus) SetFocus(next);
      return TRUE;
    }
    case VK_RETURN:
      if (code & DLGC_BUTTON) return FALSE;  // a focused button clicks itself
      Command(dialog, IDOK);
      return TRUE;
    case VK_ESCAPE: Command(dialog, IDCANCEL); return TRUE;
    default: return FALSE;
  }
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> stops;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (TakesFocus(c) || c == control) stops.push_back(c);
  if (stops.empty()) return HWND();
  size_t at = stops.size();
  for (size_t i = 0; i < stops.size(); ++i)
    if (stops[i] == control) at = i;
  const size_t n = stops.size();
  for (size_t k = 1; k <= n; ++k) {
    // From nowhere, the first (or, going back, the last) stop.
    const size_t i = at == n ? (previous ? n - k : k - 1) : (previous ? (at + n - k) % n : (at + k) % n);
    if (TakesFocus(stops[i])) return stops[i];
  }
  return HWND();
}

// The dialog's children are walked in place: asking for each next sibling would search the
// list again for every control.
HWND GetDlgItem(HWND dialog, int id) {
  kel::WindowManager& wm = kel::Windows();
  const kel::Window* d = wm.Require(dialog);
  if (!d) return HWND();
  for (HWND c : dialog == wm.Root() ? wm.ZOrder() : d->children)
    if (const kel::Window* w = wm.Find(c); w && static_cast<int>(static_cast<LONG_PTR>(w->id)) == id) return c;
  return HWND();
}

int GetDlgCtrlID(HWND control) { return static_cast<int>(GetWindowLongW(control, GWL_ID)); }

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SetWindowTextW(c, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size) {
  if (text && size > 0) text[0] = 0;
  HWND c = GetDlgItem(dialog, id);
  return c ? static_cast<UINT>(GetWindowTextW(c, text, size)) : 0;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessageW(c, message, wParam, lParam) : 0;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return FALSE;
  SendMessageW(c, BM_SETCHECK, check, 0);
  return TRUE;
}
