// Whole-pixel shapes only: the program leaves out every pixel that is exactly magenta, so no
// edge may blend into it.
#include "status.h"

namespace pictures {

namespace {

const Colour kMagenta = Hex(0xFF00FF);
const Colour kLight = Hex(0xF0F0F0);
const Colour kGrey = Hex(0xA0A0A0);
const Colour kGreen = Hex(0x40D040);
const Colour kRed = Hex(0xF04040);

void Box(Canvas& c, int x0, int y0, int x1, int y1, Colour colour) {
  c.Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1), colour);
}

// A handset lying on its back, with a small cross above it: the call that was missed.
void MissedCall(Canvas& c, int x) {
  Box(c, x + 1, 9, x + 12, 11, kLight);   // the grip
  Box(c, x + 1, 11, x + 4, 15, kLight);   // the ear piece
  Box(c, x + 9, 11, x + 12, 15, kLight);  // the mouth piece
  for (int i = 0; i < 5; ++i) {
    c.SetPixel(x + 4 + i, 2 + i, kRed);
    c.SetPixel(x + 8 - i, 2 + i, kRed);
  }
}

void Envelope(Canvas& c, int x) {
  Box(c, x + 1, 3, x + 16, 14, kLight);
  Box(c, x + 2, 4, x + 15, 13, kGrey);
  for (int i = 0; i < 7; ++i) {  // the flap's two edges meeting in the middle
    c.SetPixel(x + 2 + i, 4 + i * 5 / 7, kLight);
    c.SetPixel(x + 14 - i, 4 + i * 5 / 7, kLight);
  }
}

// The nub on the left, so that the filling grows from the right end of the outline.
void BatteryOutline(Canvas& c, int x) {
  Box(c, x + 0, 6, x + 3, 11, kLight);
  Box(c, x + 3, 3, x + 19, 14, kLight);
  Box(c, x + 4, 4, x + 18, 13, kMagenta);
}

void BatteryFilling(Canvas& c, int x) {
  Box(c, x + 1, 5, x + 13, 12, kGreen);
}

void Plug(Canvas& c, int x) {
  Box(c, x + 2, 2, x + 4, 6, kLight);  // the pins
  Box(c, x + 6, 2, x + 8, 6, kLight);
  Box(c, x + 1, 6, x + 9, 11, kLight);  // the body
  Box(c, x + 4, 11, x + 6, 16, kLight);  // the cable
}

// Only the left four of its ten columns: the signal bars end at the same right edge and, at full
// signal, begin right after it.
void Antenna(Canvas& c, int x) {
  Box(c, x + 0, 2, x + 4, 4, kLight);    // the head
  Box(c, x + 1, 4, x + 3, 16, kLight);   // the mast
}

// Five bars rising to the right, each two columns and a gap.
void SignalBars(Canvas& c, int x) {
  for (int bar = 0; bar < 5; ++bar) {
    int left = x + bar * 2 + (bar > 0 ? bar - 1 : 0);
    int top = 13 - bar * 3;
    Box(c, left, top, left + 2 > x + 11 ? x + 11 : left + 2, 16, kLight);
  }
}

}  // namespace

Canvas StatusSprites() {
  Canvas c(94, 17);
  Box(c, 0, 0, 94, 17, kMagenta);
  MissedCall(c, 0);
  Envelope(c, 13);
  BatteryOutline(c, 30);
  BatteryFilling(c, 49);
  Plug(c, 63);
  Antenna(c, 73);
  SignalBars(c, 83);
  return c;
}

}  // namespace pictures
