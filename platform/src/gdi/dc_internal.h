// What the window manager needs of the drawing layer: device contexts on window surfaces and on
// the screen. The window manager owns the surfaces; a DC keeps its surface alive while it exists.
#pragma once

#include <memory>

#include <kel/surface.h>
#include <plat/types.h>

namespace kel {

// A DC that draws into surface with its origin at `origin` (the window's client or window
// rectangle within the surface) and everything clipped to `clip` (surface coordinates). window
// is the window the DC belongs to (null for the screen). The DC starts with the stock objects
// selected, as on the phone.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip, HWND window);
// Ends a DC made by CreateSurfaceDC (ReleaseDC and EndPaint use it). False for another DC.
bool DestroySurfaceDC(HDC dc);
// The window a DC belongs to, or null.
HWND WindowOfDC(HDC dc);

}  // namespace kel
