// The object table: bitmaps and DIB sections, brushes, pens, fonts, stock objects, GetObjectW.
#include "gdi/objects.h"

#include <algorithm>
#include <cstring>

#include "core/device_core.h"
#include "gdi/dc.h"
#include "gdi/font_cache.h"
#include <plat/kernel.h>
#include <plat/text.h>

namespace kel {

namespace {

// Holds the table that maps handle values to shared drawing objects, and the calls that create,
// look up, describe and delete them. Creation calls get the state from GdiPtr, give a null handle
// without it, check their arguments and pass a new object to AddObject, which sets its id and
// owner. Lookups go through FindObject, which sets the last error for a bad handle.
// CreateStockObjects fills the stock slots and needs gdi.fonts to be in place first. A DIB section
// that keeps its own bits is matched with its surface by PullBits and PushBits.
constexpr int kMaxPenWidth = 64;  // wider pens draw 64 pixels wide

// Takes 64-bit sides so that a caller can negate a 32-bit height before the test without overflow.
// Sides of 1 to 4096 pass, so at 4 bytes a pixel a bitmap takes at most 64 MiB.
bool ValidSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide;
}

std::shared_ptr<BrushObject> NewBrush(COLORREF colour, UINT style) {
  auto b = std::make_shared<BrushObject>();
  b->style = style;
  // Drops the high byte, so 0x02FF0000 is stored as 0xFF0000 and GetObjectW reports the bare
  // colour.
  b->colour = colour & 0xFFFFFF;
  return b;
}

std::shared_ptr<PenObject> NewPen(int style, int width, COLORREF colour) {
  auto p = std::make_shared<PenObject>();
  p->style = style;
  // A width of 0 or less becomes 1 and 200 becomes 64. GetObjectW reports this clamped width, not
  // the one asked for.
  p->width = std::clamp(width, 1, kMaxPenWidth);
  p->colour = colour & 0xFFFFFF;
  return p;
}

// The font of a device's stock SYSTEM_FONT: the phone's regular face at its normal size.
LOGFONTW SystemLogFont(const DeviceProfile& profile) {
  LOGFONTW lf{};
  // A negative height asks for a character height rather than a cell height. A smallIcon of 16
  // gives -12 and 32 gives -24; anything under 16 counts as 16.
  lf.lfHeight = -(12 * std::max(profile.smallIcon, 16) / 16);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  StringCchCopyW(lf.lfFaceName, LF_FACESIZE, u"DejaVu Sans");
  return lf;
}

HGDIOBJ AddStock(Gdi& gdi, std::shared_ptr<GdiObject> o) {
  // The flag must be set before AddObject runs, which would otherwise make the current caller the
  // owner.
  o->stock = true;
  o->owner = 0;
  return AddObject(gdi, std::move(o));
}

}  // namespace

COLORREF BrushObject::Colour() const {
  Gdi* gdi = GdiPtr();
  // The system colour is looked up at each call, so a change in sysColors shows at once. Without a
  // system index, or without the state, the brush's own colour is used.
  return sysIndex >= 0 && gdi ? gdi->sysColors[static_cast<size_t>(sysIndex)] : colour;
}

// Surface rows run from the top, while a bottom-up section stores its bottom row first: with
// height 3, surface row 0 is stored row 2. Call it only when KeepsOwnBits is true, as ownBits is
// empty otherwise.
void BitmapObject::PullBits() {
  Surface& s = *surface;
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* in = ownBits.data() + static_cast<size_t>(topDown ? y : s.height - 1 - y) * stride;
    uint32_t* out = s.Row(y);
    if (dibBits == 32) {
      std::memcpy(out, in, static_cast<size_t>(s.width) * 4);
      continue;
    }
    // Stored bytes run blue, green, red, and have no alpha, so the pixel is made opaque: bytes 10
    // 20 30 (hex) become 0xFF302010.
    for (int x = 0; x < s.width; ++x, in += 3) out[x] = 0xFF000000u | (uint32_t{in[2]} << 16) | (uint32_t{in[1]} << 8) | in[0];
  }
}

// The reverse of PullBits, with the same row order and the same precondition. A 24-bit section
// loses the alpha, and the padding at the end of its rows is left untouched because out is worked
// out anew for each row.
void BitmapObject::PushBits() {
  const Surface& s = *surface;
  for (int y = 0; y < s.height; ++y) {
    uint8_t* out = ownBits.data() + static_cast<size_t>(topDown ? y : s.height - 1 - y) * stride;
    const uint32_t* in = s.Row(y);
    if (dibBits == 32) {
      std::memcpy(out, in, static_cast<size_t>(s.width) * 4);
      continue;
    }
    for (int x = 0; x < s.width; ++x, out += 3) {
      out[0] = static_cast<uint8_t>(in[x]);
      out[1] = static_cast<uint8_t>(in[x] >> 8);
      out[2] = static_cast<uint8_t>(in[x] >> 16);
    }
  }
}

HGDIOBJ AddObject(Gdi& gdi, std::shared_ptr<GdiObject> object) {
  const uint32_t id = gdi.NewId();
  // Id 0 is the null handle, so it marks failure here. The object is then released unless the
  // caller holds another reference.
  if (!id) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HGDIOBJ();
  }
  object->id = id;
  if (!object->stock) object->owner = gdi.CallerId();
  // The id and owner are written before this line because object is empty after the move. emplace
  // does not replace an existing entry, so the id must not be in use.
  gdi.objects.emplace(id, std::move(object));
  return HGDIOBJ(id);
}

std::shared_ptr<GdiObject> FindObject(Gdi& gdi, HGDIOBJ handle, DWORD type) {
  auto it = gdi.objects.find(handle.value);
  // The result shares ownership, so the object outlives its removal from the table for as long as
  // the caller holds it.
  if (it == gdi.objects.end() || (type && it->second->type != type)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

HBITMAP AddBitmap(Gdi& gdi, Surface surface) {
  // dibBits stays 0 and bits stays null, so GetObjectW reports this as a plain 32-bit bitmap with
  // no memory pointer.
  auto b = std::make_shared<BitmapObject>();
  b->surface = std::make_shared<Surface>(std::move(surface));
  return HBITMAP(AddObject(gdi, std::move(b)));
}

void CreateStockObjects(Gdi& gdi) {
  const COLORREF greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
  // The stock number itself indexes greys, so the constants from WHITE_BRUSH to BLACK_BRUSH have
  // to run from 0 to 4.
  for (int i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i) gdi.stock[i] = AddStock(gdi, NewBrush(greys[i], BS_SOLID));
  gdi.stock[NULL_BRUSH] = AddStock(gdi, NewBrush(0, BS_NULL));
  gdi.stock[WHITE_PEN] = AddStock(gdi, NewPen(PS_SOLID, 1, 0xFFFFFF));
  gdi.stock[BLACK_PEN] = AddStock(gdi, NewPen(PS_SOLID, 1, 0x000000));
  gdi.stock[NULL_PEN] = AddStock(gdi, NewPen(PS_NULL, 1, 0x000000));
  auto font = std::make_shared<FontObject>();
  font->logfont = SystemLogFont(gdi.core.device.Options().profile);
  font->face = gdi.fonts->Get(font->logfont);
  HGDIOBJ system = AddStock(gdi, font);
  // Every stock font is the system font: the phone's faces are one family.
  for (int i : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT,
                DEFAULT_GUI_FONT})
    gdi.stock[i] = system;
  auto bitmap = std::make_shared<BitmapObject>();
  bitmap->surface = std::make_shared<Surface>(1, 1);
  // Kept in a field of its own, so GetStockObject does not give it out by index.
  gdi.stockBitmap = HBITMAP(AddStock(gdi, bitmap));
}

bool BrushColour(Gdi& gdi, HBRUSH brush, COLORREF* colour) {
  // A system colour index + 1 (with or without the index flag) names that colour.
  const uint32_t index = (brush.value & ~static_cast<uint32_t>(SYS_COLOR_INDEX_FLAG)) - 1;
  // A null brush wraps to index 0xFFFFFFFF and fails the range test; value 6 gives index 5. Small
  // values are taken as colours before the table is searched, so a brush object with such an id
  // could not be reached here.
  if (brush && index < C_SYS_COLOR_TYPES && (brush.value <= C_SYS_COLOR_TYPES || (brush.value & SYS_COLOR_INDEX_FLAG))) {
    *colour = gdi.sysColors[index];
    return true;
  }
  auto b = Find<BrushObject>(gdi, brush, OBJ_BRUSH);
  // *colour is left unwritten on failure. A bad handle also sets the last error, but a null brush
  // does not.
  if (!b || b->style == BS_NULL) return false;
  *colour = b->Colour();
  return true;
}

}  // namespace kel

using namespace kel;

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  Gdi* gdi = GdiPtr();
  if (!gdi) return HBITMAP();
  // A null dc is accepted. A given one only has to exist: its kind has no effect on the bitmap,
  // which is a plain surface either way.
  if (dc && gdi->dcs.find(dc.value) == gdi->dcs.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HBITMAP();
  }
  if (!ValidSize(width, height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HBITMAP();
  }
  return AddBitmap(*gdi, Surface(width, height));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  Gdi* gdi = GdiPtr();
  if (!gdi) return HBITMAP();
  if (!ValidSize(width, height) || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HBITMAP();
  }
  Surface s(width, height);
  if (bits) {
    const auto* in = static_cast<const uint8_t*>(bits);
    if (bitsPerPixel == 32) {
      // The caller's rows are read from the top with no padding, alpha bytes included, so bits
      // must hold width * height * 4 bytes.
      std::memcpy(s.pixels.data(), in, s.pixels.size() * 4);
    } else {
      const size_t stride = static_cast<size_t>((width + 15) / 16) * 2;  // rows padded to 16 bits
      // The high bit of a byte is its leftmost pixel: x = 10 tests 0x20 in byte 1. Set bits become
      // white, clear bits opaque black.
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          s.Row(y)[x] = (in[y * stride + static_cast<size_t>(x >> 3)] & (0x80 >> (x & 7))) ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  return AddBitmap(*gdi, std::move(s));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  Gdi* gdi = GdiPtr();
  // Cleared before any check, so that each failure below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  if (!gdi) return HBITMAP();
  if (dc && gdi->dcs.find(dc.value) == gdi->dcs.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HBITMAP();
  }
  const BITMAPINFOHEADER* h = info ? &info->bmiHeader : nullptr;
  // Widened first because the negation of -2147483648 does not fit in 32 bits; here it becomes
  // 2147483648, which ValidSize refuses.
  const int64_t height = h ? h->biHeight : 0;
  const int64_t rows = height < 0 ? -height : height;
  if (!h || h->biSize < sizeof(BITMAPINFOHEADER) || !ValidSize(h->biWidth, rows) || h->biPlanes != 1 ||
      (h->biBitCount != 24 && h->biBitCount != 32) || h->biCompression != BI_RGB || section || offset) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HBITMAP();
  }
  auto b = std::make_shared<BitmapObject>();
  b->dibBits = h->biBitCount;
  b->topDown = height < 0;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits need 15 bytes and get a stride of 16.
  b->stride = (static_cast<size_t>(h->biWidth) * b->dibBits + 31) / 32 * 4;
  b->header = *h;
  // A longer header is accepted, but only its BITMAPINFOHEADER part is copied, so the stored size
  // is set to match.
  b->header.biSize = sizeof(BITMAPINFOHEADER);
  b->header.biSizeImage = static_cast<DWORD>(b->stride * static_cast<size_t>(rows));
  // A DIB section's memory starts zeroed, alpha included.
  b->surface = std::make_shared<Surface>(h->biWidth, static_cast<int>(rows), 0u);
  if (b->KeepsOwnBits()) {
    b->ownBits.assign(b->stride * static_cast<size_t>(rows), 0);
    b->bits = b->ownBits.data();
  } else {
    // The caller draws straight into the surface's pixels, so they must not be reallocated while
    // this bitmap lives.
    b->bits = b->surface->pixels.data();
  }
  // Saved now because b is empty after the move. It is handed out only if AddObject succeeds,
  // since on failure the memory goes with the object.
  void* p = b->bits;
  HBITMAP handle(AddObject(*gdi, std::move(b)));
  if (handle && bits) *bits = p;
  return handle;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  Gdi* gdi = GdiPtr();
  return gdi ? HBRUSH(AddObject(*gdi, NewBrush(colour, BS_SOLID))) : HBRUSH();
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  Gdi* gdi = GdiPtr();
  if (!gdi) return HPEN();
  if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HPEN();
  }
  return HPEN(AddObject(*gdi, NewPen(style, width, colour)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) {
    if (GdiPtr()) SetLastError(ERROR_INVALID_PARAMETER);
    return HPEN();
  }
  // Only the x part of the width counts; y is ignored.
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  Gdi* gdi = GdiPtr();
  if (!gdi) return HFONT();
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFONT();
  }
  auto f = std::make_shared<FontObject>();
  f->logfont = *font;
  // The caller's name may fill the whole array, so it is ended here before the font cache sees it.
  f->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
  f->face = gdi->fonts->Get(f->logfont);
  return HFONT(AddObject(*gdi, std::move(f)));
}

HGDIOBJ GetStockObject(int index) {
  Gdi* gdi = GdiPtr();
  if (!gdi || index < 0 || index >= static_cast<int>(gdi->stock.size())) return HGDIOBJ();
  return gdi->stock[static_cast<size_t>(index)];
}

BOOL DeleteObject(HGDIOBJ handle) {
  Gdi* gdi = GdiPtr();
  std::shared_ptr<GdiObject> o = gdi ? FindObject(*gdi, handle, 0) : nullptr;
  if (!o) return FALSE;
  // Reports success but keeps the object, so callers may delete stock handles as they would their
  // own.
  if (o->stock) return TRUE;
  if (o->selections > 0) {  // still selected into a DC: it stays, as on the phone
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  gdi->objects.erase(o->id);
  return TRUE;
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
  Gdi* gdi = GdiPtr();
  std::shared_ptr<GdiObject> o = gdi ? FindObject(*gdi, handle, 0) : nullptr;
  if (!o) return 0;
  struct {
    DIBSECTION dib{};
    LOGBRUSH brush{};
    LOGPEN pen{};
    LOGFONTW font{};
  } out;
  const void* from = nullptr;
  int needed = 0;
  bool partial = false;  // a LOGFONT may be taken in part
  switch (o->type) {
    case OBJ_BITMAP: {
      const auto& b = static_cast<const BitmapObject&>(*o);
      BITMAP& bm = out.dib.dsBm;
      bm.bmWidth = b.surface->width;
      bm.bmHeight = b.surface->height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b.dibBits ? b.dibBits : 32);
      bm.bmWidthBytes = static_cast<LONG>(b.dibBits ? b.stride : static_cast<size_t>(b.surface->width) * 4);
      bm.bmBits = b.bits;
      needed = sizeof(BITMAP);
      from = &out.dib;
      // dsBm is the first member of DIBSECTION, so one start address serves both sizes. A null
      // buffer asks for the full DIBSECTION size, while a buffer too small for it gets just the
      // BITMAP.
      if (b.dibBits && (!buffer || size >= static_cast<int>(sizeof(DIBSECTION)))) {
        out.dib.dsBmih = b.header;
        needed = sizeof(DIBSECTION);
      }
      break;
    }
    case OBJ_BRUSH: {
      const auto& b = static_cast<const BrushObject&>(*o);
      out.brush = {b.style, b.Colour(), 0};
      needed = sizeof(LOGBRUSH);
      from = &out.brush;
      break;
    }
    case OBJ_PEN: {
      const auto& p = static_cast<const PenObject&>(*o);
      out.pen = {static_cast<UINT>(p.style), {p.width, 0}, p.colour};
      needed = sizeof(LOGPEN);
      from = &out.pen;
      break;
    }
    case OBJ_FONT:
      out.font = static_cast<const FontObject&>(*o).logfont;
      needed = sizeof(LOGFONTW);
      from = &out.font;
      partial = true;
      break;
  }
  if (!from) return 0;
  if (!buffer) return needed;
  // Only a font may be cut short; for the other types a short buffer is an error and nothing is
  // written.
  if (size <= 0 || (size < needed && !partial)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const int n = std::min(size, needed);
  std::memcpy(buffer, from, static_cast<size_t>(n));
  return n;
}

DWORD GetObjectType(HGDIOBJ handle) {
  Gdi* gdi = GdiPtr();
  if (!gdi) return 0;
  // DCs live in a table of their own and are tried first, because FindObject would set the last
  // error for them.
  if (auto dc = gdi->dcs.find(handle.value); dc != gdi->dcs.end())
    return dc->second->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
  std::shared_ptr<GdiObject> o = FindObject(*gdi, handle, 0);
  return o ? o->type : 0;
}
