// The screen saver's status sprites, side by side on magenta (its transparent colour).
#pragma once

#include "paint.h"

namespace pictures {

// 94 x 17: missed call (x 0, 13 wide), envelope (13, 17), battery outline (30, 19), battery
// filling (49, 14), plug (63, 10), antenna (73, 10), signal bars (83, 11).
Canvas StatusSprites();

}  // namespace pictures
