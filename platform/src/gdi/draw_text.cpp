// DrawTextW: lines, '&' prefixes, word wrapping, ellipses, alignment and measuring.
#include <algorithm>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/text.h"
#include <plat/kernel.h>
#include <plat/text.h>

using namespace kel;

namespace {

// Lays text out into lines, then either measures or draws them. DrawTextW hands the text to
// Layout, which splits it into paragraphs, takes out the prefixes, wraps where asked and shortens
// lines that are too wide. Each Line carries its text, its width and the index of its underlined
// character, and a step that cuts text has to shift or drop that index too. Measuring and drawing
// share the same layout, so a rectangle from DT_CALCRECT matches what a later call with that width
// draws only if the lines break alike.
struct Line {
  std::u16string text;
  long underlineAt = -1;
  int64_t width = 0;
};

// Widths per code unit: a character's advance on its first unit, 0 on the second of a pair.
std::vector<int> Advances(FontFace& face, std::u16string_view text) {
  std::vector<int> adv(text.size(), 0);
  ForEachChar(text, [&](char32_t c, size_t i, size_t) { adv[i] = face.Advance(c); });
  return adv;
}

int64_t Sum(const std::vector<int>& adv, size_t from, size_t to) {
  int64_t w = 0;
  for (size_t i = from; i < to; ++i) w += adv[i];
  return w;
}

// Takes the '&' prefixes out: "&&" is "&", "&x" underlines x (the first such only).
Line WithoutPrefixes(std::u16string_view text, bool noPrefix) {
  Line line;
  if (noPrefix) {
    line.text = text;
    return line;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      line.text += text[i];
      continue;
    }
    if (i + 1 >= text.size()) break;  // a '&' at the end shows nothing
    if (text[i + 1] == u'&') {
      line.text += u'&';
      ++i;
    } else if (line.underlineAt < 0) {
      // The '&' is dropped and the next turn appends the character after it at this very index:
      // "&File" becomes "File" with index 0. Later single '&' characters vanish without an
      // underline.
      line.underlineAt = static_cast<long>(line.text.size());
    }
  }
  return line;
}

// Breaks a paragraph between words so that each line fits maxWidth; a word wider than that
// stays whole on its own line, or with breakWords (DT_EDITCONTROL) is broken where the line is
// full. The spaces at a break belong to no line.
void Wrap(FontFace& face, const Line& para, int64_t maxWidth, bool breakWords, std::vector<Line>* out) {
  const std::u16string& t = para.text;
  const std::vector<int> adv = Advances(face, t);
  const size_t n = t.size();
  size_t start = 0;
  do {
    size_t end = start, next = n;
    for (size_t j = start; j < n;) {
      size_t k = j;
      while (k < n && t[k] == u' ') ++k;
      size_t e = k;
      while (e < n && t[e] != u' ') ++e;
      if (e == k) break;  // only spaces are left
      if (end > start && Sum(adv, start, e) > maxWidth) {
        next = k;
        break;
      }
      end = j = e;
    }
    if (breakWords && Sum(adv, start, end) > maxWidth) {
      // Only a line's first word can be too wide: it keeps what fits, at least one character
      // (with the second half of a surrogate pair, which has no advance of its own).
      size_t cut = start + 1;
      int64_t width = adv[start];
      while (cut < end && (adv[cut] == 0 || width + adv[cut] <= maxWidth)) width += adv[cut++];
      if (cut < end) end = next = cut;
    }
    Line line;
    line.text = t.substr(start, end - start);
    line.width = Sum(adv, start, end);
    if (para.underlineAt >= static_cast<long>(start) && para.underlineAt < static_cast<long>(end))
      line.underlineAt = para.underlineAt - static_cast<long>(start);
    out->push_back(std::move(line));
    start = next;
  } while (start < n);
}

// Cuts a line that is too wide and ends it with "...".
void Ellipsis(FontFace& face, Line* line, int64_t maxWidth) {
  if (line->width <= maxWidth) return;
  const std::u16string dots = u"...";
  const int64_t dotsWidth = TextWidth(face, dots);
  const std::vector<int> adv = Advances(face, line->text);
  size_t keep = 0;
  int64_t w = 0;
  while (keep < line->text.size()) {
    const char16_t c = line->text[keep];
    const size_t n = c >= 0xD800 && c < 0xDC00 && keep + 1 < line->text.size() ? 2 : 1;  // a pair stays whole
    // Room for the dots is reserved at each step: with 10 per character and maxWidth 60,
    // "abcdefgh" keeps "abc" and becomes "abc...". If even the dots do not fit, they are kept
    // alone and the line stays too wide.
    if (w + adv[keep] + dotsWidth > maxWidth) break;
    w += adv[keep];
    keep += n;
  }
  line->text = line->text.substr(0, keep) + dots;
  line->width = w + dotsWidth;
  if (line->underlineAt >= static_cast<long>(keep)) line->underlineAt = -1;
}

std::vector<Line> Layout(FontFace& face, std::u16string_view text, UINT format, int64_t maxWidth) {
  std::vector<std::u16string_view> paragraphs;
  if (format & DT_SINGLELINE) {
    paragraphs.push_back(text);  // line breaks are characters without width here
  } else {
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != u'\r' && text[i] != u'\n') continue;
      paragraphs.push_back(text.substr(from, i - from));
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      from = i + 1;
    }
    if (from < text.size()) paragraphs.push_back(text.substr(from));
  }
  std::vector<Line> lines;
  for (std::u16string_view p : paragraphs) {
    Line para = WithoutPrefixes(p, format & DT_NOPREFIX);
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      Wrap(face, para, maxWidth, (format & DT_EDITCONTROL) != 0, &lines);
    } else {
      para.width = TextWidth(face, para.text);
      lines.push_back(std::move(para));
    }
  }
  if (format & DT_END_ELLIPSIS)
    for (Line& l : lines) Ellipsis(face, &l, maxWidth);
  return lines;
}

}  // namespace

int DrawTextW(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format) {
  Gdi* gdi = GdiPtr();
  DeviceContext* dc = gdi ? FindDC(*gdi, handle) : nullptr;
  if (!dc) return 0;
  // Null text is accepted only with a count of 0, so wcslen below never receives null.
  if (!rect || (!text && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t length = count < 0 ? wcslen(text) : static_cast<size_t>(count);
  FontFace& face = FaceOf(*gdi, *dc);
  const int lineHeight = face.Metrics().height;
  const int64_t rectWidth = static_cast<int64_t>(rect->right) - rect->left;
  const int64_t rectHeight = static_cast<int64_t>(rect->bottom) - rect->top;
  const std::vector<Line> lines = Layout(face, std::u16string_view(text ? text : u"", length), format, rectWidth);
  const int64_t height = static_cast<int64_t>(lines.size()) * lineHeight;
  const int result = static_cast<int>(std::min<int64_t>(height, INT32_MAX));

  // Left and top stay fixed while right and bottom move to fit the widest line and the total
  // height. Returning here leaves the pixels untouched.
  if (format & DT_CALCRECT) {
    int64_t widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    rect->right = static_cast<LONG>(std::clamp<int64_t>(rect->left + widest, INT32_MIN, INT32_MAX));
    rect->bottom = static_cast<LONG>(std::clamp<int64_t>(rect->top + height, INT32_MIN, INT32_MAX));
    return result;
  }

  DrawAccess a(*dc, true);
  raster::Canvas canvas = a.canvas;
  if (!(format & DT_NOCLIP)) canvas.clip = raster::Clipped(canvas.clip, a.Box(rect->left, rect->top, rect->right, rect->bottom));
  int64_t y = rect->top;
  if (format & DT_SINGLELINE) {
    // A 16-high line in a 40-high rectangle moves down by 12. A line taller than the rectangle
    // gives a negative offset and starts above its top.
    if (format & DT_VCENTER) y += (rectHeight - lineHeight) / 2;
    else if (format & DT_BOTTOM) y += rectHeight - lineHeight;
  }
  TextPaint paint;
  paint.colour = PixelOf(dc->textColour);
  paint.opaque = dc->bkMode == OPAQUE;
  paint.background = PixelOf(dc->bkColour);
  paint.underline = dc->font->logfont.lfUnderline;
  paint.strikeout = dc->font->logfont.lfStrikeOut;
  for (const Line& l : lines) {
    int64_t x = rect->left;
    if (format & DT_CENTER) x += (rectWidth - l.width) / 2;
    else if (format & DT_RIGHT) x += rectWidth - l.width;
    paint.underlineAt = l.underlineAt;
    const int64_t top = a.Y(y);
    // Lines wholly above or below the clip are skipped, but y still advances so that the later
    // ones land in place.
    if (top + lineHeight > canvas.clip.top && top < canvas.clip.bottom) DrawTextLine(canvas, face, a.X(x), top, l.text, paint);
    y += lineHeight;
  }
  return result;
}
