// The pictures of the imaging kit (kelimage.h).
#pragma once

#include <kel/surface.h>
#include <plat/types.h>

namespace kel {

struct KitImage {
  DWORD owner = 0;
  Surface picture;  // straight alpha; empty until something loads
  BYTE opacity = 255;
  Surface scaled;  // the last scaled copy drawn, kept for the next draw of that size
};

}  // namespace kel
