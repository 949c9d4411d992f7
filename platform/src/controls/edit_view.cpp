// The edit control's view: the text broken into lines (at line breaks, and between words when a
// multi-line edit has no ES_AUTOHSCROLL), scrolled so that the caret shows, and drawn with the
// selection, the pending multi-tap letter underlined and the caret.
#include <algorithm>

#include "controls/edit.h"

namespace kel {

namespace {

// Turns an edit's text and caret into what shows on the screen. EditLayout rebuilds s.lines from
// the text and then moves scrollX or topLine just far enough to keep the caret in view.
// EditLineOf, EditPositionOnLine and EditPaint read those lines, so a layout must follow each
// change of the text; otherwise the starts and lengths describe the old text. Measuring uses a
// memory DC with the control's font, so layout needs no paint in progress.
constexpr int kPad = 3;

// A memory DC with the control's font, for measuring.
class Measure {
 public:
  explicit Measure(HWND hwnd) : dc_(CreateCompatibleDC(HDC())) { old_ = SelectObject(dc_, look::FontOf(hwnd)); }
  ~Measure() {
    // The font is not owned here, so the DC's first object goes back in before the DC is deleted.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  int Width(const std::u16string& text, size_t from, size_t count) const {
    SIZE size{0, 0};
    if (count) GetTextExtentPoint32W(dc_, text.c_str() + from, static_cast<int>(count), &size);
    return size.cx;
  }
  int Fit(const std::u16string& text, size_t from, size_t count, int width) const {
    int fit = 0;
    GetTextExtentExPointW(dc_, text.c_str() + from, static_cast<int>(count), width, &fit, nullptr, nullptr);
    return fit;
  }
  int LineHeight() const {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc_, &tm);
    // The 2 extra pixels leave one free above the text, which EditPaint draws at top + 1. The
    // result is at least 3, so EditLayout can divide by it.
    return std::max<int>(1, tm.tmHeight) + 2;
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

LONG_PTR Style(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE); }

// The area for text. With WS_BORDER a client of 100 x 20 gives left 4, top 2, right 96, bottom 18.
RECT Inner(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  const int border = (Style(hwnd) & WS_BORDER) ? 1 : 0;
  return RECT{r.left + border + kPad, r.top + border + 1, r.right - border - kPad, r.bottom - border - 1};
}

// Breaks a paragraph [from, to) into lines no wider than width, between words where it can.
void Wrap(const Measure& m, const std::u16string& text, size_t from, size_t to, int width, bool wrap,
          std::vector<EditState::Line>* lines) {
  while (true) {
    const size_t rest = to - from;
    const size_t fit = wrap ? static_cast<size_t>(m.Fit(text, from, rest, std::max(width, 1))) : rest;
    // An empty paragraph also ends here and adds a line of length 0, so each paragraph has a line
    // for the caret.
    if (fit >= rest) {
      lines->push_back({from, rest});
      return;
    }
    // At least one character is taken even if none fits, or the loop would never advance.
    size_t end = from + std::max<size_t>(fit, 1), next = end;
    // The search starts one past the last fitting character, so a space just there can end the
    // line. With "hello big world" and fit 8 the space at 5 is found: the line is {0, 5} and the
    // next starts at 6. The space itself belongs to no line.
    for (size_t i = from + fit; i > from; --i)
      if (text[i] == u' ') {
        end = i;
        next = i + 1;
        break;
      }
    lines->push_back({from, end - from});
    from = next;
  }
}

// The x of pos from the line's start. A position past the line's end, such as on a dropped space,
// counts as the end; pos must not lie before the start.
int LineX(const Measure& m, const EditState& s, size_t line, size_t pos) {
  const EditState::Line& l = s.lines[line];
  return m.Width(s.text, l.start, std::min(pos, l.start + l.length) - l.start);
}

}  // namespace

size_t EditLineOf(const EditState& s, size_t pos) {
  for (size_t i = s.lines.size(); i-- > 0;)
    if (pos >= s.lines[i].start) return i;
  return 0;
}

size_t EditPositionOnLine(HWND hwnd, const EditState& s, size_t fromPos, size_t line) {
  if (line >= s.lines.size()) return fromPos;
  Measure m(hwnd);
  const int x = LineX(m, s, EditLineOf(s, fromPos), fromPos);
  const EditState::Line& l = s.lines[line];
  size_t best = l.start;
  // The line's start is at x 0, so its distance is x itself. Later positions must be strictly
  // nearer, so a tie keeps the left one.
  int bestDistance = x;
  for (size_t k = 1; k <= l.length; ++k) {
    const int d = std::abs(m.Width(s.text, l.start, k) - x);
    if (d < bestDistance) bestDistance = d, best = l.start + k;
  }
  return best;
}

void EditLayout(HWND hwnd, EditState& s) {
  Measure m(hwnd);
  const RECT inner = Inner(hwnd);
  const int width = inner.right - inner.left;
  s.lines.clear();
  if (!(Style(hwnd) & ES_MULTILINE)) {
    s.lines.push_back({0, s.text.size()});
    const int x = m.Width(s.text, 0, s.caret);
    // With width 100 and the caret at 130, scrollX becomes 31 and the caret lands on the last
    // pixel, 99.
    if (x - s.scrollX > width - 1) s.scrollX = x - width + 1;
    // Going left, the view jumps a third of the width further, so that some text before the caret
    // shows.
    if (x < s.scrollX) s.scrollX = std::max(0, x - width / 3);
    // Never scrolled further than the text needs: a long text replaced by a short one (a hint
    // typed over) shows from its first character again.
    s.scrollX = std::min(s.scrollX, std::max(0, m.Width(s.text, 0, s.text.size()) - width + 1));
    return;
  }
  const bool wrap = !(Style(hwnd) & ES_AUTOHSCROLL);
  size_t from = 0;
  for (;;) {
    const size_t nl = s.text.find(u'\n', from);
    size_t end = nl == std::u16string::npos ? s.text.size() : nl;
    if (end > from && s.text[end - 1] == u'\r') --end;
    Wrap(m, s.text, from, end, width, wrap, &s.lines);
    // A text ending in a line break has had its empty last line added by now.
    if (nl == std::u16string::npos) break;
    from = nl + 1;
  }
  const int visible = std::max(1, static_cast<int>((inner.bottom - inner.top) / m.LineHeight()));
  const int line = static_cast<int>(EditLineOf(s, s.caret));
  s.topLine = std::clamp(s.topLine, std::max(0, line - visible + 1), line);
}

void EditPaint(HWND hwnd) {
  PaintScope paint(hwnd);
  HDC dc = paint.Dc();
  RECT client;
  GetClientRect(hwnd, &client);
  const LONG_PTR style = Style(hwnd);
  const bool focused = GetFocus() == hwnd, disabled = (style & WS_DISABLED) != 0;
  look::Fill(dc, client, GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
  if (style & WS_BORDER) {
    look::Frame(dc, client, GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_WINDOWFRAME));
    if (focused) {
      // The second frame uses the pixel that Inner leaves free inside the border.
      RECT ring = client;
      InflateRect(&ring, -1, -1);
      look::Frame(dc, ring, GetSysColor(COLOR_HIGHLIGHT));
    }
  }
  EditState* s = TheControls().Get<EditState>(hwnd);
  if (!s) return;
  const Measure m(hwnd);
  const RECT inner = Inner(hwnd);
  const HFONT font = look::FontOf(hwnd);
  const int lineHeight = m.LineHeight();
  const bool single = !(style & ES_MULTILINE);
  const COLORREF ink = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  const size_t selStart = s->SelStart(), selEnd = s->SelEnd();
  for (size_t i = single ? 0 : static_cast<size_t>(s->topLine); i < s->lines.size(); ++i) {
    const int top = single ? (inner.top + inner.bottom - lineHeight) / 2
                           : inner.top + static_cast<int>(i - static_cast<size_t>(s->topLine)) * lineHeight;
    if (top >= inner.bottom) break;
    const EditState::Line& l = s->lines[i];
    const int x0 = inner.left - (single ? s->scrollX : 0);
    const RECT row{inner.left, top, inner.right, std::min<LONG>(top + lineHeight, inner.bottom)};
    auto xOf = [&](size_t pos) { return x0 + m.Width(s->text, l.start, pos - l.start); };
    look::TextAt(dc, x0, top + 1, s->text.c_str() + l.start, static_cast<int>(l.length), row, ink, font);
    // The selected part again, over a selection bar.
    const size_t a = std::max(selStart, l.start), b = std::min(selEnd, l.start + l.length);
    if (a < b) {
      RECT sel{xOf(a), row.top, xOf(b), row.bottom};
      IntersectRect(&sel, &sel, &row);
      look::SelectionBar(dc, sel, focused);
      look::TextAt(dc, xOf(a), top + 1, s->text.c_str() + a, static_cast<int>(b - a), sel, look::SelectionText(focused),
                   font);
    }
    if (s->tapAt != kNoTap && s->tapAt >= l.start && s->tapAt < l.start + l.length) {
      RECT under{xOf(s->tapAt), row.bottom - 2, xOf(s->tapAt + 1), row.bottom - 1};
      IntersectRect(&under, &under, &row);
      look::Fill(dc, under, ink);
    }
    if (focused && EditLineOf(*s, s->caret) == i) {
      const int x = xOf(std::min(s->caret, l.start + l.length));
      SetCaretPos(x, row.top);
      if (x >= inner.left - 1 && x <= inner.right) look::Fill(dc, RECT{x, row.top + 1, x + 1, row.bottom - 1}, ink);
    }
  }
}

}  // namespace kel
