// The parts of the screen that changed since the framebuffer was last composed: a set of
// rectangles that never overlap, so that each pixel is composed once however often it changed.
#pragma once

#include <vector>

#include <plat/types.h>

namespace kel {

class DamageRegion {
 public:
  void Add(const RECT& r);
  bool Empty() const { return rects_.empty(); }
  size_t Count() const { return rects_.size(); }
  // The rectangles, leaving the region empty.
  std::vector<RECT> Take();

 private:
  std::vector<RECT> rects_;
};

}  // namespace kel
