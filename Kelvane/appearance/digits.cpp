// The small digits of the tray clock and the status displays, in two forms by bar height.
#include "appearance/drawing.h"
#include "core/app_state.h"

// 3 x 5, for 20-pixel status bars.
static const char* const kSmallDigits[10][5] = {
    {"XXX", "X.X", "X.X", "X.X", "XXX"},  // 0
    {".X.", "XX.", ".X.", ".X.", "XXX"},  // 1
    {"XXX", "..X", "XXX", "X..", "XXX"},  // 2
    {"XXX", "..X", ".XX", "..X", "XXX"},  // 3
    {"X.X", "X.X", "XXX", "..X", "..X"},  // 4
    {"XXX", "X..", "XXX", "..X", "XXX"},  // 5
    {"XXX", "X..", "XXX", "X.X", "XXX"},  // 6
    {"XXX", "..X", "..X", ".X.", ".X."},  // 7
    {"XXX", "X.X", "XXX", "X.X", "XXX"},  // 8
    {"XXX", "X.X", "XXX", "..X", "XXX"},  // 9
};
// 5 x 7, for other bar heights.
static const char* const kLargeDigits[10][7] = {
    {"XXXXX", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXXX"},  // 0
    {"..X..", ".XX..", "..X..", "..X..", "..X..", "..X..", ".XXX."},  // 1
    {"XXXXX", "....X", "....X", "XXXXX", "X....", "X....", "XXXXX"},  // 2
    {"XXXXX", "....X", "....X", ".XXXX", "....X", "....X", "XXXXX"},  // 3
    {"X...X", "X...X", "X...X", "XXXXX", "....X", "....X", "....X"},  // 4
    {"XXXXX", "X....", "X....", "XXXXX", "....X", "....X", "XXXXX"},  // 5
    {"XXXXX", "X....", "X....", "XXXXX", "X...X", "X...X", "XXXXX"},  // 6
    {"XXXXX", "....X", "....X", "...X.", "..X..", ".X...", ".X..."},  // 7
    {"XXXXX", "X...X", "X...X", "XXXXX", "X...X", "X...X", "XXXXX"},  // 8
    {"XXXXX", "X...X", "X...X", "XXXXX", "....X", "....X", "XXXXX"},  // 9
};

// Paints the whole cell: a one-pixel border and the clear cells in back, the set cells in fore.
static void PaintDigitCell(HDC dc, const char* const* rows, int width, int height, int x, int y,
                           COLORREF fore, COLORREF back) {
  for (int row = 0; row < height + 2; ++row)
    for (int column = 0; column < width + 2; ++column) {
      bool inside = row >= 1 && row <= height && column >= 1 && column <= width;
      bool set = inside && rows[row - 1][column - 1] == 'X';
      SetPixel(dc, x + column, y + row, set ? fore : back);
    }
}

void DrawSmallDigit(HDC dc, int digit, int x, int y, COLORREF fore, COLORREF back) {
  if (digit < 0 || digit > 9) return;
  if (GetAppState()->rowH == 20)
    PaintDigitCell(dc, kSmallDigits[digit], 3, 5, x, y, fore, back);
  else
    PaintDigitCell(dc, kLargeDigits[digit], 5, 7, x, y - 2, fore, back);
}
