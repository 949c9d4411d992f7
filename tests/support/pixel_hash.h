// Pixel checks for drawing tests: the FNV-1a hash of what a DC or a surface shows, so that a test
// can pin a whole small picture after each drawing step without keeping the picture itself.
// Platform tests only (they see the platform's own headers).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "gdi/dc.h"
#include <kel/surface.h>

namespace kel::test {

inline uint64_t PixelHash(const Surface& s, const RECT& r) {
  uint64_t h = 1469598103934665603ull;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t p = s.Row(y)[x] & 0xFFFFFFu;  // what is seen: alpha aside
      for (int b = 0; b < 3; ++b) {
        h ^= (p >> (8 * b)) & 0xFF;
        h *= 1099511628211ull;
      }
    }
  return h;
}

inline uint64_t PixelHash(const Surface& s) { return PixelHash(s, RECT{0, 0, s.width, s.height}); }

// What a DC draws on (its clip rectangle); 0 for a bad DC.
inline uint64_t PixelHash(HDC dc) {
  Gdi* gdi = GdiPtr();
  DeviceContext* c = gdi ? FindDC(*gdi, dc) : nullptr;
  if (!c) return 0;
  DrawAccess a(*c, false);
  return PixelHash(*a.canvas.surface, a.canvas.clip);
}

// The hash as text, for messages and tables.
inline std::string HashText(uint64_t h) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace kel::test
