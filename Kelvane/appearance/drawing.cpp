// Drawing primitives: colour blend and contrast, gradients, constant-alpha copies and fades.
#include "appearance/drawing.h"

#include "core/app_state.h"

// Colour arithmetic on single COLORREF values, and GDI helpers that paint into a caller's device
// context. The colour functions unpack red, green and blue at shifts 0, 8 and 16, work on each as
// a float and clamp it back to a byte, so no channel spills into its neighbour. A colour layer is
// opened, used as a copy source and then closed by the same caller. AlphaCopy and FadeEnabled both
// depend on the alphaBlend pointer in the application state, which LoadIconSet fills and
// FreeIconSet clears.
static int ClampChannel(int c) { return c < 0 ? 0 : c > 255 ? 255 : c; }

COLORREF BlendColor(COLORREF a, COLORREF b, int t) {
  if (t < 0) t = 0;
  if (t > 255) t = 255;
  const float unit = 0.003921569f;  // 1/255, as the handset computes it
  // The two weights add up to one: channels 10 and 20 with t = 128 give about 4.98 + 10.04, which
  // truncates to 15.
  float wb = static_cast<float>(t) * unit;
  float wa = 1.0f - wb;
  COLORREF result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    float ca = static_cast<float>((a >> shift) & 255), cb = static_cast<float>((b >> shift) & 255);
    int c = ClampChannel(static_cast<int>(ca * wa + cb * wb));
    result |= static_cast<COLORREF>(c) << shift;
  }
  return result;
}

COLORREF AdjustContrast(COLORREF colour, float factor, int offset) {
  COLORREF result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    float channel = static_cast<float>((colour >> shift) & 255);
    // 128 is the pivot, so factor 100 with offset 0 changes nothing. With factor 150 and offset
    // 10, channel 200 becomes 108 + 10 + 128 = 246, while channel 28 becomes -12 and is clamped to
    // 0.
    int c = ClampChannel(static_cast<int>((channel - 128.0f) * factor / 100.0f + static_cast<float>(offset) + 128.0f));
    result |= static_cast<COLORREF>(c) << shift;
  }
  return result;
}

COLORREF ContrastTextColor(COLORREF colour) {
  // The channels count equally, and 383 is just above half of the maximum 765: grey 127 sums to
  // 381 and gets white, grey 128 sums to 384 and gets black.
  int sum = static_cast<int>((colour & 255) + ((colour >> 8) & 255) + ((colour >> 16) & 255));
  return sum < 383 ? 0xFFFFFF : 0x000000;
}

void FillGradient(HDC dc, const RECT* rect, COLORREF from, COLORREF to, int horizontal) {
  TRIVERTEX v[2] = {};
  v[0].x = rect->left;
  v[0].y = rect->top;
  // TRIVERTEX takes 16-bit channels; the largest product, 255 * 255 = 65025, still fits.
  v[0].Red = static_cast<COLOR16>((from & 255) * 255);
  v[0].Green = static_cast<COLOR16>(((from >> 8) & 255) * 255);
  v[0].Blue = static_cast<COLOR16>(((from >> 16) & 255) * 255);
  v[1].x = rect->right;
  v[1].y = rect->bottom;
  v[1].Red = static_cast<COLOR16>((to & 255) * 255);
  v[1].Green = static_cast<COLOR16>(((to >> 8) & 255) * 255);
  v[1].Blue = static_cast<COLOR16>(((to >> 16) & 255) * 255);
  // The mesh names the two vertices by index: 0 is the upper left corner, 1 the lower right.
  GRADIENT_RECT mesh = {0, 1};
  GradientFill(dc, v, 2, &mesh, 1, horizontal == 1 ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void OpenColourLayer(ColourLayer* layer, HDC like, int width, int height, COLORREF colour) {
  layer->dc = CreateCompatibleDC(like);
  // The bitmap is made from like, not from the new memory DC, which still holds a monochrome
  // bitmap and would yield another one.
  layer->bitmap = CreateCompatibleBitmap(like, width, height);
  layer->old = SelectObject(layer->dc, layer->bitmap);
  FillColour(layer->dc, 0, 0, width, height, colour);
}

void CloseColourLayer(ColourLayer* layer) {
  // The original bitmap goes back first, because GDI does not delete a bitmap properly while it is
  // selected into a DC.
  SelectObject(layer->dc, layer->old);
  DeleteObject(layer->bitmap);
  DeleteDC(layer->dc);
}

void FreeBufferDC(HDC* dc, HBITMAP* bitmap, HGDIOBJ* old) {
  if (*dc) {
    SelectObject(*dc, *old);
    DeleteDC(*dc);
  }
  if (*bitmap) DeleteObject(*bitmap);
  *dc = HDC();
  *bitmap = HBITMAP();
  *old = HGDIOBJ();
}

HBITMAP CreatePixelBitmap(HDC like, int width, int height, DWORD** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* memory = nullptr;
  HBITMAP bitmap = CreateDIBSection(like, &info, DIB_RGB_COLORS, &memory, HANDLE(), 0);
  *bits = static_cast<DWORD*>(memory);
  if (bitmap && !memory) {
    DeleteObject(bitmap);
    bitmap = HBITMAP();
  }
  return bitmap;
}

// FillRect leaves out the right and bottom edges, so OpenColourLayer can pass its width and height
// directly as right and bottom.
void FillColour(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  RECT r = {left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void DrawRoundOutline(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  RoundRect(dc, left, top, right, bottom, 6, 6);
  // Both old objects are put back before the pen is deleted, since a selected pen must not be
  // deleted. The brush is a stock object and needs no deletion.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void AlphaCopy(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, BYTE alpha) {
  AlphaBlendProc alphaBlend = GetAppState()->alphaBlend;
  if (alphaBlend) {
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, 0};
    alphaBlend(dst, x, y, width, height, src, srcX, srcY, width, height, blend);
  } else {
    BitBlt(dst, x, y, width, height, src, srcX, srcY, SRCCOPY);
  }
}

// Without the alphaBlend pointer the answer is FALSE whatever the setting, as AlphaCopy would then
// show each step of a fade as a full opaque copy.
BOOL FadeEnabled() {
  const AppState* app = GetAppState();
  return app->alphaBlend && app->animation == 2;
}
