// "Button": push buttons and check boxes. Action clicks the focused button when it comes up;
// an automatic check box turns over on a click; every click tells BN_CLICKED.
#include <algorithm>

#include "controls/controls.h"

namespace kel {

namespace {

// Made at WM_CREATE and freed at WM_DESTROY, so code that looks it up must allow for null. It must
// stay final, as Controls::Get refuses other types. Only Push changes pushed; checked changes in
// Click and BM_SETCHECK.
struct ButtonState final : ControlState {
  bool checked = false;
  bool pushed = false;
};

// The type bits hold one number, not separate flags, so kinds are compared whole after masking.
DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK; }
bool IsCheckBox(HWND hwnd) { return Kind(hwnd) == BS_CHECKBOX || Kind(hwnd) == BS_AUTOCHECKBOX; }

void Paint(HWND hwnd) {
  PaintScope paint(hwnd);
  HDC dc = paint.Dc();
  RECT client;
  GetClientRect(hwnd, &client);
  const ButtonState* s = TheControls().Get<ButtonState>(hwnd);
  const LONG_PTR style = GetWindowLongW(hwnd, GWL_STYLE);
  const bool disabled = (style & WS_DISABLED) != 0, focused = GetFocus() == hwnd;
  WCHAR text[256];
  // Asks the default procedure for the caption it stores. The 256 counts the terminator, so at
  // most 255 characters are drawn.
  const int length = static_cast<int>(DefWindowProcW(hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text)));
  const HFONT font = look::FontOf(hwnd);
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  if (!IsCheckBox(hwnd)) {
    UINT state = DFCS_BUTTONPUSH | (s && s->pushed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0);
    DrawFrameControl(dc, &client, DFC_BUTTON, state);
    if (focused) {
      RECT ring{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
      look::Frame(dc, ring, GetSysColor(COLOR_HIGHLIGHT));
      InflateRect(&ring, -1, -1);
      look::Frame(dc, ring, GetSysColor(COLOR_HIGHLIGHT));
    }
    // BS_CENTER is the left and right bits together, so the mask isolates both; a style with
    // neither or both falls through to centred.
    const DWORD align = style & BS_CENTER;
    const UINT format = align == BS_LEFT ? DT_LEFT : align == BS_RIGHT ? DT_RIGHT : DT_CENTER;
    RECT r{client.left + 4, client.top, client.right - 4, client.bottom};
    if (s && s->pushed) OffsetRect(&r, 1, 1);
    look::Text(dc, text, length, r, format | DT_VCENTER | DT_SINGLELINE, disabled ? grey : GetSysColor(COLOR_BTNTEXT),
               font);
    return;
  }
  look::Fill(dc, client, GetSysColor(COLOR_WINDOW));
  // The box leaves 3 pixels above and below but stays between 8 pixels and two thirds of a row.
  // With a row of 24, a client height of 20 gives 14 and a height of 40 gives 16. std::clamp needs
  // ordered bounds, so the row must be at least 12.
  const int box = std::clamp<int>(client.bottom - 6, 8, TheControls().look.Row() * 2 / 3);
  RECT square{client.left + 2, (client.bottom - box) / 2, client.left + 2 + box, (client.bottom - box) / 2 + box};
  DrawFrameControl(dc, &square, DFC_BUTTON,
                   DFCS_BUTTONCHECK | (s && s->checked ? DFCS_CHECKED : 0) | (disabled ? DFCS_INACTIVE : 0));
  RECT label{square.right + 3, client.top + 1, client.right, client.bottom - 1};
  if (focused) look::SelectionBar(dc, label, true);
  const COLORREF ink = disabled ? grey : focused ? look::SelectionText(true) : GetSysColor(COLOR_WINDOWTEXT);
  label.left += 3;
  look::Text(dc, text, length, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, ink, font);
}

// The check turns over before the parent is told, so a BM_GETCHECK sent while it handles
// BN_CLICKED gives the new value. A plain BS_CHECKBOX stays as it is until someone sends
// BM_SETCHECK. The notification comes last because the parent may destroy the button in it, which
// frees the state.
void Click(HWND hwnd) {
  if (ButtonState* s = TheControls().Get<ButtonState>(hwnd); s && Kind(hwnd) == BS_AUTOCHECKBOX) {
    s->checked = !s->checked;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  NotifyParent(hwnd, BN_CLICKED);
}

void Push(HWND hwnd, bool pushed) {
  ButtonState* s = TheControls().Get<ButtonState>(hwnd);
  // Auto-repeated key-downs stop here and cause no redraw.
  if (!s || s->pushed == pushed) return;
  s->pushed = pushed;
  InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonState* s = TheControls().Get<ButtonState>(hwnd);
  switch (message) {
    case WM_CREATE: TheControls().Make<ButtonState>(hwnd); break;
    case WM_DESTROY: TheControls().Drop(hwnd); return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    // Claims the erase as done, since both branches of Paint fill the whole client area
    // themselves.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_BUTTON;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) Push(hwnd, true);
      return 0;
    case WM_KEYUP:
      // The release clicks only if the press was seen here too; a key pressed in another window
      // and let go in this one does nothing.
      if (wParam == VK_RETURN && s && s->pushed) {
        Push(hwnd, false);
        Click(hwnd);
      }
      return 0;
    case WM_KILLFOCUS:
    case WM_SETFOCUS:
      // Losing the focus calls off a press, so a later key-up finds pushed false and does not
      // click.
      if (message == WM_KILLFOCUS) Push(hwnd, false);
      if (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY)
        NotifyParent(hwnd, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case WM_ENABLE:
    case WM_SETTEXT: InvalidateRect(hwnd, nullptr, TRUE); break;
    case BM_CLICK: Click(hwnd); return 0;
    case BM_GETCHECK: return s && s->checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      // Push buttons ignore this, so their checked stays false. Unlike a click, it sends no
      // BN_CLICKED.
      if (s && IsCheckBox(hwnd)) {
        s->checked = wParam == BST_CHECKED;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case BM_GETSTATE:
      return s ? (s->checked ? BST_CHECKED : 0) | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0)
               : 0;
    case BM_SETSTATE: Push(hwnd, wParam != 0); return 0;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace kel
