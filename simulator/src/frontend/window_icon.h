// The window's icon: a small phone, drawn here.
#pragma once

#include <SDL.h>

namespace kel::sim {

// A 32 x 32 picture for SDL_SetWindowIcon; null when SDL cannot make one. The caller frees it.
SDL_Surface* MakeWindowIcon();

}  // namespace kel::sim
