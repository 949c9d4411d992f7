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

void FreeDigitPictures() {
  AppState* app = GetAppState();
  for (DigitPicture& picture : app->digits) {
    FreeBufferDC(&picture.dc, &picture.bitmap, &picture.old);
    picture = DigitPicture{};
  }
}

// The picture of this thread for these colours and this form, made (or a slot taken over) when
// there is none; null when the phone cannot give one.
static DigitPicture* DigitPictureFor(HDC like, COLORREF fore, COLORREF back, int small) {
  AppState* app = GetAppState();
  DWORD thread = GetCurrentThreadId();
  DigitPicture* free = nullptr;
  for (DigitPicture& picture : app->digits) {
    if (picture.thread == thread && picture.fore == fore && picture.back == back && picture.small == small)
      return &picture;
    if (!free && !picture.thread) free = &picture;
  }
  // Every slot taken: the first of this thread's gives way; another thread's slots are left alone.
  for (DigitPicture& picture : app->digits)
    if (!free && picture.thread == thread) free = &picture;
  if (!free) return nullptr;
  FreeBufferDC(&free->dc, &free->bitmap, &free->old);
  *free = DigitPicture{};
  int width = small ? 5 : 7, height = small ? 7 : 9;
  free->dc = CreateCompatibleDC(like);
  free->bitmap = CreateCompatibleBitmap(like, width * 10, height);
  if (!free->dc || !free->bitmap) {
    FreeBufferDC(&free->dc, &free->bitmap, &free->old);
    return nullptr;
  }
  free->old = SelectObject(free->dc, free->bitmap);
  free->thread = thread;
  free->fore = fore;
  free->back = back;
  free->small = small;
  return free;
}

void DrawSmallDigit(HDC dc, int digit, int x, int y, COLORREF fore, COLORREF back) {
  if (digit < 0 || digit > 9) return;
  int small = GetAppState()->rowH == 20;
  const char* const* rows = small ? kSmallDigits[digit] : kLargeDigits[digit];
  int w = small ? 3 : 5, h = small ? 5 : 7, top = small ? y : y - 2;
  DigitPicture* picture = DigitPictureFor(dc, fore, back, small);
  if (!picture) {
    PaintDigitCell(dc, rows, w, h, x, top, fore, back);
    return;
  }
  if (!picture->painted[digit]) {
    PaintDigitCell(picture->dc, rows, w, h, digit * (w + 2), 0, fore, back);
    picture->painted[digit] = 1;
  }
  BitBlt(dc, x, top, w + 2, h + 2, picture->dc, digit * (w + 2), 0, SRCCOPY);
}
