// The phone's look, shared by every control so that they look alike: the system colours, the
// two fonts, the row height, the selection bar, arrows and ticks.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include <plat/gdi.h>
#include <plat/user.h>

namespace kel {

struct DeviceCore;

namespace look {
enum class Arrow { Left, Right, Up, Down };
}  // namespace look

class Look {
 public:
  // Made at power-on for the phone's profile; the fonts live as long as the phone.
  explicit Look(DeviceCore& core);

  HFONT Font() const { return font_; }
  HFONT Bold() const { return bold_; }
  // The height of a row: the status bar's, as every bar and list of the phone.
  int Row() const { return row_; }
  // The runs of pixels of a triangle of half-height half pointing that way, as Polygon fills and
  // outlines it, relative to its centre: a spinner shows two at every paint, the shape never changes.
  const std::vector<RECT>& TriangleRuns(int half, look::Arrow direction);
  // The text height of a font, measured once: drawing objects never change and their handles are
  // never reused, so a handle that still names a font names the font that was measured.
  int TextHeight(HFONT font);

 private:
  HFONT font_;
  HFONT bold_;
  int row_;
  std::map<std::pair<int, look::Arrow>, std::vector<RECT>> triangles_;
  std::map<uint32_t, int> textHeights_;  // by font handle
  size_t sweepHeightsAt_ = 64;
};

namespace look {

// a + (b - a) * weight / 255 per channel.
COLORREF Mix(COLORREF a, COLORREF b, int weight);
void Fill(HDC dc, const RECT& r, COLORREF colour);
void Frame(HDC dc, const RECT& r, COLORREF colour);
void VerticalGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom);
// The bar behind a selected row: strong while its control has the focus, pale otherwise.
void SelectionBar(HDC dc, const RECT& r, bool focused);
COLORREF SelectionText(bool focused);
// Text in a colour, with a font, transparent over what is there; returns DrawTextW's height.
int Text(HDC dc, const WCHAR* text, int count, RECT r, UINT format, COLORREF colour, HFONT font);
int TextWidth(HDC dc, const WCHAR* text, int count, HFONT font);
// Text whose cell starts at (x, y), clipped to clip.
void TextAt(HDC dc, int x, int y, const WCHAR* text, int count, const RECT& clip, COLORREF colour, HFONT font);
int LineHeight(HDC dc, HFONT font);
// A filled triangle of about size pixels, centred at (x, y), pointing that way.
void Triangle(HDC dc, int x, int y, int size, Arrow direction, COLORREF colour);
// A tick filling the square r.
void Tick(HDC dc, const RECT& r, COLORREF colour);
// The font a control was given (WM_SETFONT), else the phone's.
HFONT FontOf(HWND hwnd);

}  // namespace look

// BeginPaint and EndPaint around a scope.
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &ps_); }
  ~PaintScope() { EndPaint(hwnd_, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC Dc() const { return dc_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

}  // namespace kel
