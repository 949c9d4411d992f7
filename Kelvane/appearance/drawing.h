// Drawing primitives shared by every window of the program: the font kinds, colour blends and
// contrast, gradients, constant-alpha copies, text effects, the selection bar and pixel glyphs.
#pragma once

#include <windows.h>

#include <fit_text.h>

// --- fonts ---

// Font kinds: size before scaling and weight.
#define FONT_KIND_COUNT 7
// The seven kinds at the phone's icon scale, the "fontsize" setting added, one size smaller on
// small phones. Every font carries the program's character set. The caller deletes the font.
HFONT CreateKindFont(int kind);
// A font of any size and weight on the same scale; smooth chooses anti-aliased or two-colour
// glyphs. The second form is always smooth.
HFONT CreateSizedFont(int size, int weight, BOOL smooth);
HFONT CreateSizedFont(int size, int weight);
// Selects a new kind font into dc and returns the font it replaced; RestoreFont (fit_text.h)
// selects that one back and deletes the new one.
HFONT SelectKindFont(HDC dc, int kind);

// --- colours ---

#define BLACK 0x000000
#define WHITE 0xFFFFFF

// Blend(a, b, t): each channel trunc(a * (1 - t/255) + b * t/255) in single precision, t clamped
// to 0..255; t = 0 gives a, t = 255 gives b.
COLORREF BlendColor(COLORREF a, COLORREF b, int t);
// Each channel trunc((channel - 128) * factor / 100 + offset + 128), clamped to 0..255.
COLORREF AdjustContrast(COLORREF colour, float factor, int offset);
// White for a dark colour (red + green + blue below 383), black otherwise.
COLORREF ContrastTextColor(COLORREF colour);

// --- fills and copies ---

// A memory surface of one colour: the source of constant-alpha layers.
struct ColourLayer {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};
void OpenColourLayer(ColourLayer* layer, HDC like, int width, int height, COLORREF colour);
void CloseColourLayer(ColourLayer* layer);
// A 32-bit top-down DIB section of width x height, whose pixels (0x00RRGGBB words, top row first)
// the program can read and write at *bits; null when it cannot be made.
HBITMAP CreatePixelBitmap(HDC like, int width, int height, DWORD** bits);
// Gives back a memory DC and the bitmap selected into it in place of old, either of them null,
// and clears all three.
void FreeBufferDC(HDC* dc, HBITMAP* bitmap, HGDIOBJ* old);
// Fills (left, top)-(right, bottom) with one colour.
void FillColour(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
// The frames' rounded outline: corners of 6, a one-pixel pen, the inside left as it is.
void DrawRoundOutline(HDC dc, int left, int top, int right, int bottom, COLORREF colour);

// A two-colour gradient over rect: horizontal when horizontal is 1, vertical when 0.
void FillGradient(HDC dc, const RECT* rect, COLORREF from, COLORREF to, int horizontal);
// Copies width x height from src at (srcX, srcY) to dst at (x, y) with a constant alpha, or
// opaquely when the phone has no alpha blending.
void AlphaCopy(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, BYTE alpha);
// Fades are wanted: the phone can blend and the "animation" setting asks for fades.
BOOL FadeEnabled();

// --- text ---

// Text effects of DrawShadowText.
#define TEXT_PLAIN 0
#define TEXT_SHADOW 1      // a drop shadow one pixel right and down
#define TEXT_RAISED 2      // the contrast colour in place, the text one pixel right and down
#define TEXT_OUTLINE 3     // a one-pixel outline in the contrast colour
// Draws text (DrawTextW flags) transparently in colour, first in the contrast colour for effects
// other than TEXT_PLAIN.
void DrawShadowText(HDC dc, const WCHAR* text, const RECT* rect, COLORREF colour, int effect, UINT flags);
// DrawShadowText with DT_NOPREFIX | DT_VCENTER and, for alignment 1 or 2, DT_CENTER or DT_RIGHT.
void DrawAlignedText(HDC dc, const WCHAR* text, const RECT* rect, COLORREF colour, int effect, int alignment);

// --- fitting text into a box: one line that ends with "...", or lines wrapped between words ---

// A single line of text, vertically centred and cut with an ellipsis, drawn with an effect of
// DrawShadowText; alignment 0 left, 1 centre, 2 right.
void DrawRowText(HDC dc, const WCHAR* text, const RECT* rect, COLORREF colour, int effect, int alignment);
// TextWidth, SelectFittingFont and CutWithEllipsis are shared with the gadget libraries:
// fit_text.h.
// Copies text into out (outCch code units) with a line break inside every word wider than
// width, after a backslash, slash or hyphen where one falls in the part that fits, so that the
// text wrapped with DT_WORDBREAK keeps within width. A path is such a word.
void BreakLongWords(HDC dc, const WCHAR* text, int width, WCHAR* out, int outCch);
// The height that text takes wrapped at width in the DC's font, its long words broken already
// (BreakLongWords).
int WrappedTextHeight(HDC dc, const WCHAR* broken, int width);
// The highlight of a chosen row, in the skin's highlight colour; strong for the focused list.
void DrawSelectionBar(HDC dc, const RECT* rect, BOOL strong);

// --- pixel glyphs ---

#define GLYPH_COUNT 15
#define GLYPH_CROSS 0
#define GLYPH_WINDOW 1
#define GLYPH_GRID 2
#define GLYPH_RIGHT 3
#define GLYPH_LEFT 4
#define GLYPH_DOWN 5
#define GLYPH_UP 6
#define GLYPH_SQUARE 7
#define GLYPH_CHEVRONS 8
#define GLYPH_LEFT_RIGHT 9
#define GLYPH_ONE_TWO 10
#define GLYPH_SEARCH 11
#define GLYPH_CHECK 12
#define GLYPH_LOGO_LEFT 13   // with GLYPH_LOGO_RIGHT beside it: the program's logo mark
#define GLYPH_LOGO_RIGHT 14
// Sets the pixels of the 7 x 7 glyph at (x, y) in colour; clear cells are left alone.
void DrawGlyph(HDC dc, int glyph, int x, int y, COLORREF colour);
// A small digit in its cell: 5 x 7 at (x, y) on a 20-pixel status bar, else 7 x 9 at (x, y - 2);
// set cells in fore, every other cell of the cell in back.
void DrawSmallDigit(HDC dc, int digit, int x, int y, COLORREF fore, COLORREF back);
// The ten digit cells of one form in one pair of colours, each painted at its first use by the
// thread that made the picture; DrawSmallDigit copies them from here.
#define DIGIT_PICTURES 3
struct DigitPicture {
  DWORD thread;            // the thread that made it; 0 = none
  COLORREF fore, back;
  int small;               // the 3 x 5 form
  BYTE painted[10];
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};
void FreeDigitPictures();
