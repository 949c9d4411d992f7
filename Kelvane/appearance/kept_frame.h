// A window's frame drawn over the screen behind it, kept with the screen it was drawn over: an
// opening over the same screen, at the same place and from the same inputs (colours, sizes),
// copies the kept frame instead of drawing it again. The launcher's popup and the plugin viewer
// each keep one in AppState; only its bitmaps take memory besides.
#pragma once

#include <windows.h>

#define KEPT_FRAME_INPUTS 6

struct KeptFrame {
  int made;                         // the buffers below exist
  int x, y, width, height;          // the screen area it was drawn over
  DWORD inputs[KEPT_FRAME_INPUTS];  // what else it was drawn from
  int last;                         // the capture the kept frame was drawn over, 0 or 1; -1 none
  int pending;                      // the capture a frame is being drawn over for KeepFrame; -1 none
  HDC captureDC[2];                 // the screen behind at the last two openings
  HBITMAP captureBitmap[2];
  HGDIOBJ captureOld[2];
  DWORD* capture[2];
  HDC dc;                           // the frame drawn over capture[last]
  HBITMAP bitmap;
  HGDIOBJ old;
};

// Puts the screen's area (x, y, width, height) into dc, the frame's buffer of that size. When
// the kept frame was drawn over the same screen from the same inputs, copies it into dc instead
// and returns 1; otherwise returns 0, and the caller draws the frame over the screen in dc and
// hands it to KeepFrame.
int ReuseKeptFrame(KeptFrame* kept, HDC dc, int x, int y, int width, int height, const DWORD inputs[KEPT_FRAME_INPUTS]);
// Keeps the frame just drawn in dc, after ReuseKeptFrame gave 0.
void KeepFrame(KeptFrame* kept, HDC dc);
// Lets the buffers go; the record is as new (zeroed) afterwards.
void FreeKeptFrame(KeptFrame* kept);
