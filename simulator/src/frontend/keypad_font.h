// A 5 x 7 pixel font for the keypad's labels: capitals, digits and the keypad's signs.
#pragma once

#include <cstdint>

namespace kel::sim {

// The seven rows of a character (bit 4 the left column), or null for one it does not have.
const uint8_t* KeypadGlyph(char c);

}  // namespace kel::sim
