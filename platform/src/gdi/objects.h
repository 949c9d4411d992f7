// GDI objects: bitmaps (surfaces, and DIB sections with their own bits), brushes, pens, fonts.
#pragma once

#include <memory>
#include <vector>

#include "gdi/gdi_state.h"
#include <kel/surface.h>
#include <plat/gdi.h>

namespace kel {

class FontFace;

// The largest side of a bitmap, so that no call allocates without bound.
inline constexpr int kMaxBitmapSide = 4096;

struct GdiObject {
  explicit GdiObject(DWORD t) : type(t) {}
  virtual ~GdiObject() = default;

  uint32_t id = 0;
  DWORD type;  // OBJ_*
  DWORD owner = 0;
  bool stock = false;  // never deleted
  int selections = 0;  // DCs that have it selected
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(OBJ_BRUSH) {}
  UINT style = BS_SOLID;
  COLORREF colour = 0;
  int sysIndex = -1;  // a system colour's brush follows its colour
  COLORREF Colour() const;
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(OBJ_PEN) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(OBJ_FONT) {}
  LOGFONTW logfont{};
  std::shared_ptr<FontFace> face;
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  std::shared_ptr<Surface> surface;
  uint32_t selectedInto = 0;  // the memory DC holding it

  // A DIB section. A top-down 32-bit one shares the surface's pixels; any other keeps its own
  // bits, brought into the surface before a drawing call reads it and back after one writes it.
  int dibBits = 0;  // 0: not a DIB section
  bool topDown = false;
  size_t stride = 0;
  std::vector<uint8_t> ownBits;
  void* bits = nullptr;
  BITMAPINFOHEADER header{};

  bool KeepsOwnBits() const { return dibBits != 0 && !(dibBits == 32 && topDown); }
  void PullBits();  // own bits -> surface
  void PushBits();  // surface -> own bits
};

// Puts an object in the table with a new id, owned by the caller. Null when ids are spent.
HGDIOBJ AddObject(Gdi& gdi, std::shared_ptr<GdiObject> object);
// The object of a handle when it is of the given type (0: any), else null with the last error set.
std::shared_ptr<GdiObject> FindObject(Gdi& gdi, HGDIOBJ handle, DWORD type);
template <class T>
std::shared_ptr<T> Find(Gdi& gdi, HGDIOBJ handle, DWORD type) {
  return std::static_pointer_cast<T>(FindObject(gdi, handle, type));
}

// A new bitmap holding surface (for pictures from resources, icons' bitmaps and the like).
HBITMAP AddBitmap(Gdi& gdi, Surface surface);
// Creates the stock objects of a new phone's drawing layer, and the system colours with their
// brushes.
void CreateStockObjects(Gdi& gdi);
void CreateSystemColours(Gdi& gdi);

// A brush's colour, for a brush handle or a system colour index + 1; false for a null brush or
// a bad handle.
bool BrushColour(Gdi& gdi, HBRUSH brush, COLORREF* colour);

}  // namespace kel
