// Helpers shared by the drawing layer's tests. They draw from the host context: the drawing
// calls never block, and what the host creates lives until the phone is switched off.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "device_test.h"
#include "pixel_hash.h"
#include <windows.h>

namespace kel::test {

class GdiTest : public DeviceTest {};

// A memory DC holding a new width x height bitmap, filled with one colour.
class MemoryDC {
 public:
  MemoryDC(int width, int height, COLORREF fill = RGB(255, 255, 255)) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(HDC());
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    old_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~MemoryDC() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  void Fill(COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, b);
    DeleteObject(b);
  }
  // How many pixels show this colour.
  int Count(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += At(x, y) == colour;
    return n;
  }
  // The smallest rectangle holding every pixel that is not the background (empty when none).
  RECT Ink(COLORREF background) const {
    RECT r{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (At(x, y) != background) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r.right > r.left ? r : RECT{0, 0, 0, 0};
  }
  uint64_t Hash() const { return PixelHash(dc_); }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A font of the given LOGFONT height, weight and quality, selected into a DC while it lives.
class SelectedFont {
 public:
  SelectedFont(HDC dc, LONG height, LONG weight = FW_NORMAL, BYTE quality = CLEARTYPE_COMPAT_QUALITY) : dc_(dc) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfQuality = quality;
    font_ = CreateFontIndirectW(&lf);
    old_ = SelectObject(dc, font_);
  }
  ~SelectedFont() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

inline std::string Hex(COLORREF c) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c));
  return text;
}

}  // namespace kel::test
