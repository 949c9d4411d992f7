// How the handset's windows look: their colours, fonts and the few drawing steps they share.
#pragma once

#include <windows.h>

namespace kel::sim {

namespace colour {
inline constexpr COLORREF kBar = RGB(0x1C, 0x24, 0x30);        // status bar and volume popup
inline constexpr COLORREF kBarText = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kHomeTop = RGB(0x10, 0x38, 0x70);    // the home screen's gradient
inline constexpr COLORREF kHomeBottom = RGB(0x50, 0x90, 0xC8);
inline constexpr COLORREF kHomeText = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kPage = RGB(0xFF, 0xFF, 0xFF);       // lists and application windows
inline constexpr COLORREF kPageText = RGB(0x10, 0x10, 0x10);
inline constexpr COLORREF kHeading = RGB(0x28, 0x50, 0x90);
inline constexpr COLORREF kSelection = RGB(0x30, 0x6C, 0xC8);
inline constexpr COLORREF kSelectionText = RGB(0xFF, 0xFF, 0xFF);
}  // namespace colour

// The screen's metrics: its size and the status bar's height, on which every bar is laid out.
struct Metrics {
  int width;
  int height;
  int row;   // status and soft-key bar height
  int icon;  // small icon size
};
Metrics ScreenMetrics();

// A font of the given pixel height, selected into a DC while it lives.
class ScopedFont {
 public:
  ScopedFont(HDC dc, int pixels, bool bold);
  ~ScopedFont();
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

void Fill(HDC dc, const RECT& r, COLORREF colour);
// Vertical gradient from top to bottom colour.
void FillGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom);
// Text on one line within r, DT_* alignment flags, transparent background.
void Text(HDC dc, const WCHAR* text, RECT r, UINT format, COLORREF colour);
// A program's page: the page colour over the client area, then a heading row `height` high
// with the title in the heading font.
void DrawPageHeading(HDC dc, const RECT& client, const WCHAR* title, int height);
// A window's WM_PAINT: draw(dc, client, metrics) between BeginPaint and EndPaint.
template <class Draw>
void PaintWindow(HWND hwnd, Draw&& draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const Metrics m = ScreenMetrics();
  RECT client;
  GetClientRect(hwnd, &client);
  draw(dc, client, m);
  EndPaint(hwnd, &ps);
}
// A page's: its heading (a row high) with the title, then draw for the rest.
template <class Draw>
void PaintPage(HWND hwnd, const WCHAR* title, Draw&& draw) {
  PaintWindow(hwnd, [&](HDC dc, const RECT& client, const Metrics& m) {
    DrawPageHeading(dc, client, title, m.row);
    draw(dc, client, m);
  });
}

// "HH:MM" of a local time.
void FormatTime(const SYSTEMTIME& t, WCHAR (&out)[8]);

}  // namespace kel::sim
