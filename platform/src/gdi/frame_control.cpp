// DrawFrameControl: push buttons and check boxes in the system colours.
#include <algorithm>

#include "gdi/dc.h"
#include <plat/kernel.h>

using namespace kel;

namespace {

// The two colours of one frame; swapping them turns a raised look into a sunken one.
struct Edge {
  int topLeft, bottomRight;  // system colour indices
};

// The flag bit is masked off so that an index with or without SYS_COLOR_INDEX_FLAG reaches the
// same table entry.
uint32_t Sys(Gdi& gdi, int index) { return PixelOf(gdi.sysColors[static_cast<size_t>(index & ~SYS_COLOR_INDEX_FLAG)]); }

// A one-pixel frame: top and left in one colour, bottom and right in another.
void Frame(const raster::Canvas& c, const raster::Box& b, uint32_t topLeft, uint32_t bottomRight) {
  if (b.Empty()) return;
  // The top stops one pixel short of the right edge and the left side one short of the bottom,
  // which leaves the top-right and bottom-left corners to the second colour. In a box from 0 to
  // 10, the top row covers x 0 to 8 and the right column takes x = 9.
  raster::FillBox(c, {b.left, b.top, b.right - 1, b.top + 1}, topLeft, R2_COPYPEN);
  raster::FillBox(c, {b.left, b.top, b.left + 1, b.bottom - 1}, topLeft, R2_COPYPEN);
  raster::FillBox(c, {b.left, b.bottom - 1, b.right, b.bottom}, bottomRight, R2_COPYPEN);
  raster::FillBox(c, {b.right - 1, b.top, b.right, b.bottom}, bottomRight, R2_COPYPEN);
}

// A box narrower than 2n comes out with its right edge before its left, so callers need to expect
// that for small boxes.
raster::Box Inset(const raster::Box& b, int n) { return {b.left + n, b.top + n, b.right - n, b.bottom - n}; }

// Two frames, outer then inner, and the face inside them.
void Bevel(Gdi& gdi, const raster::Canvas& c, const raster::Box& b, Edge outer, Edge inner, uint32_t face) {
  // The face starts two pixels in because each of the two frames takes one pixel on every side.
  raster::FillBox(c, Inset(b, 2), face, R2_COPYPEN);
  Frame(c, b, Sys(gdi, outer.topLeft), Sys(gdi, outer.bottomRight));
  Frame(c, Inset(b, 1), Sys(gdi, inner.topLeft), Sys(gdi, inner.bottomRight));
}

// Averages two colours a channel at a time. Clearing each channel's low bit before the shift stops
// it from spilling into the channel below: C0C0C0 and FFFFFF give 606060 + 7F7F7F = DFDFDF. The
// result is always opaque.
uint32_t Mix(uint32_t a, uint32_t b) {
  return 0xFF000000u | ((((a & 0xFEFEFE) >> 1) + ((b & 0xFEFEFE) >> 1)) & 0xFFFFFF);
}

void PushButton(Gdi& gdi, const raster::Canvas& c, const raster::Box& b, UINT state) {
  const uint32_t face = Sys(gdi, COLOR_BTNFACE);
  // Flat is tested first and returns, so a flat button looks the same whether pushed, checked or
  // neither.
  if (state & DFCS_FLAT) {
    raster::FillBox(c, b, face, R2_COPYPEN);
    Frame(c, b, Sys(gdi, COLOR_BTNSHADOW), Sys(gdi, COLOR_BTNSHADOW));
    return;
  }
  const Edge raisedOuter{COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW}, raisedInner{COLOR_3DLIGHT, COLOR_BTNSHADOW};
  const Edge sunkOuter{COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT}, sunkInner{COLOR_BTNSHADOW, COLOR_3DLIGHT};
  // Pushed wins over checked: both are sunken, but only a button that is checked and not pushed
  // gets the lighter face.
  if (state & DFCS_PUSHED) Bevel(gdi, c, b, sunkOuter, sunkInner, face);
  else if (state & DFCS_CHECKED) Bevel(gdi, c, b, sunkOuter, sunkInner, Mix(face, Sys(gdi, COLOR_BTNHIGHLIGHT)));
  else Bevel(gdi, c, b, raisedOuter, raisedInner, face);
}

void CheckBox(Gdi& gdi, const raster::Canvas& c, const raster::Box& b, UINT state) {
  // A pushed or inactive box loses its window-coloured inside and takes the button face; the
  // frames stay the same.
  const uint32_t face = Sys(gdi, (state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW);
  Bevel(gdi, c, b, {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}, {COLOR_3DDKSHADOW, COLOR_3DLIGHT}, face);
  if (!(state & DFCS_CHECKED)) return;
  // A tick: down from the left third to the bottom middle, then up to the top right.
  const raster::Box in = Inset(b, 3);
  const int64_t w = in.right - in.left, h = in.bottom - in.top;
  // Below 3 x 3 there is no room for a tick, so a tiny checked box is drawn like an unchecked one.
  if (w < 3 || h < 3) return;
  const uint32_t ink = Sys(gdi, (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  const raster::Pen pen{ink, static_cast<int>(std::max<int64_t>(1, std::min(w, h) / 6)), false};
  // For a 13 x 13 box at the origin the inside runs from 3 to 10, and the tick goes from (3, 6) to
  // (5, 9) to (9, 3) with a pen one pixel wide.
  const int64_t x0 = in.left, y0 = in.top + h / 2, x1 = in.left + w / 3, y1 = in.bottom - 1, x2 = in.right - 1, y2 = in.top;
  raster::DrawLine(c, x0, y0, x1, y1, pen, R2_COPYPEN);
  raster::DrawLine(c, x1, y1, x2, y2, pen, R2_COPYPEN);
  // Sets the tip explicitly, so the tick reaches its corner whether or not the line includes its
  // end point.
  raster::PutPixel(c, x2, y2, ink, R2_COPYPEN);
}

}  // namespace

BOOL DrawFrameControl(HDC handle, LPRECT rect, UINT type, UINT state) {
  Gdi* gdi = GdiPtr();
  DeviceContext* dc = gdi ? FindDC(*gdi, handle) : nullptr;
  if (!dc) return FALSE;
  // The low byte tells which control to draw; flags such as DFCS_CHECKED lie above it and are
  // passed on in state.
  const UINT kind = state & 0xFF;
  if (!rect || type != DFC_BUTTON || (kind != DFCS_BUTTONPUSH && kind != DFCS_BUTTONCHECK)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Opened only after the arguments have passed, so a refused call never touches the DC's pixels.
  DrawAccess a(*dc, true);
  const raster::Box b = a.Box(rect->left, rect->top, rect->right, rect->bottom);
  if (kind == DFCS_BUTTONPUSH) PushButton(*gdi, a.canvas, b, state);
  else CheckBox(*gdi, a.canvas, b, state);
  return TRUE;
}
