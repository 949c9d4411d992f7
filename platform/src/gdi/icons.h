// Icons and cursors: pictures with straight alpha, drawn over what is there.
#pragma once

#include <memory>
#include <vector>

#include "gdi/gdi_state.h"
#include "gdi/image/image_codec.h"
#include <kel/surface.h>

namespace kel {

struct Icon {
  uint32_t id = 0;
  DWORD owner = 0;
  bool stock = false;
  bool isIcon = true;
  POINT hotspot{0, 0};
  Surface image;  // straight alpha
  bool hidden = false;  // a cursor that shows nothing (the arrow, on a phone without a pointer)

  // The picture at another size; the last few sizes drawn are kept.
  const Surface& AtSize(int width, int height);

 private:
  std::vector<Surface> scaled_;
};

// A new icon of a picture, owned by the caller. Null when ids are spent.
HICON AddIcon(Gdi& gdi, Surface image, bool isIcon, POINT hotspot);
// The icon of a handle, or null with the last error set.
std::shared_ptr<Icon> FindIcon(Gdi& gdi, HICON icon);
// An icon of a decoded picture, at width x height (0 x 0: its own size); for the shell's icons too.
HICON CreateIconFromImage(const DecodedImage& image, int width, int height);
// Decodes a picture (PNG or BMP file bytes) from a module's resources.
bool LoadResourcePicture(HMODULE module, LPCWSTR name, LPCWSTR type, DecodedImage* image);

}  // namespace kel
