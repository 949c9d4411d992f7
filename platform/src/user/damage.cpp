#include "user/damage.h"

#include "user/rects.h"

namespace kel {

namespace {

// What of r lies outside cut: up to four rectangles (the bands above and below, then the two
// sides between them).
void Subtract(const RECT& r, const RECT& cut, std::vector<RECT>* out) {
  const RECT i = Intersection(r, cut);
  if (Empty(i)) {
    out->push_back(r);
    return;
  }
  if (r.top < i.top) out->push_back({r.left, r.top, r.right, i.top});
  if (i.bottom < r.bottom) out->push_back({r.left, i.bottom, r.right, r.bottom});
  if (r.left < i.left) out->push_back({r.left, i.top, i.left, i.bottom});
  if (i.right < r.right) out->push_back({i.right, i.top, r.right, i.bottom});
}

}  // namespace

void DamageRegion::Add(const RECT& r) {
  if (kel::Empty(r)) return;
  for (const RECT& e : rects_)
    if (Contains(e, r)) return;
  // What the new rectangle covers whole goes; the rest keeps its place and the new one is cut
  // around it.
  std::erase_if(rects_, [&r](const RECT& e) { return Contains(r, e); });
  std::vector<RECT> pieces{r}, next;
  for (const RECT& e : rects_) {
    next.clear();
    for (const RECT& p : pieces) Subtract(p, e, &next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

std::vector<RECT> DamageRegion::Take() {
  std::vector<RECT> taken;
  taken.swap(rects_);
  return taken;
}

}  // namespace kel
