// Invalidation and painting within the window manager.
#pragma once

#include "user/window_manager.h"

namespace kel {

// Adds an area (client coordinates; null for all of it) to the window's update area and wakes
// its thread, whose message loop then gets WM_PAINT.
void InvalidateWindow(Window& window, const RECT* clientRect, bool erase);
// Paints the window at once when it needs it, then, when asked, its children (UpdateWindow).
void PaintNow(HWND hwnd, bool children);

}  // namespace kel
