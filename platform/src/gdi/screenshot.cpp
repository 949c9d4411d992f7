// Screenshots as PNG files.
#include <kel/screenshot.h>

#include <fstream>
#include <vector>

#include "gdi/dc.h"
#include "gdi/image/image_codec.h"

namespace kel {

namespace {

// Copies 32-bit pixels out of a surface or a device context and saves them as a PNG. Both
// SaveScreenshot overloads hand their own copy to Write, which sets the top byte of each pixel so
// that the picture is opaque. The PNG is encoded in memory before the file is opened, so a failed
// encode leaves an existing file as it was.
bool Write(int width, int height, std::vector<uint32_t> pixels, const std::filesystem::path& png) {
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  std::vector<uint8_t> bytes;
  if (width <= 0 || height <= 0 || !EncodePng(width, height, pixels.data(), &bytes)) return false;
  std::ofstream out(png, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open or write stays failed, so this one test covers both.
  return static_cast<bool>(out.flush());
}

}  // namespace

bool SaveScreenshot(const Surface& surface, const std::filesystem::path& png) {
  return Write(surface.width, surface.height, {surface.pixels.begin(), surface.pixels.end()}, png);
}

bool SaveScreenshot(HDC handle, const std::filesystem::path& png) {
  Gdi* gdi = GdiPtr();
  DeviceContext* dc = gdi ? FindDC(*gdi, handle) : nullptr;
  if (!dc) return false;
  DrawAccess a(*dc, false);
  // Only the clip box is saved: left 10 and right 110 give rows of 100 pixels, packed without a
  // gap.
  const RECT& r = a.canvas.clip;
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(r.right - r.left) * static_cast<size_t>(r.bottom - r.top));
  for (int y = r.top; y < r.bottom; ++y)
    pixels.insert(pixels.end(), a.canvas.surface->Row(y) + r.left, a.canvas.surface->Row(y) + r.right);
  return Write(r.right - r.left, r.bottom - r.top, std::move(pixels), png);
}

}  // namespace kel
