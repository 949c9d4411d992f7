// The gadgets' pictures: the icons of the built-in gadgets and of the two gadget libraries, and
// the web search gadget's strip of engine marks.
#pragma once

#include "paint.h"

namespace pictures {

// 22 x 22 icons.
Canvas VolumeIcon();
Canvas KeylockIcon();
Canvas ProfilesIcon();
Canvas LauncherIcon();
Canvas ClockIcon();
Canvas SearchIcon();
// 64 x 16: three engine marks and, at x = 48, the search symbol, on white (drawn transparent).
Canvas EngineStrip();

}  // namespace pictures
