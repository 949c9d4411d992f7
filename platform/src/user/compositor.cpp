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

struct Part {
  RECT rect;  // on the screen, within the composed area
  const Layer* layer;
};

struct Span {
  LONG left, right;
};

// Rows top to bottom of columns [left, right) from a layer (or black without one).
void Put(Surface& fb, LONG top, LONG bottom, LONG left, LONG right, const Layer* layer) {
  const size_t width = static_cast<size_t>(right - left);
  if (!layer) {
    if (left == 0 && right == fb.width) {
      raster::FillPixels(fb.Row(top), width * static_cast<size_t>(bottom - top), kBlack);
      return;
    }
    for (LONG y = top; y < bottom; ++y) raster::FillPixels(fb.Row(y) + left, width, kBlack);
    return;
  }
  const Surface& s = *layer->surface;
  const LONG dx = left - layer->rect.left;
  if (left == 0 && right == fb.width && dx == 0 && s.width == fb.width) {
    // Whole rows on both sides: one run.
    raster::CopyPixels(fb.Row(top), s.Row(top - layer->rect.top), width * static_cast<size_t>(bottom - top));
    return;
  }
  for (LONG y = top; y < bottom; ++y) raster::CopyPixels(fb.Row(y) + left, s.Row(y - layer->rect.top) + dx, width);
}

}  // namespace

Compositor::Compositor(int width, int height) : framebuffer_(std::make_shared<Surface>(width, height, kBlack)) {}

void Compositor::Resize(int width, int height) { framebuffer_ = std::make_shared<Surface>(width, height, kBlack); }

void Compositor::Compose(const RECT& area, const std::vector<Layer>& frontToBack) {
  Surface& fb = *framebuffer_;
  const RECT a = Intersection(area, RECT{0, 0, fb.width, fb.height});
  if (Empty(a)) return;
  // What each layer shows of the area, front to back, as far as the first that covers all of it.
  std::vector<Part> parts;
  std::vector<LONG> edges{a.top, a.bottom};
  for (const Layer& layer : frontToBack) {
    const RECT part = Intersection(a, Shown(layer));
    if (Empty(part)) continue;
    parts.push_back({part, &layer});
    edges.push_back(part.top);
    edges.push_back(part.bottom);
    if (Contains(part, a)) break;
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  // In each band between the parts' edges every column is copied once, from the frontmost layer
  // that shows it; what none shows is black.
  std::vector<Span> open, next;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const LONG top = edges[e], bottom = edges[e + 1];
    open.assign(1, Span{a.left, a.right});
    for (const Part& p : parts) {
      if (p.rect.top > top || p.rect.bottom < bottom) continue;
      next.clear();
      for (const Span& s : open) {
        const LONG l = std::max(s.left, p.rect.left), r = std::min(s.right, p.rect.right);
        if (l >= r) {
          next.push_back(s);
          continue;
        }
        Put(fb, top, bottom, l, r, p.layer);
        if (s.left < l) next.push_back({s.left, l});
        if (r < s.right) next.push_back({r, s.right});
      }
      open.swap(next);
      if (open.empty()) break;
    }
    for (const Span& s : open) Put(fb, top, bottom, s.left, s.right, nullptr);
  }
  // The wait cursor shows over every window.
  DrawCursorOverlay(fb, a);
}

}  // namespace kel
