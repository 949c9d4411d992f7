#include "user/compositor.h"

#include <algorithm>

#include "gdi/cursor.h"
#include "gdi/raster.h"
#include "user/rects.h"

namespace kel {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

// The part of the screen a layer can show: its rectangle, as far as its surface reaches.
RECT Shown(const Layer& layer) {
  RECT drawn{layer.rect.left, layer.rect.top, layer.rect.left + layer.surface->width,
             layer.rect.top + layer.surface->height};
  return Intersection(layer.rect, drawn);
}

}  // namespace

Compositor::Compositor(int width, int height) : framebuffer_(std::make_shared<Surface>(width, height, kBlack)) {}

void Compositor::Resize(int width, int height) { framebuffer_ = std::make_shared<Surface>(width, height, kBlack); }

void Compositor::Compose(const RECT& area, const std::vector<Layer>& frontToBack) {
  Surface& fb = *framebuffer_;
  const RECT a = Intersection(area, RECT{0, 0, fb.width, fb.height});
  if (Empty(a)) return;
  // Windows behind one that covers the whole area cannot show.
  size_t back = frontToBack.size();
  bool covered = false;
  for (size_t i = 0; i < frontToBack.size() && !covered; ++i) {
    if (Contains(Shown(frontToBack[i]), a)) {
      back = i + 1;
      covered = true;
    }
  }
  if (!covered)
    for (LONG y = a.top; y < a.bottom; ++y) raster::FillPixels(fb.Row(y) + a.left, static_cast<size_t>(Width(a)), kBlack);
  for (size_t i = back; i-- > 0;) {
    const Layer& layer = frontToBack[i];
    const RECT part = Intersection(a, Shown(layer));
    if (Empty(part)) continue;
    for (LONG y = part.top; y < part.bottom; ++y) {
      const uint32_t* src = layer.surface->Row(y - layer.rect.top) + (part.left - layer.rect.left);
      raster::CopyPixels(fb.Row(y) + part.left, src, static_cast<size_t>(Width(part)));
    }
  }
  // The wait cursor shows over every window.
  DrawCursorOverlay(fb, a);
}

}  // namespace kel
