// The gadgets' pictures, drawn on a 22-pixel grid with the painter's smoothing.
#include "gadget_pictures.h"

#include <cmath>

namespace pictures {

namespace {

// An edge comes from painting a shape in this colour and then a slightly smaller one over it, so
// the order of the calls decides what shows.
const Colour kOutline = Hex(0x27313d);
const Colour kAccent = Hex(0x2f7fd8);
const Colour kLight = Hex(0xf4f7fb);
const Colour kWarm = Hex(0xf2a93b);
const Colour kGreen = Hex(0x3fae5a);

// A magnifier with its lens centred at (cx, cy).
void Magnifier(Canvas& c, float cx, float cy, float r, float t, Colour rim, Colour glass) {
  // The handle starts 0.7 r along both axes, about 0.99 r from the centre, so it meets the rim;
  // the lens, painted afterwards, covers its inner end.
  c.Line(cx + r * 0.7f, cy + r * 0.7f, cx + r * 1.7f, cy + r * 1.7f, t * 1.6f, rim);
  c.Ellipse(cx, cy, r, r, rim);
  // A rim t wide stays uncovered, so r must be larger than t.
  c.Ellipse(cx, cy, r - t, r - t, glass);
}

}  // namespace

Canvas VolumeIcon() {
  Canvas c(22, 22);
  c.Polygon({{3, 8}, {7, 8}, {12, 3.5f}, {12, 18.5f}, {7, 14}, {3, 14}}, kOutline);
  c.Polygon({{4.2f, 9.2f}, {7.4f, 9.2f}, {10.8f, 6.2f}, {10.8f, 15.8f}, {7.4f, 12.8f}, {4.2f, 12.8f}}, kAccent);
  // Angle 0 points right, so both waves open away from the speaker; their centre is its mouth, x =
  // 12 at half its height.
  c.Arc(12, 11, 4, 1.6f, -50, 50, kOutline);
  c.Arc(12, 11, 7.5f, 1.6f, -55, 55, kOutline);
  return c;
}

Canvas KeylockIcon() {
  Canvas c(22, 22);
  c.Arc(11, 9, 5, 2.2f, 180, 360, kOutline);
  // The legs run to y = 11, past the body's top at 10, so the body painted next hides their ends
  // and no gap shows.
  c.Rect(5.9f, 8.5f, 8.1f, 11, kOutline);
  c.Rect(13.9f, 8.5f, 16.1f, 11, kOutline);
  c.RoundRect(3.5f, 10, 18.5f, 20, 2, kOutline);
  c.RoundRect(4.7f, 11.2f, 17.3f, 18.8f, 1.2f, kWarm);
  c.Ellipse(11, 14.3f, 1.6f, 1.6f, kOutline);
  c.Rect(10.3f, 14.5f, 11.7f, 17.3f, kOutline);
  return c;
}

Canvas ProfilesIcon() {
  Canvas c(22, 22);
  // A bell.
  c.Polygon({{5, 16}, {6.5f, 14}, {6.5f, 9}, {8, 5.5f}, {11, 4}, {14, 5.5f}, {15.5f, 9}, {15.5f, 14}, {17, 16}},
            kOutline);
  c.Polygon({{6.8f, 15}, {7.7f, 13.6f}, {7.7f, 9.2f}, {8.9f, 6.5f}, {11, 5.3f}, {13.1f, 6.5f}, {14.3f, 9.2f},
             {14.3f, 13.6f}, {15.2f, 15}},
            kGreen);
  c.Ellipse(11, 17.8f, 2, 1.6f, kOutline);
  c.Rect(10.3f, 2.5f, 11.7f, 4.5f, kOutline);
  return c;
}

Canvas LauncherIcon() {
  Canvas c(22, 22);
  const Colour tiles[4] = {kAccent, kWarm, kGreen, Hex(0xd0483f)};
  for (int i = 0; i < 4; ++i) {
    // i % 2 picks the column and i / 2 the row; a step of 9 leaves 2 between tiles 7 wide. Tile 3
    // runs from 12 to 19, which leaves a margin of 3 as on the left and top.
    float x = 3 + static_cast<float>(i % 2) * 9, y = 3 + static_cast<float>(i / 2) * 9;
    c.RoundRect(x, y, x + 7, y + 7, 1.5f, kOutline);
    c.RoundRect(x + 1, y + 1, x + 6, y + 6, 1, tiles[i]);
  }
  return c;
}

Canvas ClockIcon() {
  Canvas c(22, 22);
  c.Ellipse(11, 11, 9.5f, 9.5f, kOutline);
  c.Ellipse(11, 11, 8.2f, 8.2f, kLight);
  for (int i = 0; i < 12; ++i) {
    // Sine for x and minus cosine for y turn the angle clockwise from 12, as y grows downwards: i
    // = 3 points right, to 3 o'clock.
    float a = static_cast<float>(i) * 30 * 3.14159265f / 180;
    float r0 = i % 3 == 0 ? 5.8f : 6.6f;
    c.Line(11 + r0 * std::sin(a), 11 - r0 * std::cos(a), 11 + 7.4f * std::sin(a), 11 - 7.4f * std::cos(a), 0.9f,
           kOutline);
  }
  c.Line(11, 11, 11, 5.5f, 1.6f, kOutline);   // minute hand at 12
  c.Line(11, 11, 14.6f, 12.8f, 1.8f, kOutline);  // hour hand near 4
  c.Line(11, 11, 7.5f, 15.5f, 0.8f, Hex(0x009999));
  // Painted last to cover the joint of the three hands.
  c.Ellipse(11, 11, 1.2f, 1.2f, kOutline);
  return c;
}

Canvas SearchIcon() {
  Canvas c(22, 22);
  Magnifier(c, 9, 9, 6, 1.8f, kOutline, Hex(0xbfe0ff));
  return c;
}

Canvas TallyIcon() {
  Canvas c(22, 22);
  c.RoundRect(1.5f, 2.5f, 20.5f, 19.5f, 3, kOutline);
  c.RoundRect(2.7f, 3.7f, 19.3f, 18.3f, 2.2f, kLight);
  for (float x : {6.0f, 9.0f, 12.0f, 15.0f}) c.Line(x, 6.5f, x, 15.5f, 1.6f, kOutline);
  c.Line(4.5f, 14, 17.5f, 8, 1.8f, kWarm);
  return c;
}

Canvas EngineStrip() {
  Canvas c(64, 16);
  c.Rect(0, 0, 64, 16, Hex(0xffffff));
  // Engine 0: a blue ring with a dot.
  c.Ring(8, 8, 7, 4.5f, Hex(0x3b6fd8));
  c.Ellipse(8, 8, 2, 2, Hex(0xd8433b));
  // Engine 1: a purple diamond.
  c.Polygon({{24, 1}, {31, 8}, {24, 15}, {17, 8}}, Hex(0x6a2bb5));
  c.Polygon({{24, 5}, {27, 8}, {24, 11}, {21, 8}}, Hex(0xe9d8ff));
  // Engine 2: an orange rounded square with a wave.
  c.RoundRect(33, 1, 47, 15, 3, Hex(0xe46c1f));
  // From 200 to 340 degrees the arc passes through 270, the top, so the wave is an arch.
  c.Arc(40, 11, 4.5f, 1.6f, 200, 340, Hex(0xfff1e0));
  // The search symbol.
  Magnifier(c, 54.5f, 6.5f, 4.5f, 1.5f, kOutline, Hex(0xbfe0ff));
  return c;
}

}  // namespace pictures
