/*
 * Holds the keypad as one table of labels and phone key codes. Drawing, finding the button under a
 * point and finding the button of a key all take their places from RectAt, so the picture and the
 * hit test agree. PhoneKey stands apart: it maps host keys to the same codes without looking at
 * the table. A code of 0 means no key throughout.
 */
#include "frontend/keypad.h"

#include <cstring>
#include <iterator>

#include "frontend/keypad_font.h"

namespace kel::sim {

namespace {

struct Button {
  const char* label;
  uint8_t vk;
};

// The keypad, row by row, three to a row (0: no button).
constexpr Button kKeypad[kKeypadRows][kKeypadColumns] = {
    {{"L SOFT", 0x70}, {"^", 0x26}, {"R SOFT", 0x71}},
    {{"<", 0x25}, {"OK", 0x0D}, {">", 0x27}},
    {{"TALK", 0x72}, {"v", 0x28}, {"END", 0x73}},
    {{"HOME", 0x5B}, {"BACK", 0x1B}, {"LOCK", 0xC6}},
    {{"1", '1'}, {"2 ABC", '2'}, {"3 DEF", '3'}},
    {{"4 GHI", '4'}, {"5 JKL", '5'}, {"6 MNO", '6'}},
    {{"7 PQRS", '7'}, {"8 TUV", '8'}, {"9 WXYZ", '9'}},
    {{"*", 0x77}, {"0", '0'}, {"#", 0x78}},
    {{"VOL+", 0x75}, {"VOL-", 0x76}, {"REC", 0x79}},
    {{"POWER", 0xDF}, {"", 0}, {"", 0}},
};

// A button and its gap take 92 pixels across and 44 down, so row 1, column 2 starts at (184, 44).
SDL_Rect RectAt(int row, int column) {
  return SDL_Rect{column * (kButtonWidth + kButtonGap), row * (kButtonHeight + kButtonGap), kButtonWidth,
                  kButtonHeight};
}

// Makes the pixels opaque. Nothing is clipped, so the rectangle must lie inside the keypad's
// picture.
void Fill(std::vector<uint32_t>& pixels, const SDL_Rect& r, uint32_t rgb) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) pixels[static_cast<size_t>(y) * kKeypadWidth + x] = 0xFF000000u | rgb;
}

// A label centred in a box, each font pixel drawn as a 2 x 2 square.
void Label(std::vector<uint32_t>& pixels, const char* text, const SDL_Rect& box) {
  constexpr int kDot = 2, kAdvance = 6 * kDot;
  // The blank after the last character is left out: "2 ABC" is 5 * 12 - 2 = 58 wide and starts 13
  // pixels into an 84 wide button. Seven characters (82) still fit; eight (94) would start left of
  // the box.
  const int width = static_cast<int>(std::strlen(text)) * kAdvance - kDot;
  int x = box.x + (box.w - width) / 2;
  const int y = box.y + (box.h - 7 * kDot) / 2;
  for (const char* c = text; *c; ++c, x += kAdvance) {
    const uint8_t* rows = KeypadGlyph(*c);
    // A character without a glyph leaves a full blank, since the loop's step still moves x.
    if (!rows) continue;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (rows[row] & (0x10 >> col)) Fill(pixels, SDL_Rect{x + col * kDot, y + row * kDot, kDot, kDot}, 0xFFFFFF);
  }
}

}  // namespace

// A rectangle's right and bottom edges lie outside it, so x = 84 to 91, the first gap, hits
// nothing.
uint8_t KeypadButtonAt(int x, int y) {
  const SDL_Point p{x, y};
  for (int row = 0; row < kKeypadRows; ++row)
    for (int column = 0; column < kKeypadColumns; ++column) {
      const SDL_Rect r = RectAt(row, column);
      if (kKeypad[row][column].vk && SDL_PointInRect(&p, &r)) return kKeypad[row][column].vk;
    }
  return 0;
}

// Leaves *rect alone when it returns false. Key 0 has to be refused, or it would match the empty
// cells beside POWER.
bool KeypadButtonRect(uint8_t vk, SDL_Rect* rect) {
  for (int row = 0; row < kKeypadRows; ++row)
    for (int column = 0; column < kKeypadColumns; ++column)
      if (vk && kKeypad[row][column].vk == vk) {
        *rect = RectAt(row, column);
        return true;
      }
  return false;
}

std::vector<uint32_t> KeypadPicture(bool pressed) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kKeypadWidth) * kKeypadHeight, 0);
  for (int row = 0; row < kKeypadRows; ++row)
    for (int column = 0; column < kKeypadColumns; ++column) {
      const Button& b = kKeypad[row][column];
      if (!b.vk) continue;
      Fill(pixels, RectAt(row, column), pressed ? kPressedColour : kButtonColour);
      Label(pixels, b.label, RectAt(row, column));
    }
  return pixels;
}

uint8_t PhoneKey(const SDL_Keysym& k) {
  const bool shift = (k.mod & KMOD_SHIFT) != 0;
  switch (k.sym) {
    case SDLK_F1: return 0x70;
    case SDLK_F2: return 0x71;
    case SDLK_F3: return 0x72;
    case SDLK_UP: return 0x26;
    case SDLK_DOWN: return 0x28;
    case SDLK_LEFT: return 0x25;
    case SDLK_RIGHT: return 0x27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE: return 0x1B;
    case SDLK_HOME: return 0x5B;
    case SDLK_END: return 0x73;
    case SDLK_ASTERISK:
    case SDLK_KP_MULTIPLY: return 0x77;
    case SDLK_HASH: return 0x78;
    case SDLK_PLUS:
    case SDLK_KP_PLUS: return 0x75;
    // The symbol is that of the unshifted key, so where + shares a key with =, Shift decides. The
    // same goes for * on 8 and # on 3 below.
    case SDLK_EQUALS: return shift ? 0x75 : 0;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return 0x76;
    case SDLK_l: return 0xC6;
    case SDLK_p: return 0xDF;
    case SDLK_r: return 0x79;
    case SDLK_8: return shift ? 0x77 : '8';
    case SDLK_3: return shift ? 0x78 : '3';
    default: break;
  }
  // 8 and 3 have returned above. The other digits rely on SDL numbering them in sequence; the
  // number pad runs from 1 to 9 with 0 after the 9, hence its own test.
  if (k.sym >= SDLK_0 && k.sym <= SDLK_9) return static_cast<uint8_t>('0' + (k.sym - SDLK_0));
  if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_9) return static_cast<uint8_t>('1' + (k.sym - SDLK_KP_1));
  if (k.sym == SDLK_KP_0) return '0';
  return 0;
}

}  // namespace kel::sim
