// Pixels, fills, lines and shapes, their clipping, and the frame controls.
#include <chrono>
#include <climits>
#include <functional>
#include <vector>

#include "gdi_test_util.h"
#include "colours.h"

namespace kel::test {
namespace {


// A DC with a pen and a brush of its own selected.
class Painted : public MemoryDC {
 public:
  Painted(int w, int h, int penStyle, COLORREF pen, COLORREF brush, bool nullBrush = false) : MemoryDC(w, h) {
    pen_ = CreatePen(penStyle, 1, pen);
    brush_ = nullBrush ? HBRUSH(GetStockObject(NULL_BRUSH)) : CreateSolidBrush(brush);
    oldPen_ = SelectObject(dc(), pen_);
    oldBrush_ = SelectObject(dc(), brush_);
  }
  ~Painted() {
    SelectObject(dc(), oldPen_);
    SelectObject(dc(), oldBrush_);
    DeleteObject(pen_);
    DeleteObject(brush_);
  }

 private:
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_, oldBrush_;
};

TEST_F(GdiTest, FillsClipToTheSurfaceWhateverTheRectangle) {
  struct Case {
    RECT rect;
    int filled;
  };
  const Case cases[] = {
      {{2, 2, 5, 4}, 6},
      {{-10, -10, 3, 2}, 6},
      {{8, 8, 20, 20}, 4},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 100},  // everything
      {{5, 5, 5, 9}, 0},                            // empty
      {{7, 7, 3, 3}, 0},                            // reversed
      {{10, 0, 40, 10}, 0},                         // beside the surface
  };
  HBRUSH red = CreateSolidBrush(kRed);
  for (const Case& c : cases) {
    MemoryDC m(10, 10);
    EXPECT_EQ(FillRect(m.dc(), &c.rect, red), 1);
    EXPECT_EQ(m.Count(kRed), c.filled) << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
  }
  DeleteObject(red);
  MemoryDC m(4, 4);
  EXPECT_EQ(FillRect(m.dc(), nullptr, HBRUSH(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(SetPixel(m.dc(), 4, 0, kRed), CLR_INVALID);
  EXPECT_EQ(GetPixel(m.dc(), -1, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(m.dc(), 3, 3, kRed), kRed);
  EXPECT_EQ(GetPixel(m.dc(), 3, 3), kRed);
}

TEST_F(GdiTest, LinesLeaveOutTheirEndAndClipWithoutWalkingOffscreen) {
  Painted p(20, 20, PS_SOLID, kRed, kWhite);
  MoveToEx(p.dc(), 2, 3, nullptr);
  LineTo(p.dc(), 9, 3);
  EXPECT_EQ(p.Count(kRed), 7);
  EXPECT_EQ(p.At(8, 3), kRed);
  EXPECT_EQ(p.At(9, 3), kWhite);
  POINT at{};
  MoveToEx(p.dc(), 0, 0, &at);
  EXPECT_EQ(at.x, 9);  // LineTo moved the current position
  LineTo(p.dc(), 10, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p.At(i, i), kRed) << i;

  // A line across the plane draws its visible part, and no slower than a short one.
  p.Fill(kWhite);
  const auto start = std::chrono::steady_clock::now();
  MoveToEx(p.dc(), INT_MIN, 5, nullptr);
  LineTo(p.dc(), INT_MAX, 5);
  MoveToEx(p.dc(), INT_MIN + 7, INT_MIN, nullptr);
  LineTo(p.dc(), INT_MAX, INT_MAX - 3);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  for (int x = 0; x < 20; ++x) EXPECT_EQ(p.At(x, 5), kRed) << x;

  // A dashed pen leaves gaps; a null pen draws nothing.
  Painted dashed(40, 2, PS_DASH, kRed, kWhite);
  MoveToEx(dashed.dc(), 0, 0, nullptr);
  LineTo(dashed.dc(), 40, 0);
  EXPECT_EQ(dashed.Count(kRed), 34);  // 18 on, 6 off, 16 on
  Painted none(10, 10, PS_NULL, kRed, kWhite);
  LineTo(none.dc(), 9, 9);
  EXPECT_EQ(none.Count(kRed), 0);
}

TEST_F(GdiTest, RectanglesOutlineWithThePenAndFillWithTheBrush) {
  Painted p(10, 10, PS_SOLID, kRed, kBlue);
  Rectangle(p.dc(), 1, 1, 6, 5);  // right and bottom are outside
  EXPECT_EQ(p.Count(kRed), 14);
  EXPECT_EQ(p.Count(kBlue), 6);
  EXPECT_EQ(p.At(5, 4), kRed);
  EXPECT_EQ(p.At(6, 5), kWhite);

  Painted hollow(10, 10, PS_SOLID, kRed, kBlue, true);
  Rectangle(hollow.dc(), 1, 1, 6, 5);
  EXPECT_EQ(hollow.Count(kRed), 14);
  EXPECT_EQ(hollow.Count(kBlue), 0);

  // Without a pen the fill is a pixel smaller on the right and at the bottom, as on the phone.
  Painted bare(10, 10, PS_NULL, kRed, kBlue);
  Rectangle(bare.dc(), 1, 1, 6, 5);
  EXPECT_EQ(bare.Count(kBlue), 12);
  EXPECT_EQ(bare.At(5, 1), kWhite);
}

TEST_F(GdiTest, RoundRectsRoundTheirCornersAndEllipsesStayInTheirBox) {
  Painted p(30, 30, PS_SOLID, kRed, kBlue);
  RoundRect(p.dc(), 2, 2, 22, 16, 12, 12);
  for (POINT cut : {POINT{2, 2}, POINT{5, 2}, POINT{2, 5}, POINT{21, 15}, POINT{18, 15}})
    EXPECT_EQ(p.At(cut.x, cut.y), kWhite) << cut.x << "," << cut.y;  // outside the curve
  for (POINT edge : {POINT{6, 2}, POINT{2, 6}, POINT{3, 5}, POINT{17, 15}, POINT{12, 2}, POINT{21, 9}})
    EXPECT_EQ(p.At(edge.x, edge.y), kRed) << edge.x << "," << edge.y;
  EXPECT_EQ(p.At(12, 9), kBlue);
  const RECT box = p.Ink(kWhite);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 22);
  EXPECT_EQ(box.bottom, 16);
  // The outline is closed: no pixel of the fill touches the outside.
  for (int y = 1; y < 29; ++y)
    for (int x = 1; x < 29; ++x) {
      if (p.At(x, y) != kBlue) continue;
      for (POINT n : {POINT{x - 1, y}, POINT{x + 1, y}, POINT{x, y - 1}, POINT{x, y + 1}})
        EXPECT_NE(p.At(n.x, n.y), kWhite) << x << "," << y;
    }

  p.Fill(kWhite);
  Ellipse(p.dc(), 5, 5, 25, 15);
  const RECT ink = p.Ink(kWhite);
  EXPECT_EQ(ink.left, 5);
  EXPECT_EQ(ink.top, 5);
  EXPECT_EQ(ink.right, 25);
  EXPECT_EQ(ink.bottom, 15);
  EXPECT_EQ(p.At(15, 10), kBlue);
  EXPECT_EQ(p.At(5, 5), kWhite);
  EXPECT_EQ(p.At(24, 14), kWhite);
}

TEST_F(GdiTest, ShapesAsLargeAsThePlaneAreClippedAndCheap) {
  Painted p(10, 10, PS_SOLID, kRed, kBlue);
  const auto start = std::chrono::steady_clock::now();
  const std::function<void()> shapes[] = {
      [&] { Rectangle(p.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
      [&] { Ellipse(p.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
      [&] { RoundRect(p.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX); },
      [&] {
        const POINT huge[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
        Polygon(p.dc(), huge, 4);
      },
  };
  for (const auto& draw : shapes) {
    p.Fill(kWhite);
    draw();
    EXPECT_EQ(p.Count(kBlue), 100);  // the middle of the shape covers the whole surface
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  // Shapes of no size draw nothing, whichever way round their corners come.
  p.Fill(kWhite);
  Ellipse(p.dc(), 5, 5, 5, 9);
  RoundRect(p.dc(), 8, 8, 2, 2, -3, -3);
  EXPECT_EQ(p.Count(kBlue) + p.Count(kRed), 36);  // only the reversed round rectangle
}

TEST_F(GdiTest, PolygonsFillByTheAlternateRule) {
  // A five-pointed star drawn in one stroke: its centre is crossed twice, so it stays empty.
  Painted p(40, 40, PS_NULL, kRed, kBlue);
  const POINT star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
  ASSERT_TRUE(Polygon(p.dc(), star, 5));
  EXPECT_EQ(p.At(20, 20), kWhite);
  EXPECT_EQ(p.At(20, 8), kBlue);   // the top point
  EXPECT_EQ(p.At(28, 32), kBlue);  // the right foot
  // A right triangle with legs of 10: its left and top edges are in, the slanted one out.
  p.Fill(kWhite);
  const POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
  Polygon(p.dc(), tri, 3);
  EXPECT_EQ(p.Count(kBlue), 55);
  EXPECT_FALSE(Polygon(p.dc(), tri, 1));
  EXPECT_FALSE(Polygon(p.dc(), nullptr, 3));
}

TEST_F(GdiTest, MixModesCombineThePenWithWhatIsThere) {
  Painted p(10, 2, PS_SOLID, RGB(0x0F, 0xF0, 0x55), kWhite);
  p.Fill(RGB(0x33, 0x33, 0x33));
  EXPECT_EQ(SetROP2(p.dc(), R2_XORPEN), R2_COPYPEN);
  for (int pass = 0; pass < 2; ++pass) {
    MoveToEx(p.dc(), 0, 0, nullptr);
    LineTo(p.dc(), 10, 0);
    EXPECT_EQ(p.At(4, 0), pass == 0 ? RGB(0x3C, 0xC3, 0x66) : RGB(0x33, 0x33, 0x33));
  }
  SetROP2(p.dc(), R2_NOT);
  MoveToEx(p.dc(), 0, 1, nullptr);
  LineTo(p.dc(), 10, 1);
  EXPECT_EQ(p.At(4, 1), RGB(0xCC, 0xCC, 0xCC));
  EXPECT_EQ(SetROP2(p.dc(), 0), 0);
}

TEST_F(GdiTest, FramesAndPatternFills) {
  MemoryDC m(10, 10);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{1, 1, 5, 4};
  FrameRect(m.dc(), &r, red);
  EXPECT_EQ(m.Count(kRed), 10);
  EXPECT_EQ(m.At(2, 2), kWhite);
  HGDIOBJ old = SelectObject(m.dc(), red);
  PatBlt(m.dc(), 6, 6, 2, 2, PATCOPY);
  EXPECT_EQ(m.At(7, 7), kRed);
  PatBlt(m.dc(), 6, 6, 4, 4, DSTINVERT);
  EXPECT_EQ(m.At(7, 7), RGB(0, 255, 255));
  EXPECT_EQ(m.At(9, 9), RGB(0, 0, 0));
  PatBlt(m.dc(), 0, 0, 1, 1, BLACKNESS);
  PatBlt(m.dc(), 9, 0, -1, 1, BLACKNESS);  // a negative size runs the other way
  EXPECT_EQ(m.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(m.At(8, 0), RGB(0, 0, 0));
  EXPECT_EQ(m.At(9, 0), kWhite);
  PatBlt(m.dc(), 0, 0, 1, 1, WHITENESS);
  EXPECT_EQ(m.At(0, 0), kWhite);
  EXPECT_FALSE(PatBlt(m.dc(), 0, 0, 2, 2, SRCCOPY));  // needs a source
  SelectObject(m.dc(), old);
  DeleteObject(red);
}

// The whole picture after each step of a drawing, pinned by its hash (each was checked by eye).
TEST_F(GdiTest, ADrawingStepByStep) {
  Painted p(32, 32, PS_SOLID, RGB(128, 0, 0), RGB(0, 128, 255));
  const std::vector<std::pair<std::function<void()>, uint64_t>> steps = {
      {[&] { RoundRect(p.dc(), 1, 1, 31, 20, 8, 8); }, 0xa33f169d40043595},
      {[&] { Ellipse(p.dc(), 4, 12, 20, 30); }, 0x903e92b6661a3cbd},
      {[&] {
         const POINT pts[] = {{16, 2}, {30, 30}, {2, 30}};
         Polygon(p.dc(), pts, 3);
       }, 0x979623088864619b},
      {[&] {
         MoveToEx(p.dc(), 31, 0, nullptr);
         LineTo(p.dc(), 0, 17);
       }, 0x1a1c90a0d5425f6f},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].first();
    EXPECT_EQ(HashText(p.Hash()), HashText(steps[i].second)) << "after step " << i;
  }
}

TEST_F(GdiTest, FrameControlsDrawButtonsAndCheckBoxes) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 dark = GetSysColor(COLOR_3DDKSHADOW);
  MemoryDC m(40, 20);
  RECT button{0, 0, 20, 10};
  ASSERT_TRUE(DrawFrameControl(m.dc(), &button, DFC_BUTTON, DFCS_BUTTONPUSH));
  EXPECT_EQ(m.At(10, 5), face);
  EXPECT_EQ(m.At(0, 0), light);
  EXPECT_EQ(m.At(19, 9), dark);
  ASSERT_TRUE(DrawFrameControl(m.dc(), &button, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
  EXPECT_EQ(m.At(0, 0), dark);  // sunk
  EXPECT_EQ(m.At(19, 9), light);

  RECT box{22, 2, 35, 15};
  DrawFrameControl(m.dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK);
  const RECT inside{25, 5, 32, 12};
  int inked = 0;
  for (int y = inside.top; y < inside.bottom; ++y)
    for (int x = inside.left; x < inside.right; ++x) inked += m.At(x, y) != GetSysColor(COLOR_WINDOW);
  EXPECT_EQ(inked, 0);
  DrawFrameControl(m.dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  for (int y = inside.top; y < inside.bottom; ++y)
    for (int x = inside.left; x < inside.right; ++x) inked += m.At(x, y) == GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_GT(inked, 5);  // the tick
  EXPECT_FALSE(DrawFrameControl(m.dc(), &box, DFC_CAPTION, 0));
  EXPECT_FALSE(DrawFrameControl(m.dc(), nullptr, DFC_BUTTON, DFCS_BUTTONPUSH));
}

}  // namespace
}  // namespace kel::test
