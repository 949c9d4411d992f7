// Text with an outline or a shadow, aligned text, and the selection bar of lists.
#include "appearance/drawing.h"
#include "appearance/skin.h"

// Paints text in layers and the two-part bar of a selection. DrawAlignedText turns an alignment
// number into DrawTextW flags for DrawShadowText, which places each layer through DrawTextAt;
// DrawSelectionBar stands apart and takes its tint from the skin.
static void DrawTextAt(HDC dc, const WCHAR* text, const RECT* rect, int dx, int dy, UINT flags) {
  RECT r = *rect;
  OffsetRect(&r, dx, dy);
  DrawTextW(dc, text, -1, &r, flags);
}

// The contrast copies go down first, so that the text proper covers them. The DC keeps the
// transparent mode and the last text colour.
void DrawShadowText(HDC dc, const WCHAR* text, const RECT* rect, COLORREF colour, int effect, UINT flags) {
  SetBkMode(dc, TRANSPARENT);
  int shift = 0;  // the main text moves one pixel right and down for TEXT_RAISED
  if (effect != TEXT_PLAIN) {
    SetTextColor(dc, ContrastTextColor(colour));
    if (effect == TEXT_OUTLINE) {
      DrawTextAt(dc, text, rect, -1, 0, flags);
      DrawTextAt(dc, text, rect, 1, 0, flags);
      DrawTextAt(dc, text, rect, 0, -1, flags);
      DrawTextAt(dc, text, rect, 0, 1, flags);
    } else if (effect == TEXT_RAISED) {
      DrawTextAt(dc, text, rect, 0, 0, flags);
      shift = 1;
    } else {
      // An effect value not named above also lands here.
      DrawTextAt(dc, text, rect, 1, 1, flags);
    }
  }
  SetTextColor(dc, colour);
  DrawTextAt(dc, text, rect, shift, shift, flags);
}

void DrawAlignedText(HDC dc, const WCHAR* text, const RECT* rect, COLORREF colour, int effect, int alignment) {
  // Without DT_NOPREFIX an ampersand would become an underline. Alignments other than 1 and 2 stay
  // left.
  UINT flags = DT_NOPREFIX | DT_VCENTER;
  if (alignment == 1) flags |= DT_CENTER;
  if (alignment == 2) flags |= DT_RIGHT;
  DrawShadowText(dc, text, rect, colour, effect, flags);
}

void DrawSelectionBar(HDC dc, const RECT* rect, BOOL strong) {
  const COLORREF white = 0xFFFFFF;
  COLORREF h = GetSkinColor(SKIN_HIGHLIGHT);
  HBRUSH brush = CreateSolidBrush(BlendColor(white, h, strong ? 255 : 230));
  FillRect(dc, rect, brush);
  DeleteObject(brush);
  // With top 0 and bottom 21, m is 11; rows 0 and 20 stay outside both gradients and keep the
  // solid fill.
  int m = rect->bottom - (rect->bottom - rect->top) / 2;
  COLORREF middle = BlendColor(white, h, strong ? 160 : 140);
  RECT upper = {rect->left, rect->top + 1, rect->right, m};
  FillGradient(dc, &upper, BlendColor(white, h, strong ? 110 : 70), middle, 0);
  RECT lower = {rect->left, m, rect->right, rect->bottom - 1};
  FillGradient(dc, &lower, BlendColor(white, h, strong ? 220 : 200), middle, 0);
}
