// "ListBox": a list of texts with one selection, or (LBS_MULTIPLESEL) a caret and any number
// of selected entries that Action turns over. With an up-down control attached it is the phone's
// spinner: one row "< entry >" that Left and Right step through.
#include <algorithm>

#include "controls/controls.h"
#include <commctrl.h>
#include <plat/text.h>

namespace kel {

namespace {

// Keeps a list box's entries in a vector inside its ControlState and answers the LB_ messages on
// it. ListBoxProc makes the state on WM_CREATE, looks it up for later messages and passes the work
// to helpers. Key turns keystrokes into Step, which tells the parent, while the LB_ messages
// change the selection without a notification. s.current is an index into entries or -1, and
// insertions and deletions shift it so that it stays on its entry. s.top is the first row drawn,
// and Reveal brings it back into range. Attaching a spinner window switches both painting and keys
// to the one-row form.
constexpr size_t kMaxEntries = 10000;
// Insert cuts longer texts to this, so a buffer of 260 characters holds any entry with its ending
// zero.
constexpr size_t kMaxEntryText = 259;

struct Entry {
  std::u16string text;
  // Used in a multiple-selection list; with single selection, current alone tells what is
  // selected.
  bool selected = false;
  LPARAM data = 0;
};

struct ListBoxState final : ControlState {
  std::vector<Entry> entries;
  int current = -1;  // the selection, or in a multiple-selection list the caret
  int top = 0;
  HWND spinner;  // the up-down control that makes it a spinner
  DWORD spinStyle = 0;
};

ListBoxState* StateOf(HWND hwnd) { return TheControls().Get<ListBoxState>(hwnd); }
LONG_PTR Style(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE); }
bool Multiple(HWND hwnd) { return (Style(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
// The window is checked on each call, so the control acts as a plain list again once the up-down
// control is destroyed.
bool Spinner(const ListBoxState& s) { return s.spinner && IsWindow(s.spinner); }
int Count(const ListBoxState& s) { return static_cast<int>(s.entries.size()); }
// WPARAM is unsigned, so an index of -1 arrives as a huge number and fails the same test.
bool Valid(const ListBoxState& s, WPARAM index) { return index < s.entries.size(); }

int RowHeight(HWND hwnd) {
  Look& look = TheControls().look;
  return std::max(look.Row(), look.TextHeight(look::FontOf(hwnd)) + 4);
}

int VisibleRows(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  // Whole rows only: a height of 50 with rows of 16 gives 3. The minimum of 1 keeps the bounds in
  // Reveal in order.
  return std::max(1, static_cast<int>((r.bottom - r.top) / RowHeight(hwnd)));
}

void Reveal(HWND hwnd, ListBoxState& s) {
  const int rows = VisibleRows(hwnd);
  // With 5 rows showing, top 0 and current 12, top becomes 8, which puts the entry on the last
  // row. An entry already in view leaves top alone.
  if (s.current >= 0) s.top = std::clamp(s.top, std::max(0, s.current - rows + 1), s.current);
  // After deletions top may lie too far down; this pulls it back so that the last page is full.
  s.top = std::clamp(s.top, 0, std::max(0, Count(s) - rows));
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

void DrawCheck(HDC dc, const RECT& row, bool checked, bool disabled) {
  const int box = std::max(6, (row.bottom - row.top) / 2);
  RECT square{row.left, (row.top + row.bottom - box) / 2, row.left + box, (row.top + row.bottom - box) / 2 + box};
  DrawFrameControl(dc, &square, DFC_BUTTON,
                   DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0) | (disabled ? DFCS_INACTIVE : 0));
}

void PaintSpinner(HWND hwnd, HDC dc, const RECT& client, const ListBoxState& s, bool focused, bool disabled) {
  if (focused) look::SelectionBar(dc, client, true);
  const int h = client.bottom - client.top, arrow = std::max(6, h / 2);
  const bool wraps = (s.spinStyle & UDS_WRAP) != 0;
  const COLORREF ink = disabled ? GetSysColor(COLOR_GRAYTEXT) : look::SelectionText(focused);
  const COLORREF faint = look::Mix(ink, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_WINDOW), 150);
  // An arrow is faint when a step that way would lead nowhere; with UDS_WRAP both arrows keep the
  // full ink.
  look::Triangle(dc, client.left + 3 + arrow / 2, h / 2, arrow, look::Arrow::Left,
                 wraps || s.current > 0 ? ink : faint);
  look::Triangle(dc, client.right - 3 - arrow / 2, h / 2, arrow, look::Arrow::Right,
                 wraps || s.current + 1 < Count(s) ? ink : faint);
  // With nothing selected the spinner shows its arrows alone.
  if (s.current < 0 || s.current >= Count(s)) return;
  const Entry& e = s.entries[static_cast<size_t>(s.current)];
  RECT text{client.left + arrow + 8, client.top, client.right - arrow - 8, client.bottom};
  if (Multiple(hwnd)) {
    DrawCheck(dc, text, e.selected, disabled);
    text.left += h / 2 + 4;
  }
  look::Text(dc, e.text.c_str(), static_cast<int>(e.text.size()), text,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, ink, look::FontOf(hwnd));
}

void Paint(HWND hwnd) {
  PaintScope paint(hwnd);
  HDC dc = paint.Dc();
  RECT client;
  GetClientRect(hwnd, &client);
  const LONG_PTR style = Style(hwnd);
  const bool focused = GetFocus() == hwnd, disabled = (style & WS_DISABLED) != 0;
  look::Fill(dc, client, GetSysColor(COLOR_WINDOW));
  ListBoxState* s = StateOf(hwnd);
  if (!s) return;
  if (style & WS_BORDER) {
    look::Frame(dc, client, GetSysColor(COLOR_WINDOWFRAME));
    InflateRect(&client, -1, -1);
  }
  if (Spinner(*s)) {
    PaintSpinner(hwnd, dc, client, *s, focused, disabled);
    return;
  }
  const int row = RowHeight(hwnd), rows = VisibleRows(hwnd), count = Count(*s);
  const bool scrolls = count > rows;
  // Four pixels go to the scroll bar: one as a gap and three for the track and thumb.
  const int right = client.right - (scrolls ? 4 : 0);
  const bool multiple = Multiple(hwnd);
  for (int i = s->top; i < count && i < s->top + rows; ++i) {
    const Entry& e = s->entries[static_cast<size_t>(i)];
    RECT r{client.left, client.top + (i - s->top) * row, right, client.top + (i - s->top + 1) * row};
    // In a multiple-selection list the bar marks the caret, so it shows only with the focus; the
    // check boxes show what is selected.
    const bool marked = multiple ? i == s->current && focused : i == s->current;
    if (marked) look::SelectionBar(dc, r, focused);
    const COLORREF ink = disabled ? GetSysColor(COLOR_GRAYTEXT)
                         : marked ? look::SelectionText(focused)
                                  : GetSysColor(COLOR_WINDOWTEXT);
    RECT text{r.left + 4, r.top, r.right - 3, r.bottom};
    if (multiple) {
      DrawCheck(dc, text, e.selected, disabled);
      text.left += row / 2 + 4;
    }
    look::Text(dc, e.text.c_str(), static_cast<int>(e.text.size()), text,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, ink, look::FontOf(hwnd));
  }
  if (scrolls) {
    const int height = client.bottom - client.top;
    // With height 100, 5 rows and 20 entries the thumb is 25 high, and at top 15 it starts at 75
    // and so ends at the bottom. The divisor is above 0 because scrolls means count > rows.
    const int thumb = std::max(4, height * rows / count), at = client.top + (height - thumb) * s->top / (count - rows);
    look::Fill(dc, RECT{right + 1, client.top, client.right, client.bottom}, GetSysColor(COLOR_SCROLLBAR));
    look::Fill(dc, RECT{right + 1, at, client.right, at + thumb}, GetSysColor(COLOR_BTNSHADOW));
  }
}

LRESULT Insert(HWND hwnd, ListBoxState& s, INT_PTR index, const WCHAR* text, bool sorted) {
  if (s.entries.size() >= kMaxEntries) return LB_ERRSPACE;
  Entry e;
  if (text) e.text.assign(text, wcsnlen(text, kMaxEntryText));
  // A negative index appends. When sorted is set, the place found below replaces it.
  size_t at = index < 0 ? s.entries.size() : static_cast<size_t>(index);
  if (sorted) {
    // Entries that compare equal are passed over, so a duplicate goes after the ones already
    // there.
    at = 0;
    while (at < s.entries.size() && lstrcmpiW(s.entries[at].text.c_str(), e.text.c_str()) <= 0) ++at;
  }
  // An index equal to the size is still good and appends; anything beyond is refused.
  if (at > s.entries.size()) return LB_ERR;
  s.entries.insert(s.entries.begin() + static_cast<long>(at), std::move(e));
  // With current 3, an insertion at 3 moves the selected entry to 4, so current follows. A current
  // of -1 stays.
  if (s.current >= static_cast<int>(at)) ++s.current;
  Redraw(hwnd);
  return static_cast<LRESULT>(at);
}

// Moves the selection (or the caret) as the user did: the parent hears LBN_SELCHANGE.
void Step(HWND hwnd, ListBoxState& s, int to) {
  // Out-of-range targets are dropped here, so Key can pass one step beyond either end without a
  // check of its own.
  if (to == s.current || to < 0 || to >= Count(s)) return;
  s.current = to;
  Reveal(hwnd, s);
  Redraw(hwnd);
  // The parent is told last, when current and top already have their new values.
  NotifyParent(hwnd, LBN_SELCHANGE);
}

void Key(HWND hwnd, ListBoxState& s, WPARAM vk) {
  const int count = Count(s);
  if (count == 0) return;
  // This comes before the spinner's branch, so Return turns the entry over in both forms.
  if (vk == VK_RETURN && Multiple(hwnd) && s.current >= 0) {
    s.entries[static_cast<size_t>(s.current)].selected = !s.entries[static_cast<size_t>(s.current)].selected;
    Redraw(hwnd);
    NotifyParent(hwnd, LBN_SELCHANGE);
    return;
  }
  if (Spinner(s)) {
    if (vk != VK_LEFT && vk != VK_RIGHT) return;
    int to = s.current + (vk == VK_RIGHT ? 1 : -1);
    // With no selection, Right starts at the first entry and Left at the last.
    if (s.current < 0) to = vk == VK_RIGHT ? 0 : count - 1;
    // Adding count keeps the remainder from being negative: with 4 entries, Left from 0 gives (-1
    // + 4) % 4 = 3, and Right from 3 gives 8 % 4 = 0.
    if (s.spinStyle & UDS_WRAP) to = (to + count) % count;
    Step(hwnd, s, to);
    return;
  }
  switch (vk) {
    // With no selection, current - 1 would be -2 and Step would ignore it, so Up goes to the first
    // entry.
    case VK_UP: Step(hwnd, s, s.current < 0 ? 0 : s.current - 1); break;
    case VK_DOWN: Step(hwnd, s, s.current + 1); break;
    case VK_HOME: Step(hwnd, s, 0); break;
    case VK_END: Step(hwnd, s, count - 1); break;
    default: break;
  }
}

LRESULT DialogCode(HWND hwnd, const ListBoxState& s, WPARAM vk) {
  // In a dialog Return would otherwise press the default button and never reach Key.
  if (vk == VK_RETURN && Multiple(hwnd)) return DLGC_WANTALLKEYS;
  if (Spinner(s)) return 0;
  // Up and Down stay in the list until its ends.
  const bool moves = (vk == VK_UP && s.current > 0) || (vk == VK_DOWN && s.current + 1 < Count(s));
  return moves ? DLGC_WANTARROWS : 0;
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    TheControls().Make<ListBoxState>(hwnd);
    return 0;
  }
  ListBoxState* state = StateOf(hwnd);
  // Messages that come before WM_CREATE or after the state is dropped have no state to work on.
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  ListBoxState& s = *state;
  const bool multiple = Multiple(hwnd);
  const auto* text = reinterpret_cast<const WCHAR*>(lParam);
  switch (message) {
    case WM_DESTROY: TheControls().Drop(hwnd); return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    // Paint fills the whole client area itself, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Reveal(hwnd, s); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Redraw(hwnd);
      NotifyParent(hwnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_GETDLGCODE: return DialogCode(hwnd, s, wParam);
    case WM_KEYDOWN: Key(hwnd, s, wParam); return 0;
    case LB_ADDSTRING: return Insert(hwnd, s, -1, text, (Style(hwnd) & LBS_SORT) != 0);
    // LB_INSERTSTRING keeps the caller's index even in an LBS_SORT list.
    case LB_INSERTSTRING: return Insert(hwnd, s, static_cast<INT_PTR>(wParam), text, false);
    case LB_DELETESTRING:
      if (!Valid(s, wParam)) return LB_ERR;
      s.entries.erase(s.entries.begin() + static_cast<long>(wParam));
      // Deleting the current entry leaves no selection. Deleting an earlier one moves the index
      // down: current 5 becomes 4 when entry 2 goes.
      if (s.current == static_cast<int>(wParam))
        s.current = -1;
      else if (s.current > static_cast<int>(wParam))
        --s.current;
      Reveal(hwnd, s);
      Redraw(hwnd);
      return Count(s);
    case LB_RESETCONTENT:
      s.entries.clear();
      s.current = -1;
      s.top = 0;
      Redraw(hwnd);
      return 0;
    case LB_GETCOUNT: return Count(s);
    case LB_SETCURSEL: {
      if (multiple) return LB_ERR;
      const bool valid = Valid(s, wParam);
      // Any index that is not valid, -1 included, clears the selection. LB_ERR is then the answer
      // even when clearing was what the caller wanted.
      s.current = valid ? static_cast<int>(wParam) : -1;
      Reveal(hwnd, s);
      Redraw(hwnd);
      return valid ? s.current : LB_ERR;
    }
    case LB_GETCURSEL: return s.current;
    case LB_SETCARETINDEX:
      if (!Valid(s, wParam)) return LB_ERR;
      s.current = static_cast<int>(wParam);
      Reveal(hwnd, s);
      Redraw(hwnd);
      return 0;
    case LB_GETCARETINDEX: return s.current;
    case LB_SETSEL: {
      if (!multiple) return LB_ERR;
      // Here the index is in lParam and the new state in wParam; index -1 means the whole list.
      const INT_PTR index = lParam;
      if (index == -1) {
        for (Entry& e : s.entries) e.selected = wParam != 0;
      } else if (index >= 0 && index < Count(s)) {
        s.entries[static_cast<size_t>(index)].selected = wParam != 0;
      } else {
        return LB_ERR;
      }
      Redraw(hwnd);
      return 0;
    }
    case LB_GETSEL:
      if (!Valid(s, wParam)) return LB_ERR;
      return multiple ? s.entries[wParam].selected : static_cast<int>(wParam) == s.current;
    case LB_GETSELCOUNT:
      if (!multiple) return LB_ERR;
      return std::count_if(s.entries.begin(), s.entries.end(), [](const Entry& e) { return e.selected; });
    case LB_GETTEXT: {
      if (!Valid(s, wParam)) return LB_ERR;
      const std::u16string& t = s.entries[wParam].text;
      // The message carries no buffer size, so the caller must have room for LB_GETTEXTLEN + 1
      // characters. With a null buffer only the length is returned.
      if (auto* out = reinterpret_cast<WCHAR*>(lParam)) {
        std::copy(t.begin(), t.end(), out);
        out[t.size()] = 0;
      }
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN: return Valid(s, wParam) ? static_cast<LRESULT>(s.entries[wParam].text.size()) : LB_ERR;
    case LB_GETITEMDATA: return Valid(s, wParam) ? s.entries[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!Valid(s, wParam)) return LB_ERR;
      s.entries[wParam].data = lParam;
      return 0;
    case kLbSetSpinner:
      s.spinner = HWND(static_cast<uint32_t>(wParam));
      // The style is a copy taken now; a later change to the up-down control's style needs this
      // message again.
      s.spinStyle = static_cast<DWORD>(lParam);
      Redraw(hwnd);
      return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace kel
