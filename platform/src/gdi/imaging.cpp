// The imaging kit: pictures with straight alpha, from files or resources, drawn scaled.
#include "gdi/imaging.h"

#include <cstring>

#include <kelimage.h>

#include "gdi/dc.h"
#include "gdi/decoded_pictures.h"
#include "gdi/icons.h"
#include "gdi/objects.h"
#include <plat/files.h>
#include <plat/kernel.h>

using namespace kel;

namespace {

// The limit is inclusive: 32 << 20 is 33,554,432 bytes, and a file one byte larger is refused
// before its buffer is allocated.
constexpr DWORD kMaxFileBytes = 32u << 20;

// The pointer is borrowed from the table's unique_ptr, so it dangles once KelImageDestroy erases
// the entry.
KitImage* FindImage(Gdi& gdi, HKELIMAGE handle) {
  auto it = gdi.images.find(handle.value);
  if (it == gdi.images.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

KitImage* FindImage(HKELIMAGE handle) {
  Gdi* gdi = GdiPtr();
  return gdi ? FindImage(*gdi, handle) : nullptr;
}

bool ReadPhoneFile(LPCWSTR path, std::vector<uint8_t>* bytes) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE || !file) return false;
  const DWORD size = GetFileSize(file, nullptr);
  bool ok = size != INVALID_FILE_SIZE && size <= kMaxFileBytes;
  if (ok) {
    bytes->resize(size);
    DWORD read = 0;
    // A short read fails the load, so half a file never reaches the decoder. An empty file skips
    // ReadFile and succeeds with no bytes.
    ok = size == 0 || (ReadFile(file, bytes->data(), size, &read, nullptr) && read == size);
  }
  CloseHandle(file);
  return ok;
}

// Both loaders end here. A failed load also discards the picture loaded before it; the handle
// stays valid, with width and height 0, and keeps its opacity.
BOOL Take(KitImage& image, bool ok, const DecodedImage& decoded) {
  // Dropped on every load because KelImageDraw matches the scaled copy by size alone and would
  // otherwise draw the old picture at that size.
  image.scaled = Surface();
  if (!ok) {
    image.picture = Surface();
    return FALSE;
  }
  image.picture.width = decoded.width;
  image.picture.height = decoded.height;
  // Copied as bytes: an element-wise assign between the two vector types copies pixel by pixel.
  image.picture.pixels.resize(decoded.pixels.size());
  if (!decoded.pixels.empty())
    std::memcpy(image.picture.pixels.data(), decoded.pixels.data(), decoded.pixels.size() * sizeof(uint32_t));
  return TRUE;
}

}  // namespace

HKELIMAGE KelImageCreate() {
  Gdi* gdi = GdiPtr();
  const uint32_t id = gdi ? gdi->NewId() : 0;
  // An id of 0 means failure, so nothing enters the table and the caller gets a default handle.
  if (!id) return HKELIMAGE();
  auto image = std::make_unique<KitImage>();
  image->owner = gdi->CallerId();
  gdi->images.emplace(id, std::move(image));
  return HKELIMAGE(id);
}

BOOL KelImageLoadFile(HKELIMAGE handle, LPCWSTR path) {
  KitImage* image = FindImage(handle);
  if (!image) return FALSE;
  std::vector<uint8_t> bytes;
  DecodedImage decoded;
  const bool ok = path && ReadPhoneFile(path, &bytes) && GdiPtr()->decoded->Decode(bytes.data(), bytes.size(), &decoded);
  return Take(*image, ok, decoded);
}

BOOL KelImageLoadResource(HKELIMAGE handle, HMODULE module, LPCWSTR name, LPCWSTR type) {
  KitImage* image = FindImage(handle);
  if (!image) return FALSE;
  DecodedImage decoded;
  const bool ok = type && LoadResourcePicture(module, name, type, &decoded);
  return Take(*image, ok, decoded);
}

int KelImageWidth(HKELIMAGE handle) {
  KitImage* image = FindImage(handle);
  return image ? image->picture.width : 0;
}

int KelImageHeight(HKELIMAGE handle) {
  KitImage* image = FindImage(handle);
  return image ? image->picture.height : 0;
}

BOOL KelImageSetOpacity(HKELIMAGE handle, BYTE opacity) {
  KitImage* image = FindImage(handle);
  if (!image) return FALSE;
  // The scaled copy stays usable, since opacity is applied only as the picture is drawn.
  image->opacity = opacity;
  return TRUE;
}

BOOL KelImageDraw(HKELIMAGE handle, HDC dcHandle, int x, int y, int width, int height) {
  Gdi* gdi = GdiPtr();
  KitImage* image = gdi ? FindImage(*gdi, handle) : nullptr;
  DeviceContext* dc = image ? FindDC(*gdi, dcHandle) : nullptr;
  if (!dc) return FALSE;
  // -1 asks for the picture's own side, so it passes here and is replaced below; a size of 0 draws
  // nothing yet succeeds.
  if (width < -1 || height < -1 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const Surface& own = image->picture;
  if (width == -1) width = own.width;
  if (height == -1) height = own.height;
  if (width == 0 || height == 0 || own.width == 0 || own.height == 0) return TRUE;
  const Surface* picture = &own;
  if (width != own.width || height != own.height) {
    // One copy is kept. A 100 x 50 picture drawn at 200 x 100 is resampled once and reused until
    // another scaled size replaces it; drawing at 100 x 50 bypasses the copy and leaves it in
    // place.
    if (image->scaled.width != width || image->scaled.height != height) image->scaled = raster::Resample(own, width, height);
    picture = &image->scaled;
  }
  DrawAccess a(*dc, true);
  raster::DrawPicture(a.canvas, a.X(x), a.Y(y), *picture, image->opacity);
  return TRUE;
}

BOOL KelImageDestroy(HKELIMAGE handle) {
  Gdi* gdi = GdiPtr();
  if (!gdi || !FindImage(*gdi, handle)) return FALSE;
  // Erasing the entry frees the KitImage along with its picture and scaled copy.
  gdi->images.erase(handle.value);
  return TRUE;
}
