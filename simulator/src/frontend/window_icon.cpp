/*
 * Paints the icon into a fresh 32-bit SDL surface in three passes, clearing, boxes, then keys, so
 * that later shapes cover earlier ones.
 */
#include "frontend/window_icon.h"

#include <cstdint>

namespace kel::sim {

namespace {

constexpr int kSize = 32;

// x1 and y1 lie just outside the box. The two body boxes differ by one pixel each way, which
// leaves the four corner pixels clear.
struct Box {
  int x0, y0, x1, y1;
  uint32_t argb;
};

// The handset upright: its body with rounded corners, the lit screen, three rows of keys.
constexpr Box kBoxes[] = {
    {8, 1, 24, 31, 0xFF2B3440}, {7, 2, 25, 30, 0xFF2B3440}, {10, 4, 22, 16, 0xFF5090C8},
    {10, 4, 22, 7, 0xFF1C2430},
};

}  // namespace

SDL_Surface* MakeWindowIcon() {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return nullptr;
  auto* pixels = static_cast<uint32_t*>(icon->pixels);
  // SDL gives the pitch in bytes, and a row may be padded.
  const int pitch = icon->pitch / 4;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) pixels[y * pitch + x] = 0;
  for (const Box& b : kBoxes)
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) pixels[y * pitch + x] = b.argb;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      for (int y = 19 + row * 4; y < 21 + row * 4; ++y)
        for (int x = 11 + col * 4; x < 13 + col * 4; ++x) pixels[y * pitch + x] = 0xFFE0E4EA;
  return icon;
}

}  // namespace kel::sim
