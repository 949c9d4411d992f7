// AlphaBlend, which programs reach only through GetProcAddressW on coredll.dll.
#pragma once

#include <plat/gdi.h>

namespace kel {

BOOL WINAPI AlphaBlendEntry(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                            int srcWidth, int srcHeight, BLENDFUNCTION blend);

}  // namespace kel
