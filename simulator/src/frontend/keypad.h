// The window's keypad: the drawn buttons, where they are, their picture, and the host keys that
// press them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kel::sim {

inline constexpr int kButtonWidth = 84;
inline constexpr int kButtonHeight = 36;
inline constexpr int kButtonGap = 8;
inline constexpr int kKeypadColumns = 3;
inline constexpr int kKeypadRows = 10;
inline constexpr int kKeypadWidth = kKeypadColumns * (kButtonWidth + kButtonGap) - kButtonGap;
inline constexpr int kKeypadHeight = kKeypadRows * (kButtonHeight + kButtonGap) - kButtonGap;

// The colours of a button at rest and pressed, 0xRRGGBB.
inline constexpr uint32_t kButtonColour = 0x4A525C;
inline constexpr uint32_t kPressedColour = 0x6C9CE0;

// The phone key of the button at (x, y) within the keypad; 0 for none.
uint8_t KeypadButtonAt(int x, int y);
// The rectangle of a phone key's button within the keypad; false for a key without one.
bool KeypadButtonRect(uint8_t vk, SDL_Rect* rect);
// The keypad's picture, kKeypadWidth x kKeypadHeight 0xAARRGGBB pixels, every button at rest
// or every button pressed.
std::vector<uint32_t> KeypadPicture(bool pressed);

// The phone key of a host key; 0 for none.
uint8_t PhoneKey(const SDL_Keysym& key);

}  // namespace kel::sim
