#include "appearance/kept_frame.h"

#include <string.h>

#include "appearance/drawing.h"

void FreeKeptFrame(KeptFrame* kept) {
  for (int i = 0; i < 2; ++i) {
    if (kept->captureDC[i]) {
      SelectObject(kept->captureDC[i], kept->captureOld[i]);
      DeleteDC(kept->captureDC[i]);
    }
    if (kept->captureBitmap[i]) DeleteObject(kept->captureBitmap[i]);
  }
  if (kept->dc) {
    SelectObject(kept->dc, kept->old);
    DeleteDC(kept->dc);
  }
  if (kept->bitmap) DeleteObject(kept->bitmap);
  *kept = KeptFrame{};
}

// Buffers for a frame of this size, made anew when the size changed; 0 when the phone has none
// to give (the frame is then simply drawn).
static int MakeBuffers(KeptFrame* kept, HDC like, int width, int height) {
  if (kept->made && (kept->width != width || kept->height != height)) FreeKeptFrame(kept);
  if (kept->made) return 1;
  FreeKeptFrame(kept);  // what a failed attempt made
  kept->width = width;
  kept->height = height;
  kept->last = kept->pending = -1;
  int made = 1;
  for (int i = 0; i < 2; ++i) {
    kept->captureDC[i] = CreateCompatibleDC(like);
    kept->captureBitmap[i] = CreatePixelBitmap(like, width, height, &kept->capture[i]);
    made = made && kept->captureDC[i] && kept->captureBitmap[i];
    if (kept->captureDC[i] && kept->captureBitmap[i])
      kept->captureOld[i] = SelectObject(kept->captureDC[i], kept->captureBitmap[i]);
  }
  kept->dc = CreateCompatibleDC(like);
  kept->bitmap = CreateCompatibleBitmap(like, width, height);
  made = made && kept->dc && kept->bitmap;
  if (kept->dc && kept->bitmap) kept->old = SelectObject(kept->dc, kept->bitmap);
  if (!made) {
    FreeKeptFrame(kept);
    return 0;
  }
  kept->made = 1;
  return 1;
}

int ReuseKeptFrame(KeptFrame* kept, HDC dc, int x, int y, int width, int height, const DWORD inputs[KEPT_FRAME_INPUTS]) {
  HDC screen = GetDC(HWND());
  if (!MakeBuffers(kept, dc, width, height)) {
    BitBlt(dc, 0, 0, width, height, screen, x, y, SRCCOPY);
    ReleaseDC(HWND(), screen);
    return 0;
  }
  int next = kept->last == 0 ? 1 : 0;
  BitBlt(kept->captureDC[next], 0, 0, width, height, screen, x, y, SRCCOPY);
  ReleaseDC(HWND(), screen);
  if (kept->last >= 0 && kept->x == x && kept->y == y && memcmp(kept->inputs, inputs, sizeof(kept->inputs)) == 0 &&
      memcmp(kept->capture[next], kept->capture[kept->last], static_cast<size_t>(width) * height * sizeof(DWORD)) == 0) {
    BitBlt(dc, 0, 0, width, height, kept->dc, 0, 0, SRCCOPY);
    return 1;
  }
  BitBlt(dc, 0, 0, width, height, kept->captureDC[next], 0, 0, SRCCOPY);
  // The kept frame is no longer what this screen and these inputs give; KeepFrame takes the new one.
  kept->last = -1;
  kept->pending = next;
  kept->x = x;
  kept->y = y;
  memcpy(kept->inputs, inputs, sizeof(kept->inputs));
  return 0;
}

void KeepFrame(KeptFrame* kept, HDC dc) {
  if (!kept->made || kept->pending < 0) return;
  BitBlt(kept->dc, 0, 0, kept->width, kept->height, dc, 0, 0, SRCCOPY);
  kept->last = kept->pending;
  kept->pending = -1;
}
