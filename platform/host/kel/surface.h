// A picture in memory: what windows, bitmaps and the screen draw into. Pixels are 32-bit
// 0xAARRGGBB values (bytes blue, green, red, alpha: the layout of the phone's 32-bit DIBs), rows
// top-down. Colours of the API (COLORREF) are 0x00BBGGRR; convert with the helpers below.
#pragma once

#include <cstdint>
#include <cwchar>
#include <vector>

#include <plat/types.h>

namespace kel {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Surface() = default;
  Surface(int w, int h, uint32_t fill = 0xFF000000u) { Resize(w, h, fill); }

  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Resize(int w, int h, uint32_t fill = 0xFF000000u) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    // Zeroed by memset, then filled by the C library's wide fill: both far quicker than the
    // element by element fill of assign, and every bitmap a program makes starts here.
    pixels.clear();
    pixels.resize(static_cast<size_t>(width) * height);
    static_assert(sizeof(wchar_t) == sizeof(uint32_t), "pixels are filled through wmemset");
    if (fill != 0) std::wmemset(reinterpret_cast<wchar_t*>(pixels.data()), static_cast<wchar_t>(fill), pixels.size());
  }
};

// COLORREF 0x00BBGGRR to an opaque pixel 0xFFRRGGBB, and back.
inline constexpr uint32_t PixelOf(COLORREF c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline constexpr COLORREF ColorOf(uint32_t pixel) {
  return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

}  // namespace kel
