// The popup menu: one topmost window per open level, drawn in the phone's look, and the modal
// loop that runs them on the calling thread until a command is chosen or the menu goes away.
#include <algorithm>

#include "controls/controls.h"
#include "core/device_core.h"
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel {

struct MenuSession {
  HWND owner;
  HWND bar;                // the soft-key bar that opened the menu, or null
  bool rightHeld = false;  // the right soft key that opened it has not come up yet
  bool done = false;
  UINT chosen = 0;
  std::vector<HWND> levels;  // the open level windows, outermost first
};

namespace {

struct Level final : ControlState {
  HMENU menu;
  MenuSession* session = nullptr;
  int selected = -1;
  int top = 0;    // first entry shown
  int shown = 0;  // entries that fit
  int numberWidth = 0;
  bool checks = false;  // some entry has a check mark: a column for it
};

constexpr int kBorder = 1;

int EntryHeight(const MenuEntry& e, int row) { return e.Separator() ? std::max(5, row / 3) : row; }

Level* LevelOf(HWND hwnd) { return TheControls().Get<Level>(hwnd); }

const std::vector<MenuEntry>* EntriesOf(const Level& level) {
  Menu* m = TheControls().menus.Find(level.menu);
  return m ? &m->entries : nullptr;
}

// The entry a digit picks: the first nine entries that are not separators are numbered.
int NumberedEntry(const std::vector<MenuEntry>& entries, int digit) {
  int n = 0;
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].Separator() && ++n == digit) return static_cast<int>(i);
  return -1;
}

int NextSelectable(const std::vector<MenuEntry>& entries, int from, int step) {
  const int count = static_cast<int>(entries.size());
  for (int k = 1; k <= count; ++k) {
    const int i = ((from + step * k) % count + count) % count;
    if (entries[static_cast<size_t>(i)].Selectable()) return i;
  }
  return -1;
}

// Moves the first shown entry so that the selection is in view.
void Reveal(Level& level) {
  if (level.selected < 0 || level.shown <= 0) return;
  if (level.selected < level.top) level.top = level.selected;
  if (level.selected >= level.top + level.shown) level.top = level.selected - level.shown + 1;
}

// The window's size for a menu, the number column's width and how many entries fit.
SIZE Measure(Level& level, const std::vector<MenuEntry>& entries, int maxWidth, int maxHeight) {
  const Look& look = TheControls().look;
  const int row = look.Row();
  HDC dc = CreateCompatibleDC(HDC());
  level.numberWidth = look::TextWidth(dc, u"9", 1, look.Font()) + row / 3;
  int text = 0;
  bool arrows = false;
  for (const MenuEntry& e : entries) {
    text = std::max(text, look::TextWidth(dc, e.text.c_str(), static_cast<int>(e.text.size()), look.Font()));
    arrows = arrows || (e.flags & MF_POPUP);
    level.checks = level.checks || (e.flags & MF_CHECKED);
  }
  DeleteDC(dc);
  int width =
      2 * kBorder + 4 + level.numberWidth + (level.checks ? row * 2 / 3 : 0) + text + (arrows ? row / 2 : 0) + 8;
  width = std::clamp(width, row * 3, maxWidth);
  int height = 2 * kBorder;
  level.shown = 0;
  for (const MenuEntry& e : entries) {
    if (height + EntryHeight(e, row) > maxHeight) break;
    height += EntryHeight(e, row);
    ++level.shown;
  }
  return SIZE{width, height};
}

void Paint(HWND hwnd) {
  PaintScope paint(hwnd);
  Level* level = LevelOf(hwnd);
  const std::vector<MenuEntry>* entries = level ? EntriesOf(*level) : nullptr;
  HDC dc = paint.Dc();
  RECT client;
  GetClientRect(hwnd, &client);
  look::Fill(dc, client, GetSysColor(COLOR_MENU));
  look::Frame(dc, client, GetSysColor(COLOR_WINDOWFRAME));
  if (!entries) return;
  const Look& lk = TheControls().look;
  const int row = lk.Row();
  const int count = static_cast<int>(entries->size());
  // The level the keys work on shows its selection strong; the ones behind it pale.
  const bool inner = !level->session || level->session->levels.empty() || level->session->levels.back() == hwnd;
  int number = 0;
  for (int i = 0; i < std::min(level->top, count); ++i)
    number += (*entries)[static_cast<size_t>(i)].Separator() ? 0 : 1;
  int y = kBorder;
  for (int i = level->top; i < count && i < level->top + level->shown; ++i) {
    const MenuEntry& e = (*entries)[static_cast<size_t>(i)];
    const int h = EntryHeight(e, row);
    RECT r{kBorder, y, client.right - kBorder, y + h};
    y += h;
    if (e.Separator()) {
      look::Fill(dc, RECT{r.left + 4, r.top + h / 2, r.right - 4, r.top + h / 2 + 1}, GetSysColor(COLOR_BTNSHADOW));
      continue;
    }
    ++number;
    const bool selected = i == level->selected;
    if (selected) look::SelectionBar(dc, r, inner);
    const COLORREF ink = e.Greyed() ? GetSysColor(COLOR_GRAYTEXT)
                         : selected ? look::SelectionText(inner)
                                    : GetSysColor(COLOR_MENUTEXT);
    int x = r.left + 4;
    if (number <= 9) {
      const WCHAR digit[2] = {static_cast<WCHAR>(u'0' + number), 0};
      const COLORREF numberInk = selected ? ink : look::Mix(ink, GetSysColor(COLOR_MENU), 100);
      look::Text(dc, digit, 1, RECT{x, r.top, x + level->numberWidth, r.bottom}, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                 numberInk, lk.Font());
    }
    x += level->numberWidth;
    if (level->checks) {
      if (e.flags & MF_CHECKED) look::Tick(dc, RECT{x, r.top + row / 3, x + row / 3 + 1, r.bottom - row / 3}, ink);
      x += row * 2 / 3;
    }
    const int arrow = (e.flags & MF_POPUP) ? row / 2 : 0;
    look::Text(dc, e.text.c_str(), static_cast<int>(e.text.size()), RECT{x, r.top, r.right - 4 - arrow, r.bottom},
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, ink, lk.Font());
    if (arrow) look::Triangle(dc, r.right - 4 - arrow / 2, (r.top + r.bottom) / 2, row / 3, look::Arrow::Right, ink);
  }
  // Marks for entries out of view above and below.
  const COLORREF mark = GetSysColor(COLOR_BTNSHADOW);
  if (level->top > 0) look::Triangle(dc, client.right / 2, kBorder + 3, row / 3, look::Arrow::Up, mark);
  if (level->top + level->shown < count)
    look::Triangle(dc, client.right / 2, client.bottom - kBorder - 4, row / 3, look::Arrow::Down, mark);
}

bool IsLevel(const MenuSession& s, HWND hwnd) {
  return std::find(s.levels.begin(), s.levels.end(), hwnd) != s.levels.end();
}

void End(MenuSession& s, UINT chosen) {
  if (s.done) return;
  s.done = true;
  s.chosen = chosen;
  // The loop may be waiting: wake it.
  if (!s.levels.empty()) PostMessageW(s.levels.front(), WM_NULL, 0, 0);
}

// Opens a level for menu at the screen position: left edge x and top y, or, for a submenu,
// beside the entry of the level before it.
bool OpenLevel(MenuSession& s, HMENU menu, UINT flags, POINT at, const RECT* beside) {
  Menu* m = TheControls().menus.Find(menu);
  if (!m || m->entries.empty() || s.levels.size() >= static_cast<size_t>(kMaxMenuDepth)) return false;
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  HWND ownerWindow = s.levels.empty() ? s.owner : s.levels.back();
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, kMenuWindowClass, u"", WS_POPUP, 0, 0, 0, 0, ownerWindow, HMENU(),
                              HINSTANCE(), nullptr);
  Level* level = LevelOf(hwnd);
  if (!level) return false;
  level->menu = menu;
  level->session = &s;
  const SIZE size = Measure(*level, m->entries, screenW, screenH);
  LONG x = at.x, y = at.y;
  if (beside) {
    // Right of the parent, or left of it; with room for neither, over the parent just above
    // its entry, so that the entry stays in sight.
    x = beside->right - 2;
    y = beside->top;
    if (x + size.cx > screenW) x = beside->left - size.cx + 2;
    if (x < 0) {
      x = beside->left + TheControls().look.Row();
      y = beside->top - size.cy >= 0 ? beside->top - size.cy : beside->bottom;
    }
  } else {
    if (flags & TPM_RIGHTALIGN)
      x -= size.cx;
    else if (flags & TPM_CENTERALIGN)
      x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN)
      y -= size.cy;
    else if (flags & TPM_VCENTERALIGN)
      y -= size.cy / 2;
  }
  x = std::clamp<LONG>(x, 0, std::max<LONG>(0, screenW - size.cx));
  y = std::clamp<LONG>(y, 0, std::max<LONG>(0, screenH - size.cy));
  level->selected = NextSelectable(m->entries, -1, 1);
  Reveal(*level);
  SetWindowPos(hwnd, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE);
  if (!s.levels.empty()) InvalidateRect(s.levels.back(), nullptr, TRUE);
  s.levels.push_back(hwnd);
  ShowWindow(hwnd, SW_SHOW);
  return true;
}

void CloseInnerLevel(MenuSession& s) {
  HWND inner = s.levels.back();
  s.levels.pop_back();
  // The level below takes the keys back before the inner one goes, so that nothing else does.
  SetForegroundWindow(s.levels.back());
  InvalidateRect(s.levels.back(), nullptr, TRUE);
  DestroyWindow(inner);
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// Opens the submenu of the selected entry, or chooses it.
void Activate(MenuSession& s, HWND hwnd, Level& level, const MenuEntry& e) {
  if (!(e.flags & MF_POPUP)) {
    End(s, e.id);
    return;
  }
  RECT parent;
  GetWindowRect(hwnd, &parent);
  int y = parent.top + kBorder;
  const std::vector<MenuEntry>& entries = *EntriesOf(level);
  for (int i = level.top; i < level.selected; ++i)
    y += EntryHeight(entries[static_cast<size_t>(i)], TheControls().look.Row());
  RECT beside{parent.left, y, parent.right, y + EntryHeight(e, TheControls().look.Row())};
  OpenLevel(s, e.submenu, 0, POINT{0, 0}, &beside);
}

void SoftKey(MenuSession& s, BYTE vk, bool down) {
  if (vk == VK_TSOFT2 && !down) {
    s.rightHeld = false;
  } else if (down && (vk == VK_TSOFT1 || !s.rightHeld)) {
    End(s, 0);
  }
}

void Key(MenuSession& s, UINT message, WPARAM vk) {
  if (vk == VK_TSOFT1 || vk == VK_TSOFT2) {
    SoftKey(s, static_cast<BYTE>(vk), message == WM_KEYDOWN);
    return;
  }
  if (message != WM_KEYDOWN || s.levels.empty()) return;
  HWND hwnd = s.levels.back();
  Level* level = LevelOf(hwnd);
  const std::vector<MenuEntry>* entries = level ? EntriesOf(*level) : nullptr;
  if (!entries) {
    End(s, 0);
    return;
  }
  const int selected = level->selected;
  const MenuEntry* current = selected >= 0 && static_cast<size_t>(selected) < entries->size()
                                 ? &(*entries)[static_cast<size_t>(selected)]
                                 : nullptr;
  switch (vk) {
    case VK_DOWN:
    case VK_UP:
      if (selected >= 0 || NextSelectable(*entries, -1, 1) >= 0)
        level->selected =
            NextSelectable(*entries, selected < 0 ? (vk == VK_DOWN ? -1 : 0) : selected, vk == VK_DOWN ? 1 : -1);
      Reveal(*level);
      Redraw(hwnd);
      break;
    case VK_RIGHT:
      if (current && current->Selectable() && (current->flags & MF_POPUP)) Activate(s, hwnd, *level, *current);
      break;
    case VK_RETURN:
      if (current && current->Selectable()) Activate(s, hwnd, *level, *current);
      break;
    case VK_LEFT:
    case VK_ESCAPE:
      if (s.levels.size() > 1)
        CloseInnerLevel(s);
      else if (vk == VK_ESCAPE)
        End(s, 0);
      break;
    default:
      if (vk >= '1' && vk <= '9') {
        const int i = NumberedEntry(*entries, static_cast<int>(vk - '0'));
        if (i < 0 || !(*entries)[static_cast<size_t>(i)].Selectable()) break;
        level->selected = i;
        Reveal(*level);
        Redraw(hwnd);
        Activate(s, hwnd, *level, (*entries)[static_cast<size_t>(i)]);
      }
  }
}

// Removes the session from the phone's list however the run ends.
struct Registered {
  explicit Registered(MenuSession& s) : session(s) { TheControls().menuSessions.push_back(&s); }
  ~Registered() { std::erase(TheControls().menuSessions, &session); }
  MenuSession& session;
};

}  // namespace

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: TheControls().Make<Level>(hwnd); return 0;
    case WM_DESTROY: TheControls().Drop(hwnd); return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ACTIVATE: {
      Level* level = LevelOf(hwnd);
      if (LOWORD(wParam) == WA_INACTIVE && level && level->session) {
        // Another window came to the front: the menu is dismissed.
        const HWND next(static_cast<uint32_t>(lParam));
        if (!IsLevel(*level->session, next)) End(*level->session, 0);
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

UINT RunPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, HWND bar) {
  MenuSession s;
  s.owner = owner;
  s.bar = bar;
  s.rightHeld = static_cast<bool>(bar);
  Registered registered(s);
  if (!OpenLevel(s, menu, flags, POINT{x, y}, nullptr)) return 0;
  MSG msg;
  while (!s.done) {
    const BOOL got = GetMessageW(&msg, HWND(), 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
      break;
    }
    if (IsLevel(s, msg.hwnd) && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      Key(s, msg.message, msg.wParam);
    } else {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!IsWindow(owner) || s.levels.empty() || !IsWindow(s.levels.front())) break;
    if (!IsLevel(s, GetForegroundWindow())) End(s, 0);
  }
  // Still in front: the owner's window takes the keys back (the bar's owner for a bar's menu).
  if (IsLevel(s, GetForegroundWindow())) {
    HWND back = bar ? GetParent(bar) : owner;
    if (IsWindowVisible(back)) SetForegroundWindow(back);
  }
  for (auto it = s.levels.rbegin(); it != s.levels.rend(); ++it) DestroyWindow(*it);
  return s.done ? s.chosen : 0;
}

bool OpenMenuSoftKey(HWND bar, BYTE vk, bool down) {
  for (auto it = TheControls().menuSessions.rbegin(); it != TheControls().menuSessions.rend(); ++it) {
    if ((*it)->bar != bar) continue;
    SoftKey(**it, vk, down);
    return true;
  }
  return false;
}

}  // namespace kel
