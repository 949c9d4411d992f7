// Device contexts: where a DC draws (a surface, its origin and clip), what it has selected, and
// its colours and modes.
#pragma once

#include <memory>

#include "gdi/objects.h"
#include "gdi/raster.h"

namespace kel {

enum class DcKind {
  Memory,   // CreateCompatibleDC: draws into the selected bitmap
  Surface,  // CreateSurfaceDC: a window's or the screen's DC, ended by the window manager
  Display,  // CreateDCW("DISPLAY"): a screen DC from the window manager, ended with DeleteDC
};

struct DeviceContext {
  uint32_t id = 0;
  DcKind kind = DcKind::Memory;
  DWORD owner = 0;
  HWND window;
  std::shared_ptr<Surface> surface;
  POINT origin{0, 0};  // where logical (0, 0) lies on the surface
  RECT clip{0, 0, 0, 0};  // surface coordinates, within the surface

  std::shared_ptr<BitmapObject> bitmap;  // memory DCs
  std::shared_ptr<BrushObject> brush;
  std::shared_ptr<PenObject> pen;
  std::shared_ptr<FontObject> font;

  COLORREF textColour = 0x000000;
  COLORREF bkColour = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  POINT position{0, 0};
};

// The DC of a handle, or null with the last error set.
DeviceContext* FindDC(Gdi& gdi, HDC dc);

// One call's access to a DC's pixels: a DIB section that keeps its own bits is brought into
// its surface first and, for a call that draws, written back after.
class DrawAccess {
 public:
  DrawAccess(DeviceContext& dc, bool writes);
  ~DrawAccess();
  DrawAccess(const DrawAccess&) = delete;
  DrawAccess& operator=(const DrawAccess&) = delete;

  raster::Canvas canvas;
  // Logical to surface coordinates.
  int64_t X(int64_t x) const { return x + dc_.origin.x; }
  int64_t Y(int64_t y) const { return y + dc_.origin.y; }
  raster::Box Box(int64_t l, int64_t t, int64_t r, int64_t b) const { return {X(l), Y(t), X(r), Y(b)}; }
  raster::Source AsSource() const { return {canvas.surface, canvas.clip}; }

 private:
  DeviceContext& dc_;
  bool writes_;
};

// Drops what a DC has selected, before it goes.
void ReleaseSelections(DeviceContext& dc);

// The face of the DC's font (the system font's when the DC has none).
FontFace& FaceOf(Gdi& gdi, DeviceContext& dc);

}  // namespace kel
