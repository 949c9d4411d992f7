// Placing a skin's images on the bar and on boxes.
#include <kelimage.h>
#include <strsafe.h>

#include "appearance/skin.h"

// Coordinates are worked out in 64 bits, so that no value a file may hold can overflow, and then
// held to the 32-bit range.
static LONG Held(long long v) {
  return static_cast<LONG>(v < -0x7FFFFFFFLL ? -0x7FFFFFFFLL : v > 0x7FFFFFFFLL ? 0x7FFFFFFFLL : v);
}

// One far edge: a negative value counts back from the surface's edge, 0 is the picture's own
// extent from the near edge, a positive value is a coordinate.
static LONG FarEdge(LONG value, LONG nearEdge, int surface, int own) {
  if (value < 0) return Held(static_cast<long long>(surface) + 1 + value);
  if (value == 0) return Held(static_cast<long long>(nearEdge) + own);
  return value;
}

RECT PlaceSkinImage(const SkinImage* image, int sw, int sh, int imageW, int imageH) {
  RECT r;
  r.left = image->x < 0 ? Held(static_cast<long long>(image->x) + sw) : image->x;
  r.top = image->y < 0 ? Held(static_cast<long long>(image->y) + sh) : image->y;
  r.right = FarEdge(image->right, r.left, sw, imageW);
  r.bottom = FarEdge(image->bottom, r.top, sh, imageH);
  return r;
}

void DrawSkinImages(HDC dc, const SkinInfo* skin, const SkinImage* images, int count, int kind, int sw, int sh) {
  HKELIMAGE picture = KelImageCreate();
  if (!picture) return;
  for (int i = 0; i < count; ++i) {
    const SkinImage* image = &images[i];
    if (image->kind != BOX_ANY && image->kind != kind) continue;
    WCHAR path[MAX_PATH];
    if (FAILED(StringCchPrintfW(path, MAX_PATH, TEXT("%s%s"), skin->folder, image->name))) continue;
    if (!KelImageLoadFile(picture, path)) continue;
    RECT r = PlaceSkinImage(image, sw, sh, KelImageWidth(picture), KelImageHeight(picture));
    // A placement whose far edge lies before its near edge, or one far too large, draws nothing.
    long long w = static_cast<long long>(r.right) - r.left, h = static_cast<long long>(r.bottom) - r.top;
    if (w > 0 && h > 0 && w <= 0x7FFFFFFF && h <= 0x7FFFFFFF)
      KelImageDraw(picture, dc, r.left, r.top, static_cast<int>(w), static_cast<int>(h));
  }
  KelImageDestroy(picture);
}
