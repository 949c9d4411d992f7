// "SysListView32" in report view: columns (a zero-width one hidden), rows of texts kept sorted by
// their first column when asked, single selection, and LVN_ITEMCHANGED for every state change.
#include <algorithm>

#include "controls/controls.h"
#include <commctrl.h>
#include <plat/text.h>

namespace kel {

namespace {

constexpr size_t kMaxRows = 10000;
constexpr size_t kMaxColumns = 16;
constexpr size_t kMaxText = 259;
// The state bits this list keeps; SetState ignores others in the caller's mask.
constexpr UINT kStates = LVIS_FOCUSED | LVIS_SELECTED;

struct Column {
  std::u16string title;
  int width = 0;
  int format = LVCFMT_LEFT;
};

struct Row {
  std::vector<std::u16string> texts;  // one per column
  UINT state = 0;
  LPARAM data = 0;
};

struct ListViewState final : ControlState {
  std::vector<Column> columns;
  std::vector<Row> rows;
  DWORD exStyle = 0;
  int top = 0;
  int mark = -1;  // the selection mark
};

ListViewState* StateOf(HWND hwnd) { return TheControls().Get<ListViewState>(hwnd); }
LONG_PTR Style(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE); }
int Count(const ListViewState& s) { return static_cast<int>(s.rows.size()); }
bool Valid(const ListViewState& s, WPARAM i) { return i < s.rows.size(); }
// Null gives an empty text, and a longer text is cut to kMaxText characters.
std::u16string Bounded(const WCHAR* text) { return text ? std::u16string(text, wcsnlen(text, kMaxText)) : u""; }

int RowHeight(HWND hwnd) {
  Look& look = TheControls().look;
  return std::max(look.Row(), look.TextHeight(look::FontOf(hwnd)) + 4);
}

// A height of 0 also tells Paint to draw no header, and the rows then start at the top.
int HeaderHeight(HWND hwnd) { return (Style(hwnd) & LVS_NOCOLUMNHEADER) ? 0 : RowHeight(hwnd); }

int VisibleRows(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  // With a client 100 high and header and rows of 18 each, 82 / 18 gives 4 whole rows.
  return std::max(1, static_cast<int>((r.bottom - HeaderHeight(hwnd)) / RowHeight(hwnd)));
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

void Reveal(HWND hwnd, ListViewState& s, int item) {
  const int rows = VisibleRows(hwnd);
  // With 4 rows showing, top 0 and item 10, top becomes 7. An item of -1 skips this step, so only
  // the range of top is put right.
  if (item >= 0) s.top = std::clamp(s.top, std::max(0, item - rows + 1), item);
  s.top = std::clamp(s.top, 0, std::max(0, Count(s) - rows));
}

void Notify(HWND hwnd, const ListViewState& s, int item, UINT oldState, UINT newState) {
  NMLISTVIEW nm{};
  nm.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetWindowLongW(hwnd, GWL_ID)), LVN_ITEMCHANGED};
  nm.iItem = item;
  nm.uOldState = oldState;
  nm.uNewState = newState;
  nm.uChanged = LVIF_STATE;
  nm.lParam = Valid(s, static_cast<WPARAM>(item)) ? s.rows[static_cast<size_t>(item)].data : 0;
  // SendMessageW returns after the parent has handled the message, so nm can live on the stack.
  SendMessageW(GetParent(hwnd), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Sets the masked state bits of one row; one selection (and one focus) at a time. The state is
// changed before the parent hears of it; the parent may change the list meanwhile.
void SetState(HWND hwnd, int item, UINT state, UINT mask) {
  ListViewState* s = StateOf(hwnd);
  if (!s || !Valid(*s, static_cast<WPARAM>(item))) return;
  mask &= kStates;
  // Bits in the mask but not in state are cleared. With both bits in the mask and only
  // LVIS_FOCUSED in state, the row gains the focus and loses its selection.
  const UINT taking = state & mask;
  const bool single = (Style(hwnd) & LVS_SINGLESEL) != 0;
  // Others give up what this row takes first.
  for (int i = 0; i < Count(*s); ++i) {
    // The focus is taken from other rows in every list, the selection only with LVS_SINGLESEL.
    // When the row takes nothing, drop is 0 and no other row changes.
    const UINT drop = (taking & LVIS_FOCUSED) | (single ? (taking & LVIS_SELECTED) : 0);
    if (i == item || !(s->rows[static_cast<size_t>(i)].state & drop)) continue;
    const UINT old = s->rows[static_cast<size_t>(i)].state;
    s->rows[static_cast<size_t>(i)].state &= ~drop;
    Notify(hwnd, *s, i, old, s->rows[static_cast<size_t>(i)].state);
    // The parent may have deleted rows or destroyed the list during the notification, so the state
    // is fetched again and the row's index checked before going on.
    if (!(s = StateOf(hwnd)) || !Valid(*s, static_cast<WPARAM>(item))) return;
  }
  Row& row = s->rows[static_cast<size_t>(item)];
  const UINT old = row.state;
  row.state = (old & ~mask) | taking;
  if (taking & LVIS_SELECTED) s->mark = item;
  // The redraw comes before the last notification, after which the list may no longer exist.
  // Nothing here touches the row after that call.
  Redraw(hwnd);
  if (row.state != old) Notify(hwnd, *s, item, old, row.state);
}

// The row that keys start from: the focused one, else the first selected one, else -1.
int Focused(const ListViewState& s) {
  for (int i = 0; i < Count(s); ++i)
    if (s.rows[static_cast<size_t>(i)].state & LVIS_FOCUSED) return i;
  for (int i = 0; i < Count(s); ++i)
    if (s.rows[static_cast<size_t>(i)].state & LVIS_SELECTED) return i;
  return -1;
}

void Key(HWND hwnd, ListViewState& s, WPARAM vk) {
  const int count = Count(s), at = Focused(s);
  if (count == 0) return;
  int to = at;
  switch (vk) {
    case VK_UP: to = at < 0 ? 0 : std::max(0, at - 1); break;
    case VK_DOWN: to = at < 0 ? 0 : std::min(count - 1, at + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return;
  }
  // At an end the keys do nothing if the row is already selected, but a row with only the focus
  // still gets selected.
  if (to == at && (s.rows[static_cast<size_t>(to)].state & LVIS_SELECTED)) return;
  // Scrolling comes first because SetState tells the parent, which may change the list that s
  // refers to.
  Reveal(hwnd, s, to);
  SetState(hwnd, to, kStates, kStates);
}

LRESULT InsertColumn(HWND hwnd, ListViewState& s, WPARAM index, const LVCOLUMNW* c) {
  if (!c || s.columns.size() >= kMaxColumns) return -1;
  // An index past the last column appends.
  const size_t at = std::min<size_t>(index, s.columns.size());
  Column column;
  if (c->mask & LVCF_TEXT) column.title = Bounded(c->pszText);
  // Widths are never negative, so the running x in Paint never goes backwards. A width of 0 hides
  // the column.
  column.width = (c->mask & LVCF_WIDTH) ? std::max(0, c->cx) : 60;
  // Only the alignment bits are kept, as Paint compares the format with whole LVCFMT_ values.
  if (c->mask & LVCF_FMT) column.format = c->fmt & 3;
  s.columns.insert(s.columns.begin() + static_cast<long>(at), std::move(column));
  // Each row gets an empty text at the same place, so texts[c] still belongs to columns[c].
  for (Row& r : s.rows) r.texts.insert(r.texts.begin() + static_cast<long>(at), u"");
  Redraw(hwnd);
  return static_cast<LRESULT>(at);
}

LRESULT InsertItem(HWND hwnd, ListViewState& s, const LVITEMW* item) {
  // A new row is made through its first column; the other texts are set afterwards with SetText.
  if (!item || item->iSubItem != 0 || s.rows.size() >= kMaxRows) return -1;
  Row row;
  // There is one text even without columns, because sorting and the text below use texts[0].
  row.texts.assign(std::max<size_t>(s.columns.size(), 1), u"");
  if (item->mask & LVIF_TEXT) row.texts[0] = Bounded(item->pszText);
  if (item->mask & LVIF_PARAM) row.data = item->lParam;
  // A negative index means the front and one past the end appends. A sorted list ignores it.
  size_t at = std::min<size_t>(static_cast<size_t>(std::max(0, item->iItem)), s.rows.size());
  const LONG_PTR style = Style(hwnd);
  if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    const bool down = (style & LVS_SORTDESCENDING) != 0;
    at = 0;
    while (at < s.rows.size()) {
      const int order = lstrcmpiW(s.rows[at].texts[0].c_str(), row.texts[0].c_str());
      // Stops at the first row that must come after the new one; equal texts are passed, so
      // duplicates keep their order of insertion. Adding "b" to "a", "c" in ascending order stops
      // at index 1.
      if (down ? order < 0 : order > 0) break;
      ++at;
    }
  }
  s.rows.insert(s.rows.begin() + static_cast<long>(at), std::move(row));
  // The mark stays on its row: with mark 2, an insertion at 1 makes it 3.
  if (s.mark >= static_cast<int>(at)) ++s.mark;
  Redraw(hwnd);
  // The row goes in with no state and takes it through SetState, so other rows give up theirs and
  // the parent is told.
  if ((item->mask & LVIF_STATE) && (item->state & item->stateMask & kStates))
    SetState(hwnd, static_cast<int>(at), item->state, item->stateMask);
  return static_cast<LRESULT>(at);
}

bool SetText(HWND hwnd, ListViewState& s, WPARAM index, const LVITEMW* item) {
  if (!item || !Valid(s, index) || item->iSubItem < 0) return false;
  std::vector<std::u16string>& texts = s.rows[index].texts;
  // Columns set the limit, and rows never have fewer texts than that, so the index below is in
  // range.
  if (static_cast<size_t>(item->iSubItem) >= std::max<size_t>(s.columns.size(), 1)) return false;
  texts[static_cast<size_t>(item->iSubItem)] = Bounded(item->pszText);
  Redraw(hwnd);
  return true;
}

LRESULT GetText(const ListViewState& s, WPARAM index, LVITEMW* item) {
  if (!item || !Valid(s, index) || item->iSubItem < 0 || !item->pszText || item->cchTextMax <= 0) return 0;
  const std::vector<std::u16string>& texts = s.rows[index].texts;
  const WCHAR* text =
      static_cast<size_t>(item->iSubItem) < texts.size() ? texts[static_cast<size_t>(item->iSubItem)].c_str() : u"";
  // The copy is cut to cchTextMax - 1 characters and ended with a zero: "Monday" with cchTextMax 5
  // gives "Mond", and the result is 4.
  lstrcpynW(item->pszText, text, item->cchTextMax);
  return static_cast<LRESULT>(wcslen(item->pszText));
}

bool ItemRect(HWND hwnd, const ListViewState& s, WPARAM index, RECT* r) {
  if (!r || !Valid(s, index)) return false;
  // The caller passes the wanted part in r->left, so it must be read before the rectangle is
  // overwritten.
  const int code = r->left, row = RowHeight(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  // With header and rows of 18 and s.top 2, row 5 starts at 18 + 3 * 18 = 72. Rows above s.top lie
  // higher than the first visible row and can have a negative top.
  const int top = HeaderHeight(hwnd) + (static_cast<int>(index) - s.top) * row;
  *r = RECT{0, top, client.right, top + row};
  const int first = s.columns.empty() ? client.right : s.columns[0].width;
  // No icons are drawn, so the icon part has no width.
  if (code == LVIR_ICON) r->right = 0;
  if (code == LVIR_LABEL) r->right = first;
  return true;
}

void Paint(HWND hwnd) {
  PaintScope paint(hwnd);
  HDC dc = paint.Dc();
  RECT client;
  GetClientRect(hwnd, &client);
  look::Fill(dc, client, GetSysColor(COLOR_WINDOW));
  ListViewState* s = StateOf(hwnd);
  if (!s) return;
  const LONG_PTR style = Style(hwnd);
  const HFONT font = look::FontOf(hwnd);
  const int row = RowHeight(hwnd), header = HeaderHeight(hwnd), rows = VisibleRows(hwnd), count = Count(*s);
  const bool focused = GetFocus() == hwnd, fullRow = (s->exStyle & LVS_EX_FULLROWSELECT) != 0;
  const bool scrolls = count > rows;
  const int right = client.right - (scrolls ? 4 : 0);
  // Draws one line of cells for both the header and the rows; text and ink give the content and
  // color by column. Hidden columns are skipped, and each cell ends at the scroll bar at the
  // latest.
  auto cells = [&](int top, const auto& text, auto ink) {
    int x = 0;
    for (size_t c = 0; c < s->columns.size(); ++c) {
      const Column& col = s->columns[c];
      if (col.width > 0) {
        const UINT align = col.format == LVCFMT_RIGHT ? DT_RIGHT : col.format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        const std::u16string& t = text(c);
        look::Text(dc, t.c_str(), static_cast<int>(t.size()),
                   RECT{x + 3, top, std::min(x + col.width, right) - 3, top + row},
                   align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, ink(c), font);
      }
      x += col.width;
    }
  };
  if (header) {
    const RECT band{0, 0, client.right, header};
    look::VerticalGradient(dc, band, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNFACE));
    look::Fill(dc, RECT{0, header - 1, client.right, header}, GetSysColor(COLOR_BTNSHADOW));
    int x = 0;
    // The last column gets no divider. The condition also does the adding, so x must be updated
    // before the width test: widths 60, 0, 40 give one divider, at 59.
    for (size_t c = 0; c + 1 < s->columns.size(); ++c)
      if ((x += s->columns[c].width) > 0 && s->columns[c].width > 0)
        look::Fill(dc, RECT{x - 1, 3, x, header - 3}, GetSysColor(COLOR_BTNSHADOW));
    cells(
        0, [&](size_t c) -> const std::u16string& { return s->columns[c].title; },
        [&](size_t) { return GetSysColor(COLOR_BTNTEXT); });
  }
  for (int i = s->top; i < count && i < s->top + rows; ++i) {
    const Row& r = s->rows[static_cast<size_t>(i)];
    const int top = header + (i - s->top) * row;
    // Without the focus, a selection shows only with LVS_SHOWSELALWAYS.
    const bool marked = (r.state & LVIS_SELECTED) && (focused || (style & LVS_SHOWSELALWAYS));
    if (marked) {
      // Without full-row selection the bar covers the first column only, and the ink below follows
      // the same rule, so lit text stays on the bar.
      const int width = fullRow || s->columns.empty() ? right : std::min(right, s->columns[0].width);
      look::SelectionBar(dc, RECT{0, top, width, top + row}, focused);
    }
    const COLORREF plain = GetSysColor(COLOR_WINDOWTEXT), lit = look::SelectionText(focused);
    cells(
        top, [&](size_t c) -> const std::u16string& { return r.texts[c]; },
        [&](size_t c) { return marked && (fullRow || c == 0) ? lit : plain; });
  }
  if (scrolls) {
    const int height = client.bottom - header;
    // The track starts below the header. With height 90, 5 rows and 15 items the thumb is 30 high,
    // and at top 10 it sits 60 down and so ends at the bottom.
    const int thumb = std::max(4, height * rows / count), at = header + (height - thumb) * s->top / (count - rows);
    look::Fill(dc, RECT{right + 1, header, client.right, client.bottom}, GetSysColor(COLOR_SCROLLBAR));
    look::Fill(dc, RECT{right + 1, at, client.right, at + thumb}, GetSysColor(COLOR_BTNSHADOW));
  }
}

LRESULT NextItem(const ListViewState& s, WPARAM start, LPARAM flags) {
  // The search begins after start, so -1 begins at row 0, and passing each result back in walks
  // through all matches.
  const int from = static_cast<int>(static_cast<INT_PTR>(start)) + 1;
  for (int i = std::max(0, from); i < Count(s); ++i) {
    const UINT state = s.rows[static_cast<size_t>(i)].state;
    // Given both flags, a row must have both states; given neither, the next row is the answer.
    if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
    return i;
  }
  return -1;
}

}  // namespace

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    TheControls().Make<ListViewState>(hwnd);
    return 0;
  }
  ListViewState* state = StateOf(hwnd);
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  ListViewState& s = *state;
  auto* item = reinterpret_cast<LVITEMW*>(lParam);
  switch (message) {
    case WM_DESTROY: TheControls().Drop(hwnd); return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Reveal(hwnd, s, -1); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: Redraw(hwnd); return 0;
    // The arrows are claimed even at the ends of the list, so a dialog does not move the focus
    // with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: Key(hwnd, s, wParam); return 0;
    case LVM_INSERTCOLUMNW: return InsertColumn(hwnd, s, wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNWIDTH:
      if (wParam >= s.columns.size()) return FALSE;
      // The width is the low word read as signed, and a negative one becomes 0.
      s.columns[wParam].width = std::max(0, static_cast<int>(static_cast<short>(LOWORD(lParam))));
      Redraw(hwnd);
      return TRUE;
    case LVM_GETCOLUMNWIDTH: return wParam < s.columns.size() ? s.columns[wParam].width : 0;
    case LVM_INSERTITEMW: return InsertItem(hwnd, s, item);
    case LVM_SETITEMTEXTW: return SetText(hwnd, s, wParam, item);
    case LVM_GETITEMTEXTW: return GetText(s, wParam, item);
    case LVM_GETITEMW:
      if (!item || !Valid(s, static_cast<WPARAM>(item->iItem))) return FALSE;
      // GetText takes the column from iSubItem and fills the caller's own buffer in pszText.
      if (item->mask & LVIF_TEXT) GetText(s, static_cast<WPARAM>(item->iItem), item);
      if (item->mask & LVIF_STATE) item->state = s.rows[static_cast<size_t>(item->iItem)].state & item->stateMask;
      if (item->mask & LVIF_PARAM) item->lParam = s.rows[static_cast<size_t>(item->iItem)].data;
      return TRUE;
    case LVM_SETITEMW: {
      if (!item || !Valid(s, static_cast<WPARAM>(item->iItem))) return FALSE;
      const int i = item->iItem;
      // The text goes first because it can fail, which then leaves data and state unchanged. The
      // state goes last because it notifies the parent.
      if ((item->mask & LVIF_TEXT) && !SetText(hwnd, s, static_cast<WPARAM>(i), item)) return FALSE;
      if (item->mask & LVIF_PARAM) s.rows[static_cast<size_t>(i)].data = item->lParam;
      if (item->mask & LVIF_STATE) SetState(hwnd, i, item->state, item->stateMask);
      return TRUE;
    }
    case LVM_DELETEITEM:
      if (!Valid(s, wParam)) return FALSE;
      s.rows.erase(s.rows.begin() + static_cast<long>(wParam));
      // The mark goes with its row, or moves down by one when an earlier row is deleted.
      if (s.mark == static_cast<int>(wParam))
        s.mark = -1;
      else if (s.mark > static_cast<int>(wParam))
        --s.mark;
      Reveal(hwnd, s, -1);
      Redraw(hwnd);
      return TRUE;
    case LVM_DELETEALLITEMS:
      s.rows.clear();
      s.top = 0;
      s.mark = -1;
      Redraw(hwnd);
      return TRUE;
    case LVM_GETITEMCOUNT: return Count(s);
    case LVM_GETNEXTITEM: return NextItem(s, wParam, lParam);
    case LVM_SETITEMSTATE:
      if (!item) return FALSE;
      if (static_cast<INT_PTR>(wParam) == -1) {
        // Each row takes the state in turn, so selecting all with LVS_SINGLESEL leaves only the
        // last row selected.
        for (int i = 0; i < Count(s); ++i) SetState(hwnd, i, item->state, item->stateMask);
        return TRUE;
      }
      if (!Valid(s, wParam)) return FALSE;
      SetState(hwnd, static_cast<int>(wParam), item->state, item->stateMask);
      return TRUE;
    case LVM_GETITEMSTATE: return Valid(s, wParam) ? static_cast<LRESULT>(s.rows[wParam].state & lParam) : 0;
    case LVM_ENSUREVISIBLE:
      if (!Valid(s, wParam)) return FALSE;
      Reveal(hwnd, s, static_cast<int>(wParam));
      Redraw(hwnd);
      return TRUE;
    case LVM_GETITEMRECT: return ItemRect(hwnd, s, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // A mask of 0 replaces all the bits. Otherwise only masked bits change: old 0x21 with mask
      // 0x20 and value 0 gives 0x01.
      const DWORD old = s.exStyle, mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      s.exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      Redraw(hwnd);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return s.exStyle;
    case LVM_GETSELECTIONMARK: return s.mark;
    case LVM_SETSELECTIONMARK: {
      const int old = s.mark;
      s.mark = lParam >= 0 && lParam < Count(s) ? static_cast<int>(lParam) : -1;
      return old;
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace kel
