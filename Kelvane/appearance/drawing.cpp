// Drawing primitives: the colour blend.
#include "appearance/drawing.h"

COLORREF BlendColor(COLORREF a, COLORREF b, int t) {
  if (t < 0) t = 0;
  if (t > 255) t = 255;
  const float unit = 0.003921569f;  // 1/255, as the handset computes it
  float wb = static_cast<float>(t) * unit;
  float wa = 1.0f - wb;
  COLORREF result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    float ca = static_cast<float>((a >> shift) & 255), cb = static_cast<float>((b >> shift) & 255);
    int c = static_cast<int>(ca * wa + cb * wb);
    if (c > 255) c = 255;
    if (c < 0) c = 0;
    result |= static_cast<COLORREF>(c) << shift;
  }
  return result;
}
