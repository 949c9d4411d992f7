// The soft-key bar within the platform: made from a menu-bar template (SHCreateMenuBar) or from
// a description (the message box's), and how a window with a bar hands it the soft keys.
#pragma once

#include "controls/templates.h"
#include <aygshell.h>

namespace kel {

// A bar for owner on the calling thread: across the bottom row, kept in front of its owner, shown
// without taking the foreground unless flags has SHCMBF_HIDDEN. Null when it cannot be made.
HWND CreateSoftKeyBar(HWND owner, const BarTemplate& tmpl, DWORD flags, COLORREF background);

// Gives a soft-key press or release (VK_F1 / VK_F2) that reached window to window's bar; false
// when it has none or the key is no soft key.
bool SoftKeyToBar(HWND window, UINT message, WPARAM vk);

}  // namespace kel
