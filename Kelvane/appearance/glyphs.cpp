// The 7 x 7 pixel glyphs of menus and bars (arrows, marks, the logo), drawn cell by cell.
#include "appearance/drawing.h"

// Rows top to bottom; X is a set cell.
static const char* const kGlyphs[GLYPH_COUNT][7] = {
    {"XX...XX", "XXX.XXX", ".XXXXX.", "..XXX..", ".XXXXX.", "XXX.XXX", "XX...XX"},  // 0
    {"XXXXXXX", "XXXXXXX", "XXXXXXX", "X.....X", "X.....X", "X.....X", "XXXXXXX"},  // 1
    {"XXXXXXX", "X..X..X", "X..X..X", "XXXXXXX", "X..X..X", "X..X..X", "XXXXXXX"},  // 2
    {".X.....", ".XX....", ".XXX...", ".XXXX..", ".XXX...", ".XX....", ".X....."},  // 3
    {".....X.", "....XX.", "...XXX.", "..XXXX.", "...XXX.", "....XX.", ".....X."},  // 4
    {".......", ".......", "XXXXXXX", ".XXXXX.", "..XXX..", "...X...", "......."},  // 5
    {".......", "...X...", "..XXX..", ".XXXXX.", "XXXXXXX", ".......", "......."},  // 6
    {"XXXXXXX", "X.....X", "X.XXX.X", "X.XXX.X", "X.XXX.X", "X.....X", "XXXXXXX"},  // 7
    {".......", ".X.X...", "..X.X..", "...X.X.", "..X.X..", ".X.X...", "......."},  // 8
    {".......", "..X.X..", ".XX.XX.", "XXX.XXX", ".XX.XX.", "..X.X..", "......."},  // 9
    {".......", ".X..XXX", "XX....X", ".X..XXX", ".X..X..", "XXX.XXX", "......."},  // 10
    {".XXX...", "X...X..", "X...X..", "X...X..", ".XXXX..", ".....X.", "......X"},  // 11
    {".......", "......X", ".....XX", "X...XX.", "XX.XX..", ".XXX...", "..X...."},  // 12
    {"XXXXXX.", ".....X.", ".....X.", "XXXXXX.", "X......", "X......", "XXXXXXX"},  // 13
    {"XXXXXXX", "......X", "......X", "XXXXXXX", "X......", "X......", "X......"},  // 14
};

// Each set cell costs one SetPixel call, with (x, y) as the top left corner of the glyph. For
// GLYPH_RIGHT, row 0 sets only (x + 1, y), and row 3 sets x + 1 to x + 4 at y + 3. Because clear
// cells are skipped, a caller that swaps one glyph for another in the same place must repaint the
// background first, or pixels of the old one remain.
void DrawGlyph(HDC dc, int glyph, int x, int y, COLORREF colour) {
  // The index goes straight into kGlyphs, so an unknown glyph draws nothing instead of reading
  // outside the table.
  if (glyph < 0 || glyph >= GLYPH_COUNT) return;
  // Both loops rely on seven rows of seven characters for every glyph.
  for (int row = 0; row < 7; ++row)
    for (int column = 0; column < 7; ++column)
      if (kGlyphs[glyph][row][column] == 'X') SetPixel(dc, x + column, y + row, colour);
}
