// A picture in memory: what windows, bitmaps and the screen draw into. Pixels are 32-bit
// 0xAARRGGBB values (bytes blue, green, red, alpha: the layout of the phone's 32-bit DIBs), rows
// top-down. Colours of the API (COLORREF) are 0x00BBGGRR; convert with the helpers below.
#pragma once

#include <cstdint>
#include <cwchar>
#include <memory>
#include <utility>
#include <vector>

#include <plat/types.h>

namespace kel {

// An allocator whose new elements are left uninitialised: a surface's pixels are filled once,
// by the constructor's fill, instead of being zeroed first.
template <class T>
struct FillLaterAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = FillLaterAllocator<U>;
  };
  FillLaterAllocator() = default;
  template <class U>
  FillLaterAllocator(const FillLaterAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using PixelVector = std::vector<uint32_t, FillLaterAllocator<uint32_t>>;

struct Surface {
  int width = 0;
  int height = 0;
  PixelVector pixels;

  Surface() = default;
  Surface(int w, int h, uint32_t fill = 0xFF000000u) { Resize(w, h, fill); }

  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Resize(int w, int h, uint32_t fill = 0xFF000000u) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    // One pass of the C library's wide fill, far quicker than assign's element by element fill:
    // every bitmap a program makes starts here.
    pixels.resize(static_cast<size_t>(width) * height);
    static_assert(sizeof(wchar_t) == sizeof(uint32_t), "pixels are filled through wmemset");
    std::wmemset(reinterpret_cast<wchar_t*>(pixels.data()), static_cast<wchar_t>(fill), pixels.size());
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
