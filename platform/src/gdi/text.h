// Lines of text: measuring and drawing runs of UTF-16 text in a font face.
#pragma once

#include <string_view>

#include "gdi/font_cache.h"
#include "gdi/raster.h"

namespace kel {

// Calls f(character, index of its first code unit, code units it takes) for each character;
// a lone surrogate is U+FFFD.
template <class F>
void ForEachChar(std::u16string_view text, F f) {
  for (size_t i = 0; i < text.size();) {
    char32_t c = text[i];
    size_t n = 1;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      n = 2;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    f(c, i, n);
    i += n;
  }
}

int TextWidth(FontFace& face, std::u16string_view text);

struct TextPaint {
  uint32_t colour = 0;
  bool opaque = false;  // fill the text's cell with the background first
  uint32_t background = 0;
  bool underline = false;
  bool strikeout = false;
  long underlineAt = -1;     // the code unit of one character to underline (a prefix), or -1
  const int* advances = nullptr;  // per code unit, instead of the font's
};

// Draws a line with its cell's top left at (x, y); anti-aliased glyphs blend the colour over what
// is there by their coverage.
void DrawTextLine(const raster::Canvas& canvas, FontFace& face, int64_t x, int64_t y, std::u16string_view text,
                  const TextPaint& paint);

}  // namespace kel
