// The cursor: on a keypad phone only the wait cursor shows, as a spinner over the middle of the
// screen, drawn by the compositor on top of everything while it is set.
#pragma once

#include "gdi/gdi_state.h"
#include <kel/surface.h>

namespace kel {

// Creates the stock cursors of a new phone's drawing layer.
void CreateStockCursors(Gdi& gdi);
// The picture of the cursor that is set (straight alpha), or null when none shows. Valid until
// the next SetCursor.
const Surface* CurrentCursorImage();
// Where the cursor shows on a screen of that size (empty when none shows).
RECT CursorArea(int screenWidth, int screenHeight);
// Draws the cursor that is set, if any, centred on a composed screen, within area (the part of
// the screen just composed).
void DrawCursorOverlay(Surface& screen, const RECT& area);

}  // namespace kel
