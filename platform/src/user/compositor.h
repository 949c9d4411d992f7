// Composes the visible top-level windows' surfaces, back to front, into the framebuffer: the
// picture the front ends show and that GetDC(NULL) reads and draws on. Only the damaged area is
// composed, each of its pixels copied once, from the frontmost window that shows it.
#pragma once

#include <memory>
#include <vector>

#include <kel/surface.h>
#include "user/window_manager.h"

namespace kel {

class Compositor {
 public:
  Compositor(int width, int height);

  const std::shared_ptr<Surface>& Framebuffer() const { return framebuffer_; }
  // A new, black framebuffer of another size (the screen turned); DCs on the old one keep it.
  void Resize(int width, int height);
  // Recomposes an area of the screen from the layers (front to back), the wait cursor on top.
  // Pixels no window covers are black.
  void Compose(const RECT& area, const std::vector<Layer>& frontToBack);

 private:
  std::shared_ptr<Surface> framebuffer_;
};

}  // namespace kel
