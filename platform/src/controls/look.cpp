/*
 * Paints the parts that controls share with GDI and keeps what would otherwise need a scratch DC
 * at every paint: a triangle's pixels as rectangles and a font's text height. The free functions
 * hold no state; what they select or set in the caller's DC they put back before returning.
 * Triangle joins the two sides: it asks the Look in TheControls() for runs around (0, 0) and fills
 * them at the wanted place. On the first request for a shape, that Look draws the polygon
 * offscreen and reads its pixels back.
 */
#include "controls/look.h"

#include <algorithm>

#include "controls/controls.h"
#include "core/device_core.h"
#include "gdi/objects.h"

namespace kel {

namespace {

// A font every process may use and none may delete, as the stock fonts.
HFONT SharedFont(DeviceCore& core, const LOGFONTW& lf) {
  HFONT font = CreateFontIndirectW(&lf);
  if (auto object = FindObject(*core.gdi, font, OBJ_FONT)) object->stock = true;
  return font;
}

// Larger triangles are drawn as polygons each time rather than kept.
constexpr int kMostKeptHalf = 64;

// The tip comes first, then the two base corners. The depth is half the base, with h / 2 rounded
// down: h = 5 pointing right at (0, 0) gives (2, 0), (-2, -5) and (-2, 5).
void TrianglePoints(int x, int y, int h, look::Arrow direction, POINT* p) {
  switch (direction) {
    case look::Arrow::Left: p[0] = {x - h / 2, y}, p[1] = {x + h / 2, y - h}, p[2] = {x + h / 2, y + h}; break;
    case look::Arrow::Right: p[0] = {x + h / 2, y}, p[1] = {x - h / 2, y - h}, p[2] = {x - h / 2, y + h}; break;
    case look::Arrow::Up: p[0] = {x, y - h / 2}, p[1] = {x - h, y + h / 2}, p[2] = {x + h, y + h / 2}; break;
    case look::Arrow::Down: p[0] = {x, y + h / 2}, p[1] = {x - h, y - h / 2}, p[2] = {x + h, y - h / 2}; break;
  }
}

void PolygonTriangle(HDC dc, int x, int y, int h, look::Arrow direction, COLORREF colour) {
  POINT p[3];
  TrianglePoints(x, y, h, direction, p);
  HBRUSH brush = CreateSolidBrush(colour);
  // Polygon's fill leaves out the right and bottom edges; a pen of the same colour covers them.
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
  Polygon(dc, p, 3);
  // The old objects go back first, because GDI does not properly delete a brush or pen still
  // selected in a DC.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

}  // namespace

Look::Look(DeviceCore& core) : row_(core.device.Options().profile.statusBarHeight) {
  LOGFONTW lf{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
  font_ = SharedFont(core, lf);
  lf.lfWeight = FW_BOLD;
  bold_ = SharedFont(core, lf);
}

// The returned reference stays good: map entries do not move and none is removed. The entry
// exists, still empty, while its shape is drawn, so this must draw with PolygonTriangle;
// look::Triangle would come back here and find no runs.
const std::vector<RECT>& Look::TriangleRuns(int half, look::Arrow direction) {
  auto [it, made] = triangles_.try_emplace({half, direction});
  if (!made) return it->second;
  // Drawn once in white on black around the middle of a bitmap with a pixel to spare all round.
  const int side = 2 * half + 3, centre = half + 1;
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bitmap = CreateCompatibleBitmap(dc, side, side);
  HGDIOBJ old = SelectObject(dc, bitmap);
  look::Fill(dc, RECT{0, 0, side, side}, RGB(0, 0, 0));
  PolygonTriangle(dc, centre, centre, half, direction, RGB(255, 255, 255));
  std::vector<bool> lit(static_cast<size_t>(side * side));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) lit[static_cast<size_t>(y * side + x)] = GetPixel(dc, x, y) == RGB(255, 255, 255);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  // Runs along rows or along columns, whichever are fewer: each is one fill.
  auto runs = [&](bool rows) {
    std::vector<RECT> found;
    for (int a = 0; a < side; ++a) {
      for (int b = 0; b < side;) {
        // a is the fixed row or column and b walks along it. For half 2 pointing right, side is 7
        // and centre 3; column 2 is lit from 1 to 5, which gives {-1, -2, 0, 3}, with right and
        // bottom exclusive as FillRect expects.
        auto on = [&](int i) { return lit[static_cast<size_t>(rows ? a * side + i : i * side + a)]; };
        if (!on(b)) {
          ++b;
          continue;
        }
        const int from = b;
        while (b < side && on(b)) ++b;
        found.push_back(rows ? RECT{from - centre, a - centre, b - centre, a - centre + 1}
                             : RECT{a - centre, from - centre, a - centre + 1, b - centre});
      }
    }
    return found;
  };
  std::vector<RECT> across = runs(true), down = runs(false);
  // That same triangle takes five runs by rows but three by columns, so the columns are kept. A
  // tie keeps the rows.
  it->second = std::move(down.size() < across.size() ? down : across);
  return it->second;
}

int Look::TextHeight(HFONT font) {
  // A handle that names no font is still measured, with the font the new DC already holds, but the
  // result is not stored.
  const bool named = GetObjectType(font) == OBJ_FONT;
  if (named) {
    auto it = textHeights_.find(font.value);
    if (it != textHeights_.end()) return it->second;
  }
  HDC dc = CreateCompatibleDC(HDC());
  const int height = look::LineHeight(dc, font);
  DeleteDC(dc);
  if (!named) return height;
  // The heights of fonts that are gone are forgotten now and then.
  if (textHeights_.size() >= sweepHeightsAt_) {
    std::erase_if(textHeights_, [](const auto& entry) { return GetObjectType(HFONT(entry.first)) != OBJ_FONT; });
    // Doubling what survives keeps sweeps rare: 40 live fonts put the next one at 80 entries, 10
    // put it at 64.
    sweepHeightsAt_ = std::max<size_t>(64, 2 * textHeights_.size());
  }
  textHeights_[font.value] = height;
  return height;
}

namespace look {

COLORREF Mix(COLORREF a, COLORREF b, int weight) {
  auto channel = [&](int shift) {
    // Signed values let a channel go down as well as up: from 200 to 100 at weight 128 gives 150.
    // A weight outside 0 to 255 could spill into the neighbouring channel.
    const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    return static_cast<COLORREF>(x + (y - x) * weight / 255) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

void VerticalGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) {
  auto vertex = [](LONG x, LONG y, COLORREF c) {
    // TRIVERTEX channels have 16 bits, so the 8-bit value goes in the high byte: 0x80 becomes
    // 0x8000.
    return TRIVERTEX{x,
                     y,
                     static_cast<COLOR16>(GetRValue(c) << 8),
                     static_cast<COLOR16>(GetGValue(c) << 8),
                     static_cast<COLOR16>(GetBValue(c) << 8),
                     0};
  };
  TRIVERTEX v[2] = {vertex(r.left, r.top, top), vertex(r.right, r.bottom, bottom)};
  GRADIENT_RECT mesh{0, 1};
  GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

void SelectionBar(HDC dc, const RECT& r, bool focused) {
  const COLORREF base = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  VerticalGradient(dc, r, Mix(base, RGB(255, 255, 255), focused ? 70 : 90), base);
}

// Pass the same flag as to SelectionBar, so that the ink suits the bar beneath it.
COLORREF SelectionText(bool focused) { return GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT); }

int Text(HDC dc, const WCHAR* text, int count, RECT r, UINT format, COLORREF colour, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, colour);
  // r is a copy, so with DT_CALCRECT the caller gets the height but not the computed rectangle.
  const int height = DrawTextW(dc, text, count, &r, format | DT_NOPREFIX);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectObject(dc, old);
  return height;
}

void TextAt(HDC dc, int x, int y, const WCHAR* text, int count, const RECT& clip, COLORREF colour, HFONT font) {
  // Unlike in Text, a count of -1 does not mean up to the terminator: it draws nothing, and cast
  // to UINT it would be huge.
  if (count <= 0) return;
  HGDIOBJ old = SelectObject(dc, font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, colour);
  ExtTextOutW(dc, x, y, ETO_CLIPPED, &clip, text, static_cast<UINT>(count), nullptr);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectObject(dc, old);
}

int TextWidth(HDC dc, const WCHAR* text, int count, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text, count, &size);
  SelectObject(dc, old);
  return size.cx;
}

int LineHeight(HDC dc, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  // At least 1, even when the metrics could not be read and tm is still zero.
  return std::max<int>(1, tm.tmHeight);
}

void Triangle(HDC dc, int x, int y, int size, Arrow direction, COLORREF colour) {
  // Size 9 gives 4, and sizes below 4 give 2, as h = 1 would flatten the triangle to a line. Size
  // 130 gives 65, the first too large to keep.
  const int h = std::max(2, size / 2);
  // The kept runs are the polygon's pixels wherever it lies, as the DC only moves what is drawn;
  // another mix of pens and pixels draws the polygon itself.
  if (h > kMostKeptHalf || GetROP2(dc) != R2_COPYPEN) {
    PolygonTriangle(dc, x, y, h, direction, colour);
    return;
  }
  HBRUSH brush = CreateSolidBrush(colour);
  // Each run is copied, since OffsetRect would otherwise shift the kept one for later paints.
  for (RECT r : TheControls().look.TriangleRuns(h, direction)) {
    OffsetRect(&r, x, y);
    FillRect(dc, &r, brush);
  }
  DeleteObject(brush);
}

void Tick(HDC dc, const RECT& r, COLORREF colour) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w < 4 || h < 4) return;
  HPEN pen = CreatePen(PS_SOLID, std::max(1, std::min(w, h) / 6), colour);
  HGDIOBJ old = SelectObject(dc, pen);
  // In a 12 by 12 square at (0, 0) the stroke is 2 wide and runs (0, 6), (4, 11), (11, 0).
  const POINT points[3] = {{r.left, r.top + h / 2}, {r.left + w / 3, r.bottom - 1}, {r.right - 1, r.top}};
  Polyline(dc, points, 3);
  SelectObject(dc, old);
  DeleteObject(pen);
}

HFONT FontOf(HWND hwnd) {
  // Calling DefWindowProcW directly bypasses the control's own procedure, so that procedure can
  // use FontOf without being entered again.
  HFONT font(static_cast<uint32_t>(DefWindowProcW(hwnd, WM_GETFONT, 0, 0)));
  return font ? font : TheControls().look.Font();
}

}  // namespace look

}  // namespace kel
