// The shapes every control shares: an arrow drawn from the runs the look keeps is the polygon it
// stands for, pixel for pixel, wherever it lies.
#include <vector>

#include "controls/look.h"
#include "device_test.h"
#include <windows.h>

namespace kel::test {
namespace {

class LookTest : public DeviceTest {};

constexpr int kSide = 48;

// The polygon an arrow of that size is, filled and outlined in its colour.
void PolygonArrow(HDC dc, int x, int y, int size, look::Arrow direction, COLORREF colour) {
  const int h = size / 2 < 2 ? 2 : size / 2;
  POINT p[3];
  switch (direction) {
    case look::Arrow::Left: p[0] = {x - h / 2, y}, p[1] = {x + h / 2, y - h}, p[2] = {x + h / 2, y + h}; break;
    case look::Arrow::Right: p[0] = {x + h / 2, y}, p[1] = {x - h / 2, y - h}, p[2] = {x - h / 2, y + h}; break;
    case look::Arrow::Up: p[0] = {x, y - h / 2}, p[1] = {x - h, y + h / 2}, p[2] = {x + h, y + h / 2}; break;
    case look::Arrow::Down: p[0] = {x, y + h / 2}, p[1] = {x - h, y - h / 2}, p[2] = {x + h, y - h / 2}; break;
  }
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
  Polygon(dc, p, 3);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// What a kSide square shows after draw, over a background of stripes so that a pixel drawn too many
// or too few shows whatever the colour.
std::vector<COLORREF> Drawn(void (*draw)(HDC, int, int, int, look::Arrow, COLORREF), int x, int y, int size,
                            look::Arrow direction, int rop2) {
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bitmap = CreateCompatibleBitmap(dc, kSide, kSide);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int row = 0; row < kSide; ++row) {
    RECT r{0, row, kSide, row + 1};
    look::Fill(dc, r, row % 2 ? RGB(10, 200, 30) : RGB(240, 20, 90));
  }
  SetROP2(dc, rop2);
  draw(dc, x, y, size, direction, RGB(30, 60, 250));
  std::vector<COLORREF> pixels;
  for (int py = 0; py < kSide; ++py)
    for (int px = 0; px < kSide; ++px) pixels.push_back(GetPixel(dc, px, py));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

TEST_F(LookTest, ArrowsAreThePolygonsTheyStandForAtEverySizeAndPlace) {
  OnPhone([] {
    const look::Arrow ways[] = {look::Arrow::Left, look::Arrow::Right, look::Arrow::Up, look::Arrow::Down};
    // Inside, across each edge and corner of the bitmap, and far outside it.
    const POINT places[] = {{24, 24}, {1, 20}, {46, 30}, {20, 0}, {30, 47}, {0, 0}, {47, 47}, {200, -90}};
    const int sizes[] = {0, 3, 4, 5, 6, 7, 9, 10, 13, 16, 21, 30, 44, 128, 129, 131, 140};
    for (look::Arrow way : ways)
      for (const POINT& at : places)
        for (int size : sizes)
          for (int rop2 : {R2_COPYPEN, R2_XORPEN}) {
            SCOPED_TRACE(::testing::Message() << "way " << static_cast<int>(way) << " at " << at.x << "," << at.y
                                              << " size " << size << " rop " << rop2);
            const std::vector<COLORREF> kept = Drawn(look::Triangle, at.x, at.y, size, way, rop2);
            ASSERT_EQ(kept, Drawn(PolygonArrow, at.x, at.y, size, way, rop2));
          }
  });
}

}  // namespace
}  // namespace kel::test
