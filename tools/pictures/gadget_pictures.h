// The gadgets' pictures: the icons of the built-in gadgets, of the two gadget libraries and of
// the example gadget, and the web search gadget's strip of engine marks.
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
// The example gadget's icon, kept beside its source.
Canvas TallyIcon();
// 64 x 16: three engine marks and, at x = 48, the search symbol, on white (drawn transparent).
Canvas EngineStrip();

}  // namespace pictures
