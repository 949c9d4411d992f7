// The soft-key bar ("MS_SOFTKEY_CE_1.0"): two buttons across the bottom row, each a command or a
// menu, driven by the soft keys (see aygshell.h for what it takes).
#include "controls/softkey_bar.h"

#include <algorithm>

#include "controls/controls.h"
#include "core/device_core.h"
#include "user/window_manager.h"
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel {

namespace {

struct Button {
  UINT command = 0;
  std::u16string text;
  BYTE state = TBSTATE_ENABLED;
  DWORD_PTR data = 0;
  HMENU menu;
  bool pressed = false;
};

struct Bar final : ControlState {
  HWND owner;                   // the window it was made for
  std::vector<Button> buttons;  // left, then right
  bool ownBackground = false;
  COLORREF background = 0;
};

Bar* BarOf(HWND hwnd) { return TheControls().Get<Bar>(hwnd); }

// Decides both whether a key press has an effect and whether the label is drawn in full ink; a
// hidden button does not act even when enabled.
bool Acts(const Button& b) { return (b.state & TBSTATE_ENABLED) && !(b.state & TBSTATE_HIDDEN); }

HMENU BuildMenu(const std::vector<MenuItemTemplate>& items, DWORD process) {
  HMENU menu = TheControls().menus.Create(process);
  for (const MenuItemTemplate& item : items) {
    if (item.kind == MenuItemTemplate::Separator) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else if (item.kind == MenuItemTemplate::Submenu) {
      AppendMenuW(menu, MF_POPUP, (UINT_PTR)BuildMenu(item.items, process), item.text.c_str());
    } else {
      AppendMenuW(menu, MF_STRING, item.id, item.text.c_str());
    }
  }
  return menu;
}

void Paint(HWND hwnd) {
  PaintScope paint(hwnd);
  HDC dc = paint.Dc();
  Bar* bar = BarOf(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  // With a background of its own the bar uses one colour for both ends, which makes the gradient
  // flat.
  const COLORREF bottom = bar && bar->ownBackground ? bar->background : GetSysColor(COLOR_ACTIVECAPTION);
  const COLORREF top = bar && bar->ownBackground ? bar->background : GetSysColor(COLOR_GRADIENTACTIVECAPTION);
  look::VerticalGradient(dc, client, top, bottom);
  if (!bar) return;
  const Look& lk = TheControls().look;
  // For a bar 240 wide and 24 high, arrow is 8 and pad 4. A left button with a menu centres its
  // triangle at x = 8 and starts its text at 4 + 8 + 2 = 14; a right one mirrors that, with the
  // triangle at 232 and the text ending at 226.
  const int w = client.right, h = client.bottom, arrow = std::max(6, h / 3), pad = std::max(4, h / 5);
  const COLORREF ink = GetSysColor(COLOR_CAPTIONTEXT);
  for (size_t i = 0; i < bar->buttons.size(); ++i) {
    const Button& b = bar->buttons[i];
    if (b.state & TBSTATE_HIDDEN) continue;
    const bool left = i == 0;
    RECT half{left ? 0 : w / 2, 0, left ? w / 2 : w, h};
    if (b.pressed) look::Fill(dc, RECT{half.left + 1, 1, half.right - 1, h - 1}, look::Mix(bottom, RGB(0, 0, 0), 80));
    const COLORREF colour = Acts(b) ? ink : look::Mix(bottom, ink, 110);
    RECT text{half.left + pad, 0, half.right - pad, h};
    if (b.menu) {
      const int x = left ? text.left + arrow / 2 : text.right - arrow / 2;
      look::Triangle(dc, x, h / 2, arrow, look::Arrow::Up, colour);
      (left ? text.left : text.right) += (left ? 1 : -1) * (arrow + 2);
    }
    look::Text(dc, b.text.c_str(), static_cast<int>(b.text.size()), text,
               (left ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, colour, lk.Bold());
  }
  if (bar->buttons.size() == 2) look::Fill(dc, RECT{w / 2, h / 4, w / 2 + 1, h - h / 4}, look::Mix(bottom, ink, 90));
}

void SoftKey(HWND hwnd, BYTE vk, bool down) {
  // An open menu of this bar gets the key first. That happens while the call that opened it is
  // still inside RunPopupMenu, so this function is entered again from the menu's loop.
  if (OpenMenuSoftKey(hwnd, vk, down)) return;
  Bar* bar = BarOf(hwnd);
  const size_t index = vk == VK_TSOFT1 ? 0 : 1;
  if (!bar || index >= bar->buttons.size() || !Acts(bar->buttons[index])) return;
  Button& b = bar->buttons[index];
  // Copied now, because the bar may be destroyed while its menu runs and the owner is still needed
  // afterwards.
  const HWND owner = bar->owner;
  if (down == b.pressed) return;  // a second press, or a release without a press
  b.pressed = down;
  InvalidateRect(hwnd, nullptr, FALSE);
  // A menu button acts on the press, a command button on the release.
  if (b.menu) {
    if (!down) return;
    RECT r;
    GetWindowRect(hwnd, &r);
    const UINT side = index == 0 ? TPM_LEFTALIGN : TPM_RIGHTALIGN;
    // The menu's bottom edge rests on the bar's top, flush with the screen side of the button that
    // opened it.
    const UINT chosen =
        RunPopupMenu(b.menu, TPM_RETURNCMD | TPM_BOTTOMALIGN | side, index == 0 ? r.left : r.right, r.top, hwnd, hwnd);
    // The menu's loop dispatches messages, so the bar or its buttons may have changed; bar and b
    // are not used past this point and the state is looked up afresh.
    if (Bar* still = BarOf(hwnd); still && index < still->buttons.size()) {
      still->buttons[index].pressed = false;
      InvalidateRect(hwnd, nullptr, FALSE);
    }
    // 0 means dismissed, so no command goes out. A choice is posted, and the owner handles it
    // after this call has returned.
    if (chosen) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return;
  }
  // Nothing of the bar is touched after the send, since the owner's handler may destroy it.
  if (!down) SendMessageW(owner, WM_COMMAND, MAKEWPARAM(b.command, 0), 0);
}

// Finds the first button with the command, so a duplicate further right is not reached. A null bar
// finds nothing, and index is then left as the caller set it.
Button* ByCommand(Bar* bar, WPARAM command, LRESULT* index) {
  for (size_t i = 0; bar && i < bar->buttons.size(); ++i) {
    if (bar->buttons[i].command != static_cast<UINT>(command)) continue;
    *index = static_cast<LRESULT>(i);
    return &bar->buttons[i];
  }
  return nullptr;
}

// Fills only the fields that dwMask asks for and returns the button's position, or -1 for an
// unknown command, a null info or a structure that is too small. Text longer than cchText is cut
// and still terminated.
LRESULT GetInfo(Bar* bar, WPARAM command, TBBUTTONINFOW* info) {
  LRESULT index = -1;
  Button* b = ByCommand(bar, command, &index);
  if (!b || !info || info->cbSize < sizeof(TBBUTTONINFOW)) return -1;
  if (info->dwMask & TBIF_COMMAND) info->idCommand = static_cast<int>(b->command);
  if (info->dwMask & TBIF_STATE) info->fsState = b->state;
  if (info->dwMask & TBIF_STYLE) info->fsStyle = b->menu ? TBSTYLE_DROPDOWN : TBSTYLE_BUTTON;
  if (info->dwMask & TBIF_LPARAM) info->lParam = b->data;
  if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0)
    lstrcpynW(info->pszText, b->text.c_str(), info->cchText);
  return index;
}

// Changes only the fields that dwMask names. A null text clears the label, and a longer one is cut
// at kMaxButtonText characters.
LRESULT SetInfo(HWND hwnd, Bar* bar, WPARAM command, const TBBUTTONINFOW* info) {
  LRESULT index = -1;
  Button* b = ByCommand(bar, command, &index);
  if (!b || !info || info->cbSize < sizeof(TBBUTTONINFOW)) return FALSE;
  if (info->dwMask & TBIF_TEXT)
    b->text.assign(info->pszText ? info->pszText : u"", info->pszText ? wcsnlen(info->pszText, kMaxButtonText) : 0);
  if (info->dwMask & TBIF_STATE) {
    b->state = info->fsState;
    // SoftKey ignores keys for a button that does not act, so the release would never clear
    // pressed and the button would stay drawn as held.
    if (!Acts(*b)) b->pressed = false;
  }
  if (info->dwMask & TBIF_LPARAM) b->data = info->lParam;
  if (info->dwMask & TBIF_COMMAND) b->command = static_cast<UINT>(info->idCommand);
  InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}

// Takes a position, unlike GetInfo and SetInfo, which take a command.
LRESULT GetButton(Bar* bar, WPARAM index, TBBUTTON* out) {
  if (!bar || !out || index >= bar->buttons.size()) return FALSE;
  const Button& b = bar->buttons[index];
  *out = TBBUTTON{};
  out->iBitmap = -1;
  out->idCommand = static_cast<int>(b.command);
  out->fsState = b.state;
  out->fsStyle = b.menu ? TBSTYLE_DROPDOWN : TBSTYLE_BUTTON;
  out->dwData = b.data;
  // Points into the bar's own string, so it holds only until the button's text changes or the bar
  // goes.
  out->iString = reinterpret_cast<INT_PTR>(b.text.c_str());
  return TRUE;
}

}  // namespace

HWND CreateSoftKeyBar(HWND owner, const BarTemplate& tmpl, DWORD flags, COLORREF background) {
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  const int row = TheControls().look.Row();
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // Disabled, so that it never takes the foreground from the window it serves.
  HWND hwnd = CreateWindowExW(0, kSoftKeyBarClass, u"", WS_POPUP | WS_DISABLED, 0, height - row, width, row, owner,
                              HMENU(), HINSTANCE(), nullptr);
  // WM_CREATE ran inside CreateWindowExW and made the state; finding none means the window was not
  // created.
  Bar* bar = BarOf(hwnd);
  if (!bar) return HWND();
  Process* p = Core().processes.Current();
  bar->owner = owner;
  bar->ownBackground = (flags & SHCMBF_COLORBK) != 0;
  // Keeps the three colour bytes and drops the top one: 0x80112233 becomes 0x112233.
  bar->background = background & 0xFFFFFF;
  if (!(flags & SHCMBF_EMPTYBAR)) {
    for (const BarButtonTemplate& s : tmpl.buttons) {
      Button b;
      b.command = s.command;
      b.text = s.text;
      if (s.hasMenu) b.menu = BuildMenu(s.menu, p ? p->id : 0);
      bar->buttons.push_back(std::move(b));
    }
  }
  if (!(flags & SHCMBF_HIDDEN)) ShowWindow(hwnd, SW_SHOWNA);
  return hwnd;
}

// False leaves the key to the caller: it is no soft key, or the window has no bar. True means only
// that the bar got it, even if its button does nothing. When a press opens a menu, the send
// returns after the menu has closed.
bool SoftKeyToBar(HWND window, UINT message, WPARAM vk) {
  if ((vk != VK_TSOFT1 && vk != VK_TSOFT2) || (message != WM_KEYDOWN && message != WM_KEYUP)) return false;
  HWND bar = SHFindMenuBar(window);
  if (!bar) return false;
  SendMessageW(bar, message, vk, 0);
  return true;
}

}  // namespace kel

using namespace kel;

LRESULT CALLBACK kel::SoftKeyBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Bar* bar = BarOf(hwnd);
  switch (message) {
    case WM_CREATE: TheControls().Make<Bar>(hwnd); return 0;
    case WM_DESTROY:
      // The menus go before Drop, which ends the state that holds their handles.
      if (bar)
        for (const Button& b : bar->buttons) TheControls().menus.Destroy(b.menu);
      TheControls().Drop(hwnd);
      return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTINGCHANGE: {
      // The screen may have turned: across the new bottom row, or still out of sight below it.
      RECT r;
      GetWindowRect(hwnd, &r);
      const int row = TheControls().look.Row();
      const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
      // It stood on the bottom row if it ended at the screen's height before or after the turn.
      const bool shown = r.top + row == height || r.top + row == width;
      // Turning 240x320 to 320x240 with a row of 24: a bar at 296 ended at 320, now the width, so
      // it moves to 216. One hidden at 320 would end at 344, matches neither side and goes to 240,
      // just below the screen.
      SetWindowPos(hwnd, HWND(), 0, shown ? height - row : height, width, row, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_HOTKEY: {
      // A hotkey message carries the key in the high word and the modifiers in the low one, where
      // MOD_KEYUP marks a release.
      const WORD vk = HIWORD(lParam);
      if (vk == VK_TSOFT1 || vk == VK_TSOFT2) SoftKey(hwnd, static_cast<BYTE>(vk), !(LOWORD(lParam) & MOD_KEYUP));
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (wParam == VK_TSOFT1 || wParam == VK_TSOFT2) SoftKey(hwnd, static_cast<BYTE>(wParam), message == WM_KEYDOWN);
      return 0;
    case TB_BUTTONCOUNT: return bar ? static_cast<LRESULT>(bar->buttons.size()) : 0;
    case TB_GETBUTTON: return GetButton(bar, wParam, reinterpret_cast<TBBUTTON*>(lParam));
    case TB_GETBUTTONINFOW: return GetInfo(bar, wParam, reinterpret_cast<TBBUTTONINFOW*>(lParam));
    case TB_SETBUTTONINFOW: return SetInfo(hwnd, bar, wParam, reinterpret_cast<const TBBUTTONINFOW*>(lParam));
    case SHCMBM_GETSUBMENU: {
      LRESULT index = -1;
      // Here the command comes in lParam, not in wParam as with the button messages above.
      Button* b = ByCommand(bar, static_cast<WPARAM>(lParam), &index);
      return b ? static_cast<LRESULT>(b->menu.value) : 0;
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (!info || info->cbSize < sizeof(SHMENUBARINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Cleared before anything can fail, so that a failed call leaves no old handle behind.
  info->hwndMB = HWND();
  BarTemplate tmpl;
  // An empty bar needs no resource, so nToolBarId is not looked at.
  if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
    HRSRC found = FindResourceW(info->hInstRes, MAKEINTRESOURCEW(info->nToolBarId), u"MENUBAR");
    HGLOBAL loaded = found ? LoadResource(info->hInstRes, found) : HGLOBAL();
    const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    if (!data) return FALSE;
    if (!ParseMenuBar(data, SizeofResource(info->hInstRes, found), &tmpl)) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
  }
  info->hwndMB = CreateSoftKeyBar(info->hwndParent, tmpl, info->dwFlags, info->clrBk);
  return info->hwndMB ? TRUE : FALSE;
}

// Matches by the owner recorded at creation, whether or not the bar is visible, and returns the
// first match in the window order. Bars already being destroyed are passed over, so a key is not
// sent to one on its way out.
HWND SHFindMenuBar(HWND hwnd) {
  if (!hwnd) return HWND();
  WindowManager& wm = Windows();
  for (HWND h : wm.ZOrder()) {
    const Window* w = wm.Find(h);
    if (!w || w->destroying) continue;
    if (const Bar* bar = BarOf(h); bar && bar->owner == hwnd) return h;
  }
  return HWND();
}
