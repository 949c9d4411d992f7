// Pictures of the phone's screen for the host: the composed screen (Framebuffer in kel/screen.h),
// any surface, or what a DC can draw on, saved as PNG files.
#pragma once

#include <filesystem>

#include <kel/surface.h>
#include <plat/types.h>

namespace kel {

// Writes the surface as an opaque PNG (what is seen; alpha is left out). False when the file
// cannot be written.
bool SaveScreenshot(const Surface& surface, const std::filesystem::path& png);
// The same for the area a DC draws on (its clip rectangle), on the phone that is on.
bool SaveScreenshot(HDC dc, const std::filesystem::path& png);

}  // namespace kel
