// "msctls_updown32": a position in a range, or, with a list box as its buddy, the phone's spinner
// (see commctrl.h): the list draws "< entry >" and steps through its entries; the up-down
// control takes no room.
#include <algorithm>

#include "controls/controls.h"
#include <commctrl.h>

namespace kel {

namespace {

struct UpDownState final : ControlState {
  int lower = 0;
  int upper = 100;
  int position = 0;
  HWND buddy;
};

UpDownState* StateOf(HWND hwnd) { return TheControls().Get<UpDownState>(hwnd); }
bool ListBuddy(const UpDownState& s) { return s.buddy && IsClass(s.buddy, u"ListBox"); }

void Detach(HWND hwnd, UpDownState& s) {
  // The list has to be told before the handle is cleared, since ListBuddy and the message both
  // need it.
  if (ListBuddy(s)) SendMessageW(s.buddy, kLbSetSpinner, 0, 0);
  s.buddy = HWND();
}

// Returns the former buddy, the result of UDM_SETBUDDY. The old one is let go first, so an invalid
// new window leaves the control with no buddy.
HWND Attach(HWND hwnd, UpDownState& s, HWND buddy) {
  const HWND old = s.buddy;
  Detach(hwnd, s);
  if (!IsWindow(buddy)) return old;
  s.buddy = buddy;
  if (ListBuddy(s)) {
    SendMessageW(buddy, kLbSetSpinner, static_cast<WPARAM>(hwnd.value), GetWindowLongW(hwnd, GWL_STYLE));
    // At the list's edge, with no room of its own.
    RECT r;
    GetWindowRect(buddy, &r);
    // For a list from x = 10 to 110 on the screen the corner is x = 110, or 10 with UDS_ALIGNLEFT.
    // SetWindowPos wants it in the parent's coordinates, hence the conversion.
    POINT corner{(GetWindowLongW(hwnd, GWL_STYLE) & UDS_ALIGNLEFT) ? r.left : r.right, r.top};
    ScreenToClient(GetParent(hwnd), &corner);
    SetWindowPos(hwnd, HWND(), corner.x, corner.y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return old;
}

void Paint(HWND hwnd) {
  PaintScope paint(hwnd);
  HDC dc = paint.Dc();
  RECT r;
  GetClientRect(hwnd, &r);
  // A control attached to a list has size 0 and draws nothing.
  if (r.right <= 0 || r.bottom <= 0) return;
  look::Fill(dc, r, GetSysColor(COLOR_BTNFACE));
  look::Frame(dc, r, GetSysColor(COLOR_BTNSHADOW));
  const bool horizontal = (GetWindowLongW(hwnd, GWL_STYLE) & UDS_HORZ) != 0;
  const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  // A 20 by 40 vertical control gets arrows of size 10, centred at heights 10 and 30.
  const int size = std::max(4, std::min(r.right, r.bottom) / 2);
  if (horizontal) {
    look::Triangle(dc, r.right / 4, r.bottom / 2, size, look::Arrow::Left, ink);
    look::Triangle(dc, r.right * 3 / 4, r.bottom / 2, size, look::Arrow::Right, ink);
  } else {
    look::Triangle(dc, r.right / 2, r.bottom / 4, size, look::Arrow::Up, ink);
    look::Triangle(dc, r.right / 2, r.bottom * 3 / 4, size, look::Arrow::Down, ink);
  }
}

}  // namespace

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    UpDownState& s = TheControls().Make<UpDownState>(hwnd);
    if (GetWindowLongW(hwnd, GWL_STYLE) & UDS_AUTOBUDDY) Attach(hwnd, s, GetWindow(hwnd, GW_HWNDPREV));
    return 0;
  }
  UpDownState* state = StateOf(hwnd);
  // Without state, before WM_CREATE or after WM_DESTROY, messages get the default handling.
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  UpDownState& s = *state;
  switch (message) {
    case WM_DESTROY:
      // Detach uses the state that Drop then gives up, so it must come first.
      Detach(hwnd, s);
      TheControls().Drop(hwnd);
      return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case UDM_SETBUDDY: return static_cast<LRESULT>(Attach(hwnd, s, HWND(static_cast<uint32_t>(wParam))).value);
    case UDM_GETBUDDY: return static_cast<LRESULT>(s.buddy.value);
    case UDM_SETRANGE:
      // The upper end is in the low word. Both halves go through short so that 0xFFFB is read as
      // -5.
      s.upper = static_cast<short>(LOWORD(lParam));
      s.lower = static_cast<short>(HIWORD(lParam));
      // A position of 80 becomes 50 when the range shrinks to 0..50.
      s.position = std::clamp(s.position, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
      return 0;
    case UDM_GETRANGE: return MAKELONG(s.upper, s.lower);
    case UDM_SETPOS: {
      const int old = ListBuddy(s) ? static_cast<int>(SendMessageW(s.buddy, LB_GETCURSEL, 0, 0)) : s.position;
      // The sign is kept, so -1 reaches LB_SETCURSEL as "no selection".
      const int to = static_cast<short>(LOWORD(lParam));
      if (ListBuddy(s))
        SendMessageW(s.buddy, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
      else
        s.position = std::clamp(to, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
      return static_cast<WORD>(old);
    }
    case UDM_GETPOS:
      if (ListBuddy(s)) {
        const LRESULT at = SendMessageW(s.buddy, LB_GETCURSEL, 0, 0);
        return at < 0 ? MAKELONG(0, 1) : MAKELONG(at, 0);  // a high word of 1 tells "no position"
      }
      // A negative position leaves as its low 16 bits, -5 as 0xFFFB, and the caller casts it back
      // to short.
      return MAKELONG(s.position, 0);
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace kel

using namespace kel;

HWND CreateUpDownControl(DWORD style, int x, int y, int width, int height, HWND parent, int id, HINSTANCE instance,
                         HWND buddy, int upper, int lower, int position) {
  HWND hwnd = CreateWindowExW(0, UPDOWN_CLASSW, u"", style | WS_CHILD, x, y, width, height, parent,
                              HMENU(static_cast<uint32_t>(id)), instance, nullptr);
  if (!hwnd) return HWND();
  // The order matters: a position of 150 sent before a range of 0..200 would be cut to the default
  // upper end of 100, and one sent before the buddy would not reach the list's selection.
  SendMessageW(hwnd, UDM_SETRANGE, 0, MAKELONG(upper, lower));
  if (buddy) SendMessageW(hwnd, UDM_SETBUDDY, static_cast<WPARAM>(buddy.value), 0);
  SendMessageW(hwnd, UDM_SETPOS, 0, MAKELONG(position, 0));
  return hwnd;
}
