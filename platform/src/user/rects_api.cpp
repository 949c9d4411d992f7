// The rectangle calls, on the window manager's rectangle arithmetic.
#include "user/rects.h"
#include <plat/user.h>

using namespace kel;

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, const RECT* from) {
  if (!to || !from) return FALSE;
  *to = *from;
  return TRUE;
}

// A null pointer counts as an empty rectangle, so the answer for it is TRUE.
BOOL IsRectEmpty(const RECT* rect) { return !rect || Empty(*rect); }

BOOL EqualRect(const RECT* a, const RECT* b) { return a && b && Same(*a, *b); }

// The left and top edges are inside, the right and bottom ones outside: {0, 0, 10, 10} holds (9,
// 9) but not (10, 9).
BOOL PtInRect(const RECT* rect, POINT p) {
  return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  *rect = Offset(*rect, dx, dy);
  return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b) {
  if (!result || !a || !b) return FALSE;
  *result = Intersection(*a, *b);
  // Rectangles that merely touch, such as {0, 0, 10, 10} and {10, 0, 20, 10}, have no common area:
  // the result is all zeros and the answer FALSE.
  return !Empty(*result);
}

BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b) {
  if (!result || !a || !b) return FALSE;
  *result = Bounding(*a, *b);
  // With both inputs empty, Bounding hands back b as it is, so leftover coordinates are cleared
  // here.
  if (Empty(*result)) *result = RECT{};
  return !Empty(*result);
}
