// The DC table: memory DCs, window and screen DCs for the window manager, selected objects,
// colours and modes.
#include "gdi/dc.h"

#include <algorithm>
#include <utility>

#include "core/device_core.h"
#include "gdi/dc_internal.h"
#include "gdi/font_cache.h"
#include "user/window_manager.h"
#include <plat/kernel.h>
#include <plat/text.h>
#include <plat/user.h>

namespace kel {

namespace {

// Lowers the object's count of selections before the reference goes, as the object may end with
// it. An empty slot is left alone.
template <class T>
void Unselect(std::shared_ptr<T>& slot) {
  if (slot) --slot->selections;
  slot.reset();
}

}  // namespace

void ReleaseSelections(DeviceContext& dc) {
  // Frees the bitmap for another memory DC. This has to come before Unselect empties the slot. The
  // stock bitmap never records a DC, so the test fails for it.
  if (dc.bitmap && dc.bitmap->selectedInto == dc.id) dc.bitmap->selectedInto = 0;
  Unselect(dc.bitmap);
  Unselect(dc.brush);
  Unselect(dc.pen);
  Unselect(dc.font);
}

namespace {

// Puts object, which must not be null, into the slot and returns the old object's handle, null if
// the slot was empty. The handle is read first because Unselect may drop the last reference.
// Counting the new one up before the old one down means reselecting the same object goes 1, 2, 1
// and never touches 0.
template <class T>
HGDIOBJ Swap(std::shared_ptr<T>& slot, std::shared_ptr<T> object) {
  HGDIOBJ old(slot ? slot->id : 0);
  ++object->selections;
  Unselect(slot);
  slot = std::move(object);
  return old;
}

// A new DC with the stock objects selected, as on the phone.
DeviceContext* AddDC(Gdi& gdi, DcKind kind, std::shared_ptr<Surface> surface, POINT origin, RECT clip, HWND window) {
  uint32_t id = gdi.NewId();
  if (!id) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto dc = std::make_unique<DeviceContext>();
  dc->id = id;
  dc->kind = kind;
  // Only memory DCs record the caller as owner; the others are ended through the window manager.
  dc->owner = kind == DcKind::Memory ? gdi.CallerId() : 0;
  dc->window = window;
  dc->surface = std::move(surface);
  dc->origin = origin;
  const RECT whole{0, 0, dc->surface->width, dc->surface->height};
  // The clip is cut to the surface: one reaching to 300 on a surface 240 wide ends at 240.
  dc->clip = raster::Clipped(whole, {clip.left, clip.top, clip.right, clip.bottom});
  // Selecting through Swap counts the stock objects, which ReleaseSelections later undoes. The
  // bitmap slot stays empty until CreateCompatibleDC or SelectObject fills it.
  Swap(dc->brush, Find<BrushObject>(gdi, gdi.stock[WHITE_BRUSH], OBJ_BRUSH));
  Swap(dc->pen, Find<PenObject>(gdi, gdi.stock[BLACK_PEN], OBJ_PEN));
  Swap(dc->font, Find<FontObject>(gdi, gdi.stock[SYSTEM_FONT], OBJ_FONT));
  DeviceContext* raw = dc.get();
  gdi.dcs.emplace(id, std::move(dc));
  return raw;
}

// Erasing alone would drop the references but leave the selection counts too high, so the
// selections go first. dc is destroyed here and must not be used afterwards.
void RemoveDC(Gdi& gdi, DeviceContext& dc) {
  ReleaseSelections(dc);
  gdi.dcs.erase(dc.id);
}

}  // namespace

// The table owns the DC: the pointer is good only until the DC is removed.
DeviceContext* FindDC(Gdi& gdi, HDC handle) {
  auto it = gdi.dcs.find(handle.value);
  if (it == gdi.dcs.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

DrawAccess::DrawAccess(DeviceContext& dc, bool writes) : dc_(dc), writes_(writes) {
  // The screen is read or drawn on as it would be had it been composed at every change.
  if (dc.kind != DcKind::Memory && !dc.window)
    if (DeviceCore* core = CorePtr(); core && core->windows) core->windows->ComposeDamage();
  // The clip is held to the surface as it is now, should its owner have resized it meanwhile.
  const RECT& c = dc.clip;
  const Surface& s = *dc.surface;
  // Each edge is clamped separately: a clip reaching to 320 on a surface now 200 wide ends at 200.
  // The DC's own clip is not changed.
  RECT r{std::clamp<LONG>(c.left, 0, s.width), std::clamp<LONG>(c.top, 0, s.height), std::clamp<LONG>(c.right, 0, s.width),
         std::clamp<LONG>(c.bottom, 0, s.height)};
  // Clamping keeps the order of the edges, so this catches only a clip that was already inverted,
  // and makes it empty.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  canvas = {dc.surface.get(), r};
  if (dc.bitmap && dc.bitmap->KeepsOwnBits()) dc.bitmap->PullBits();
}

DrawAccess::~DrawAccess() {
  // Only a writing access copies the surface back to the bitmap's own bits, so drawing reaches
  // them when the access ends, not before.
  if (writes_ && dc_.bitmap && dc_.bitmap->KeepsOwnBits()) dc_.bitmap->PushBits();
}

FontFace& FaceOf(Gdi& gdi, DeviceContext& dc) {
  // The system font stays selected in the DC, so after this call dc.font is set and callers can
  // read its logfont.
  if (!dc.font || !dc.font->face) Swap(dc.font, Find<FontObject>(gdi, gdi.stock[SYSTEM_FONT], OBJ_FONT));
  return *dc.font->face;
}

// --- the window manager's side -----------------------------------------------------------------

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip, HWND window) {
  Gdi* gdi = GdiPtr();
  // AddDC reads the surface's size at once, so a null surface is turned away here.
  if (!gdi || !surface) return HDC();
  DeviceContext* dc = AddDC(*gdi, DcKind::Surface, std::move(surface), origin, clip, window);
  return dc ? HDC(dc->id) : HDC();
}

bool DestroySurfaceDC(HDC handle) {
  Gdi* gdi = GdiPtr();
  DeviceContext* dc = gdi ? FindDC(*gdi, handle) : nullptr;
  // Display DCs pass as well as Surface ones, because CreateDCW only relabels a DC of the window
  // manager, which ReleaseDC must still be able to end.
  if (!dc || dc->kind == DcKind::Memory) return false;
  RemoveDC(*gdi, *dc);
  return true;
}

// Null also for memory DCs and the screen's; an unknown handle sets the last error besides.
HWND WindowOfDC(HDC handle) {
  Gdi* gdi = GdiPtr();
  DeviceContext* dc = gdi ? FindDC(*gdi, handle) : nullptr;
  return dc ? dc->window : HWND();
}

}  // namespace kel

using namespace kel;

namespace {

// The DC of a handle on the phone that is on, or null with the last error set.
DeviceContext* DC(HDC handle) {
  Gdi* gdi = GdiPtr();
  return gdi ? FindDC(*gdi, handle) : nullptr;
}

}  // namespace

HDC CreateCompatibleDC(HDC like) {
  Gdi* gdi = GdiPtr();
  // like is only checked to be a DC; nothing is taken from it.
  if (!gdi || (like && !FindDC(*gdi, like))) return HDC();
  auto bitmap = Find<BitmapObject>(*gdi, gdi->stockBitmap, OBJ_BITMAP);
  DeviceContext* dc = AddDC(*gdi, DcKind::Memory, bitmap->surface, {0, 0}, {0, 0, 1, 1}, HWND());
  if (!dc) return HDC();
  // Unlike SelectObject, this needs no selectedInto mark, since the stock bitmap may be in many
  // DCs at once.
  Swap(dc->bitmap, bitmap);
  return HDC(dc->id);
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* mode) {
  Gdi* gdi = GdiPtr();
  if (!gdi) return HDC();
  // The device name counts only when driver is null, so another driver name fails even with device
  // "DISPLAY". Case is ignored.
  const bool display = (driver && _wcsicmp(driver, u"DISPLAY") == 0) || (!driver && device && _wcsicmp(device, u"DISPLAY") == 0);
  if (!display) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HDC();
  }
  // The window manager's screen DC, which DeleteDC hands back to it.
  HDC handle = GetDC(HWND());
  DeviceContext* dc = handle ? FindDC(*gdi, handle) : nullptr;
  if (!dc) return HDC();
  // This mark is what lets DeleteDC accept the handle; a plain Surface DC is refused there.
  dc->kind = DcKind::Display;
  return handle;
}

BOOL DeleteDC(HDC handle) {
  Gdi* gdi = GdiPtr();
  DeviceContext* dc = gdi ? FindDC(*gdi, handle) : nullptr;
  if (!dc) return FALSE;
  switch (dc->kind) {
    case DcKind::Memory:
      RemoveDC(*gdi, *dc);
      return TRUE;
    case DcKind::Display:
      ReleaseDC(HWND(), handle);
      // ReleaseDC may have destroyed the DC, leaving dc dangling, so the table is asked by handle
      // value before dc is used again. If the entry is still there, it is removed here.
      if (DeviceContext* still = gdi->dcs.count(handle.value) ? dc : nullptr) RemoveDC(*gdi, *still);
      return TRUE;
    case DcKind::Surface:
      break;  // a window's DC goes back with ReleaseDC
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

int GetDeviceCaps(HDC handle, int index) {
  Gdi* gdi = GdiPtr();
  if (!gdi || !FindDC(*gdi, handle)) return 0;
  const DeviceProfile& p = gdi->core.device.Options().profile;
  // The resolution follows the small icon size: 16 pixels give 96 dpi, 22 give 132, and anything
  // below 16 counts as 16.
  const int dpi = 96 * std::max(p.smallIcon, 16) / 16;
  switch (index) {
    case HORZRES: return p.screenWidth;
    case VERTRES: return p.screenHeight;
    // Millimetres at 25.4 to the inch, in whole numbers: 240 pixels at 96 dpi give 240 * 254 / 960
    // = 63.
    case HORZSIZE: return p.screenWidth * 254 / (dpi * 10);
    case VERTSIZE: return p.screenHeight * 254 / (dpi * 10);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    default: return 0;
  }
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  Gdi* gdi = GdiPtr();
  DeviceContext* dc = gdi ? FindDC(*gdi, handle) : nullptr;
  // Type 0 finds an object of any type; the switch then picks the slot.
  std::shared_ptr<GdiObject> o = dc ? FindObject(*gdi, object, 0) : nullptr;
  if (!o) return HGDIOBJ();
  switch (o->type) {
    case OBJ_BRUSH: return Swap(dc->brush, std::static_pointer_cast<BrushObject>(o));
    case OBJ_PEN: return Swap(dc->pen, std::static_pointer_cast<PenObject>(o));
    case OBJ_FONT: return Swap(dc->font, std::static_pointer_cast<FontObject>(o));
    case OBJ_BITMAP: {
      auto bitmap = std::static_pointer_cast<BitmapObject>(o);
      // A bitmap draws through one memory DC at a time; the stock bitmap is every DC's.
      if (dc->kind != DcKind::Memory || (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != dc->id)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HGDIOBJ();
      }
      // The old mark is cleared before the new one is set, so reselecting the same bitmap leaves
      // it marked.
      if (dc->bitmap && dc->bitmap->selectedInto == dc->id) dc->bitmap->selectedInto = 0;
      if (!bitmap->stock) bitmap->selectedInto = dc->id;
      // Surface and clip must change with the bitmap, or drawing would still go to the previous
      // one.
      dc->surface = bitmap->surface;
      dc->clip = {0, 0, bitmap->surface->width, bitmap->surface->height};
      return Swap(dc->bitmap, bitmap);
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return HGDIOBJ();
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
  DeviceContext* dc = DC(handle);
  if (!dc) return HGDIOBJ();
  // An empty slot or an unlisted type gives a null handle without setting the last error.
  const GdiObject* o = nullptr;
  switch (type) {
    case OBJ_BRUSH: o = dc->brush.get(); break;
    case OBJ_PEN: o = dc->pen.get(); break;
    case OBJ_FONT: o = dc->font.get(); break;
    case OBJ_BITMAP: o = dc->bitmap.get(); break;
  }
  return HGDIOBJ(o ? o->id : 0);
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
  DeviceContext* dc = DC(handle);
  if (!dc) return CLR_INVALID;
  // Dropping the top byte keeps a stored colour from ever equalling CLR_INVALID, the failure
  // result: 0x01FF0000 is kept as 0xFF0000.
  return std::exchange(dc->textColour, colour & 0xFFFFFF);
}

COLORREF GetTextColor(HDC handle) {
  DeviceContext* dc = DC(handle);
  return dc ? dc->textColour : CLR_INVALID;
}

COLORREF SetBkColor(HDC handle, COLORREF colour) {
  DeviceContext* dc = DC(handle);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->bkColour, colour & 0xFFFFFF);
}

COLORREF GetBkColor(HDC handle) {
  DeviceContext* dc = DC(handle);
  return dc ? dc->bkColour : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode) {
  DeviceContext* dc = DC(handle);
  if (!dc) return 0;
  // Neither accepted mode is 0, so a result of 0 can only mean failure.
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return std::exchange(dc->bkMode, mode);
}

int GetBkMode(HDC handle) {
  DeviceContext* dc = DC(handle);
  return dc ? dc->bkMode : 0;
}

int SetROP2(HDC handle, int mode) {
  DeviceContext* dc = DC(handle);
  if (!dc) return 0;
  // The modes run without gaps from R2_BLACK, 1, to R2_WHITE, 16, so a range check is enough.
  if (mode < R2_BLACK || mode > R2_WHITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return std::exchange(dc->rop2, mode);
}

int GetROP2(HDC handle) {
  DeviceContext* dc = DC(handle);
  return dc ? dc->rop2 : 0;
}

int GetClipBox(HDC handle, LPRECT rect) {
  DeviceContext* dc = DC(handle);
  if (!dc || !rect) return 0;
  *rect = {dc->clip.left - dc->origin.x, dc->clip.top - dc->origin.y, dc->clip.right - dc->origin.x,
           dc->clip.bottom - dc->origin.y};
  // An empty clip still fills in rect; only the result tells it apart. With origin 10, a clip from
  // 10 to 110 is reported as 0 to 100.
  return dc->clip.left < dc->clip.right && dc->clip.top < dc->clip.bottom ? SIMPLEREGION : NULLREGION;
}
