// Icons: made from bitmaps or pictures, drawn with their alpha, loaded from module resources;
// and the pictures of resources as bitmaps.
#include "gdi/icons.h"

#include <algorithm>

#include "core/device_core.h"
#include "gdi/cursor.h"
#include "gdi/dc.h"
#include "gdi/decoded_pictures.h"
#include "gdi/objects.h"
#include <plat/kernel.h>
#include <plat/modules.h>

namespace kel {

namespace {

// Resampled copies one icon keeps, besides its own picture.
constexpr size_t kScaledSizes = 4;

Surface SurfaceOf(const DecodedImage& image) {
  Surface s;
  s.width = image.width;
  s.height = image.height;
  s.pixels.assign(image.pixels.begin(), image.pixels.end());
  return s;
}

// Whether a bitmap's alpha channel says anything: not all opaque and not all zero (a plain DIB
// section's memory).
bool HasAlpha(const Surface& s) {
  bool any = false, all = true;
  for (uint32_t p : s.pixels) {
    const uint32_t a = p >> 24;
    any |= a != 0;
    all &= a == 0xFF;
  }
  // Some alpha must be set and some must be less than full: a single pixel of 0x80 is enough. A
  // surface without pixels gives false.
  return any && !all;
}

}  // namespace

// The result refers into the icon, either to image or to scaled_. A later call for a new size can
// move or drop the scaled ones, so use it before asking again.
const Surface& Icon::AtSize(int width, int height) {
  if (width == image.width && height == image.height) return image;
  for (const Surface& s : scaled_)
    if (s.width == width && s.height == height) return s;
  // Drops the size that was made first, even if it was drawn a moment ago. New sizes are always
  // made from the original picture, so losses do not add up.
  if (scaled_.size() >= kScaledSizes) scaled_.erase(scaled_.begin());
  scaled_.push_back(raster::Resample(image, width, height));
  return scaled_.back();
}

// Takes its id first, so that nothing is stored when ids are spent.
HICON AddIcon(Gdi& gdi, Surface image, bool isIcon, POINT hotspot) {
  const uint32_t id = gdi.NewId();
  if (!id) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HICON();
  }
  auto icon = std::make_shared<Icon>();
  icon->id = id;
  icon->owner = gdi.CallerId();
  icon->isIcon = isIcon;
  icon->hotspot = hotspot;
  icon->image = std::move(image);
  gdi.icons.emplace(id, std::move(icon));
  return HICON(id);
}

// Hands out shared ownership: an icon destroyed while someone still holds it lives until they let
// go.
std::shared_ptr<Icon> FindIcon(Gdi& gdi, HICON handle) {
  auto it = gdi.icons.find(handle.value);
  if (it == gdi.icons.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

HICON CreateIconFromImage(const DecodedImage& image, int width, int height) {
  Gdi* gdi = GdiPtr();
  // The pixel count must match the sides, because SurfaceOf copies all three as they stand.
  if (!gdi || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) || width < 0 ||
      height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
    if (gdi) SetLastError(ERROR_INVALID_PARAMETER);
    return HICON();
  }
  Surface s = SurfaceOf(image);
  // Each side that is 0 keeps the picture's own, without regard to proportions: a 32 x 32 picture
  // asked for at 16 x 0 becomes 16 x 32.
  if ((width && width != s.width) || (height && height != s.height))
    s = raster::Resample(s, width ? width : s.width, height ? height : s.height);
  return AddIcon(*gdi, std::move(s), true, {0, 0});
}

// Each step runs only if the one before it found something, and *image is meant to be used only
// after true.
bool LoadResourcePicture(HMODULE module, LPCWSTR name, LPCWSTR type, DecodedImage* image) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  HRSRC r = FindResourceW(module, name, type);
  HGLOBAL data = r ? LoadResource(module, r) : HGLOBAL();
  const auto* bytes = data ? static_cast<const uint8_t*>(LockResource(data)) : nullptr;
  if (!bytes) return false;
  Gdi* gdi = GdiPtr();
  if (!gdi || !gdi->decoded->Decode(bytes, SizeofResource(module, r), image)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

}  // namespace kel

using namespace kel;

HICON CreateIconIndirect(const ICONINFO* info) {
  Gdi* gdi = GdiPtr();
  if (!gdi) return HICON();
  auto colour = info ? Find<BitmapObject>(*gdi, info->hbmColor, OBJ_BITMAP) : nullptr;
  auto mask = info && info->hbmMask ? Find<BitmapObject>(*gdi, info->hbmMask, OBJ_BITMAP) : nullptr;
  if (!colour || (info->hbmMask && !mask)) {  // two-colour icons (a mask only) are not made
    SetLastError(ERROR_INVALID_PARAMETER);
    return HICON();
  }
  // Must come before the copy below: image is taken by value and would not see bits pulled later.
  if (colour->KeepsOwnBits()) colour->PullBits();
  if (mask && mask->KeepsOwnBits()) mask->PullBits();
  Surface image = *colour->surface;
  // A colour bitmap with alpha of its own is used as it is and the mask is ignored.
  if (!HasAlpha(image)) {
    // The mask decides: white is transparent.
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        // Pixels beyond a smaller mask, or all of them when there is no mask, count as opaque. The
        // top byte of the mask pixel is left out of the comparison with white.
        const bool clear = mask && mask->surface->Contains(x, y) && (mask->surface->Row(y)[x] & 0xFFFFFF) == 0xFFFFFF;
        uint32_t& p = image.Row(y)[x];
        // Alpha becomes 0 or 0xFF and the colour stays, even under transparent pixels.
        p = clear ? (p & 0xFFFFFF) : (p | 0xFF000000u);
      }
  }
  return AddIcon(*gdi, std::move(image), info->fIcon != FALSE,
                 {static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)});
}

BOOL GetIconInfo(HICON handle, PICONINFO info) {
  Gdi* gdi = GdiPtr();
  auto icon = gdi ? FindIcon(*gdi, handle) : nullptr;
  if (!icon || !info) {
    if (gdi && icon) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Surface mask(icon->image.width, icon->image.height);
  // Only an alpha of exactly 0 turns white; a pixel with an alpha of 1 already counts as part of
  // the icon.
  for (size_t i = 0; i < mask.pixels.size(); ++i)
    mask.pixels[i] = (icon->image.pixels[i] >> 24) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
  info->fIcon = icon->isIcon;
  info->xHotspot = static_cast<DWORD>(icon->hotspot.x);
  info->yHotspot = static_cast<DWORD>(icon->hotspot.y);
  // Both bitmaps are new copies with handles of their own, so changing them leaves the icon as it
  // is.
  info->hbmColor = AddBitmap(*gdi, icon->image);
  info->hbmMask = AddBitmap(*gdi, std::move(mask));
  return info->hbmColor && info->hbmMask;
}

BOOL DrawIconEx(HDC handle, int x, int y, HICON iconHandle, int width, int height, UINT step, HBRUSH flickerFree,
                UINT flags) {
  Gdi* gdi = GdiPtr();
  DeviceContext* dc = gdi ? FindDC(*gdi, handle) : nullptr;
  auto icon = dc ? FindIcon(*gdi, iconHandle) : nullptr;
  if (!icon) return FALSE;
  // DI_NORMAL is the image and mask bits together, so this refuses flags with neither. A width or
  // height of 0 is allowed and means the icon's own.
  if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide || !(flags & DI_NORMAL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A hidden cursor counts as drawn, so callers see success.
  if (icon->hidden) return TRUE;
  // The reference stays good for the whole call because the local icon pointer keeps its owner
  // alive.
  const Surface& picture = icon->AtSize(width ? width : icon->image.width, height ? height : icon->image.height);
  DrawAccess a(*dc, true);
  COLORREF back;
  // The background is filled only when the brush yields a plain colour; otherwise the icon is
  // drawn over what is there.
  if (flickerFree && BrushColour(*gdi, flickerFree, &back))
    raster::FillBox(a.canvas, a.Box(x, y, static_cast<int64_t>(x) + picture.width, static_cast<int64_t>(y) + picture.height),
                    PixelOf(back), R2_COPYPEN);
  if ((flags & DI_NORMAL) == DI_NORMAL) {
    raster::DrawPicture(a.canvas, a.X(x), a.Y(y), picture, 255);
    return TRUE;
  }
  // Only the image (opaque) or only the mask (black where the icon shows).
  Surface part = picture;
  // Works on a copy, since picture is the icon's own cached surface. For the mask, an alpha of 128
  // or more becomes opaque black, and 127 or less becomes fully transparent and leaves the
  // background showing.
  for (uint32_t& p : part.pixels)
    p = (flags & DI_IMAGE) ? (p | 0xFF000000u) : ((p >> 24) >= 128 ? 0xFF000000u : 0u);
  raster::DrawPicture(a.canvas, a.X(x), a.Y(y), part, 255);
  return TRUE;
}

BOOL DestroyIcon(HICON handle) {
  Gdi* gdi = GdiPtr();
  auto icon = gdi ? FindIcon(*gdi, handle) : nullptr;
  if (!icon) return FALSE;
  // Destroying a stock icon reports success but keeps it. For others only the table's reference
  // goes, so one that is set as the cursor stays drawable.
  if (!icon->stock) gdi->icons.erase(icon->id);
  return TRUE;
}

KelLoadedImage LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
  Gdi* gdi = GdiPtr();
  if (!gdi) return {};
  if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  // Cursors go their own way: the size is checked above but not passed on, and the flags are
  // ignored.
  if (type == IMAGE_CURSOR) return {LoadCursorW(instance, name).value};
  if (type != IMAGE_ICON && type != IMAGE_BITMAP) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  DecodedImage image;
  if (!LoadResourcePicture(instance, name, type == IMAGE_ICON ? RT_ICON : RT_BITMAP, &image)) return {};
  if (type == IMAGE_ICON) {
    const int large = gdi->core.device.Options().profile.largeIcon;
    // The phone's large icon size fills in only the sides left at 0. Without this flag a 0 reaches
    // CreateIconFromImage and means the picture's own size.
    if (flags & LR_DEFAULTSIZE) {
      if (!width) width = large;
      if (!height) height = large;
    }
    return {CreateIconFromImage(image, width, height).value};
  }
  Surface s = SurfaceOf(image);
  if ((width && width != s.width) || (height && height != s.height))
    s = raster::Resample(s, width ? width : s.width, height ? height : s.height);
  return {AddBitmap(*gdi, std::move(s)).value};
}

// No size and no flags, so the icon keeps the size of its picture and is not brought to the
// phone's large icon size. A failed load gives a null handle.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name) { return HICON(LoadImageW(instance, name, IMAGE_ICON, 0, 0, 0)); }

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  return HBITMAP(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, 0));
}
