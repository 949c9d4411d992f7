// Copies and blends between DCs: raster operations, scaling, colour keys, alpha, gradients.
#include <algorithm>
#include <iterator>
#include <vector>

#include "gdi/raster.h"
#include "gdi_test_util.h"

namespace kel::test {
namespace {

// Calls the copying, stretching, keyed, alpha and gradient functions on small pictures and
// compares the resulting pixels with colours worked out by hand. A test draws from one DC into
// another and reads the result back with At, Count or Hash. Later steps in a test draw on the
// pixels the earlier ones left, unless Fill resets the picture first. AlphaBlend is looked up by
// name at run time through FindAlphaBlend, and one test hides that entry point to show the lookup
// then gives null.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Looks the function up on a phone thread. The lambda writes f by reference and f is returned at
// once, so this relies on RunOnThread coming back after the lambda has finished. The result can be
// null, so callers assert on it before the first blend.
PFNALPHABLEND FindAlphaBlend(Device& phone) {
  PFNALPHABLEND f = nullptr;
  phone.RunOnThread([&] {
    f = reinterpret_cast<PFNALPHABLEND>(GetProcAddressW(LoadLibraryW(u"coredll.dll"), u"AlphaBlend"));
    return DWORD{0};
  });
  return f;
}

TEST_F(GdiTest, RasterOperationsCombinePatternSourceAndDestination) {
  const COLORREF src = RGB(0xF0, 0x0F, 0x55), dst = RGB(0x33, 0x33, 0xFF), pattern = RGB(0xFF, 0x0F, 0x50);
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  // Expected values are bitwise per channel. SRCERASE is source AND NOT destination: 0xF0 & ~0x33
  // = 0xC0, 0x0F & ~0x33 = 0x0C, 0x55 & ~0xFF = 0. MERGECOPY is source AND pattern, so blue is
  // 0x55 & 0x50 = 0x50. PATINVERT is pattern XOR destination, so red is 0xFF ^ 0x33 = 0xCC.
  const Case cases[] = {
      {SRCCOPY, src},
      {SRCAND, RGB(0x30, 0x03, 0x55)},
      {SRCPAINT, RGB(0xF3, 0x3F, 0xFF)},
      {SRCINVERT, RGB(0xC3, 0x3C, 0xAA)},
      {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xAA)},
      {SRCERASE, RGB(0xC0, 0x0C, 0x00)},
      {MERGECOPY, RGB(0xF0, 0x0F, 0x50)},
      {PATCOPY, pattern},
      {PATINVERT, RGB(0xCC, 0x3C, 0xAF)},
      {DSTINVERT, RGB(0xCC, 0xCC, 0x00)},
      {BLACKNESS, RGB(0, 0, 0)},
      {WHITENESS, kWhite},
  };
  MemoryDC from(2, 2, src);
  for (const Case& c : cases) {
    // A fresh destination for each case, because the operations that read the destination need its
    // first colour and not the last result. The source is never written, so one serves the whole
    // loop.
    MemoryDC to(2, 2, dst);
    HBRUSH brush = CreateSolidBrush(pattern);
    HGDIOBJ old = SelectObject(to.dc(), brush);
    ASSERT_TRUE(BitBlt(to.dc(), 0, 0, 2, 2, from.dc(), 0, 0, c.rop));
    EXPECT_EQ(Hex(to.At(1, 1)), Hex(c.expected)) << std::hex << c.rop;
    // The brush has to leave the DC first, since a selected object cannot be deleted.
    SelectObject(to.dc(), old);
    DeleteObject(brush);
  }
}

TEST_F(GdiTest, CopiesClipToBothSurfacesAndReadTheSourceAsItWas) {
  MemoryDC src(4, 4, RGB(255, 0, 0));
  MemoryDC dst(6, 6);
  // Destination x reads source x + 2, so just x = 0 and 1 have a source pixel; the same holds for
  // y, which leaves 2 x 2 = 4 red pixels.
  ASSERT_TRUE(BitBlt(dst.dc(), -2, -2, 8, 8, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.Count(RGB(255, 0, 0)), 4);  // source columns 2 and 3 only
  EXPECT_EQ(dst.At(1, 1), RGB(255, 0, 0));
  dst.Fill(kWhite);
  BitBlt(dst.dc(), 0, 0, 6, 6, src.dc(), 2, 2, SRCCOPY);  // half the source lies outside it
  EXPECT_EQ(dst.Count(RGB(255, 0, 0)), 4);
  EXPECT_EQ(dst.At(2, 2), kWhite);
  // The right edge, INT32_MAX - 5 + INT32_MAX, does not fit in 32 bits, so clipping must not wrap
  // around. A copy that touches no pixel still counts as success, as does the empty one below.
  EXPECT_TRUE(BitBlt(dst.dc(), INT32_MAX - 5, 0, INT32_MAX, INT32_MAX, src.dc(), INT32_MIN, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 0, 0, src.dc(), 0, 0, SRCCOPY));

  // Scrolling within one picture.
  MemoryDC row(8, 1);
  for (int x = 0; x < 8; ++x) SetPixel(row.dc(), x, 0, RGB(x * 30, 0, 0));
  // Source and destination overlap by six pixels. A plain left to right copy in place would carry
  // pixel 0 along the whole row: x = 2 should get 30 but would get 0.
  BitBlt(row.dc(), 1, 0, 7, 1, row.dc(), 0, 0, SRCCOPY);
  for (int x = 1; x < 8; ++x) EXPECT_EQ(row.At(x, 0), RGB((x - 1) * 30, 0, 0)) << x;
}

TEST_F(GdiTest, StretchingScalesByNearestPixelAndMirrors) {
  MemoryDC src(4, 1);
  for (int x = 0; x < 4; ++x) SetPixel(src.dc(), x, 0, RGB(0, x * 60, 0));
  MemoryDC dst(8, 2);
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 8, 2, src.dc(), 0, 0, 4, 1, SRCCOPY));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.At(x, 1), RGB(0, (x / 2) * 60, 0)) << x;
  // The centre of destination pixel x falls at source position (x + 0.5) * 2, which is 1 and then
  // 3, so the values are 60 and 180 and nothing is averaged.
  StretchBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), RGB(0, 60, 0));  // every second pixel, from the middle of each pair
  EXPECT_EQ(dst.At(1, 0), RGB(0, 180, 0));
  // A width of -4 from x = 4 covers columns 3 down to 0, so source pixel 0 lands in column 3.
  StretchBlt(dst.dc(), 4, 0, -4, 1, src.dc(), 0, 0, 4, 1, SRCCOPY);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, 0), RGB(0, (3 - x) * 60, 0)) << x;
}

TEST_F(GdiTest, TransparentImageLeavesTheKeyColourOut) {
  MemoryDC src(4, 4, kMagenta);
  // Right and bottom are exclusive, so this marks 2 x 2 pixels. Doubled in both directions they
  // become 16 of the 64, and the other 48 keep the white of a new MemoryDC.
  RECT middle{1, 1, 3, 3};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(src.dc(), &middle, blue);
  DeleteObject(blue);
  MemoryDC fromDC(8, 8), fromBitmap(8, 8);
  ASSERT_TRUE(TransparentImage(fromDC.dc(), 0, 0, 8, 8, src.dc(), 0, 0, 4, 4, kMagenta));
  EXPECT_EQ(fromDC.Count(RGB(0, 0, 255)), 16);  // the middle, twice as large
  EXPECT_EQ(fromDC.Count(kWhite), 48);
  EXPECT_EQ(fromDC.At(2, 2), RGB(0, 0, 255));
  // The source may also be the bitmap itself.
  HDC holder = CreateCompatibleDC(HDC());
  HBITMAP picture = CreateCompatibleBitmap(holder, 4, 4);
  HGDIOBJ old = SelectObject(holder, picture);
  BitBlt(holder, 0, 0, 4, 4, src.dc(), 0, 0, SRCCOPY);
  SelectObject(holder, old);
  ASSERT_TRUE(TransparentImage(fromBitmap.dc(), 0, 0, 8, 8, picture, 0, 0, 4, 4, kMagenta));
  // Equal hashes compare the whole pictures, so a bitmap source must scale and key just as a DC
  // source does.
  EXPECT_EQ(fromBitmap.Hash(), fromDC.Hash());
  // A negative width is refused here, whereas StretchBlt mirrors.
  EXPECT_FALSE(TransparentImage(fromBitmap.dc(), 0, 0, -8, 8, picture, 0, 0, 4, 4, kMagenta));
  DeleteObject(picture);
  DeleteDC(holder);
}

TEST_F(GdiTest, ConstantAlphaBlendsEachTermTruncated) {
  PFNALPHABLEND alphaBlend = FindAlphaBlend(Phone());
  ASSERT_NE(alphaBlend, nullptr);
  struct Case {
    COLORREF src, dst;
    BYTE alpha;
    COLORREF expected;
  };
  // Each channel is src * alpha / 255 plus dst * (255 - alpha) / 255, with both divisions
  // truncated before the sum. Green in the third case is 32 * 128 / 255 = 16 plus 32 * 127 / 255 =
  // 15, which gives 31 (0x1F) although both inputs are 32. Rounding the sum instead would break
  // this case.
  const Case cases[] = {
      {RGB(0, 0, 0), kWhite, 80, RGB(0xAF, 0xAF, 0xAF)},  // 255 * 175 / 255
      {kWhite, RGB(0, 0, 0), 80, RGB(80, 80, 80)},
      {RGB(0x10, 0x20, 0x30), RGB(0x30, 0x20, 0x10), 128, RGB(0x1F, 0x1F, 0x1F)},
      {RGB(1, 2, 3), RGB(4, 5, 6), 255, RGB(1, 2, 3)},
      {RGB(1, 2, 3), RGB(4, 5, 6), 0, RGB(4, 5, 6)},
  };
  for (const Case& c : cases) {
    MemoryDC src(3, 3, c.src), dst(3, 3, c.dst);
    ASSERT_TRUE(alphaBlend(dst.dc(), 0, 0, 3, 3, src.dc(), 0, 0, 3, 3, BLENDFUNCTION{AC_SRC_OVER, 0, c.alpha, 0}));
    EXPECT_EQ(Hex(dst.At(1, 1)), Hex(c.expected)) << Hex(c.src) << " over " << Hex(c.dst) << " at " << int(c.alpha);
  }
  MemoryDC src(3, 3), dst(3, 3);
  const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  // Source columns 1 to 3 are asked for and the picture ends at column 2. BitBlt would clip this;
  // the blend fails as a whole.
  EXPECT_FALSE(alphaBlend(dst.dc(), 0, 0, 3, 3, src.dc(), 1, 0, 3, 3, half));  // the source must be inside
  EXPECT_FALSE(alphaBlend(dst.dc(), 0, 0, -3, 3, src.dc(), 0, 0, 3, 3, half));
  EXPECT_FALSE(alphaBlend(dst.dc(), 0, 0, 3, 3, src.dc(), 0, 0, 3, 3, BLENDFUNCTION{1, 0, 128, 0}));
}

TEST_F(GdiTest, PerPixelAlphaTakesAPremultipliedSource) {
  PFNALPHABLEND alphaBlend = FindAlphaBlend(Phone());
  ASSERT_NE(alphaBlend, nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, -1, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  // Pixels written through this pointer are the DIB's own memory, so the blend reads them without
  // a further call.
  auto* px = static_cast<uint32_t*>(bits);
  px[0] = 0x80800000u;  // half-transparent red, premultiplied
  px[1] = 0x00000000u;  // clear
  px[2] = 0xFF00FF00u;  // opaque green
  HDC src = CreateCompatibleDC(HDC());
  SelectObject(src, dib);
  MemoryDC white(3, 1), black(3, 1, RGB(0, 0, 0));
  ASSERT_TRUE(alphaBlend(white.dc(), 0, 0, 3, 1, src, 0, 0, 3, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
  // The source is premultiplied and so is added as it is: red is 128 + 255 * 127 / 255 = 255,
  // while green and blue keep just the background's 127.
  EXPECT_EQ(Hex(white.At(0, 0)), Hex(RGB(255, 127, 127)));
  EXPECT_EQ(Hex(white.At(1, 0)), Hex(kWhite));
  EXPECT_EQ(Hex(white.At(2, 0)), Hex(RGB(0, 255, 0)));
  // The constant alpha scales the source first.
  ASSERT_TRUE(alphaBlend(black.dc(), 0, 0, 3, 1, src, 0, 0, 3, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA}));
  // Opaque green scales to 255 * 128 / 255 = 128. The half-transparent red below scales from 128
  // to 128 * 128 / 255 = 64.
  EXPECT_EQ(Hex(black.At(2, 0)), Hex(RGB(0, 128, 0)));
  EXPECT_EQ(Hex(black.At(0, 0)), Hex(RGB(64, 0, 0)));
  DeleteDC(src);
  DeleteObject(dib);
}

// A 32-bit top-down DIB selected into a memory DC: its bits are the surface's pixels.
class DibDC {
 public:
  explicit DibDC(int width) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -1, 1, 32, BI_RGB};
    void* bits = nullptr;
    dib_ = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    px = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(HDC());
    SelectObject(dc_, dib_);
  }
  ~DibDC() {
    DeleteDC(dc_);
    DeleteObject(dib_);
  }
  DibDC(const DibDC&) = delete;
  DibDC& operator=(const DibDC&) = delete;
  HDC dc() const { return dc_; }
  uint32_t* px;

 private:
  HBITMAP dib_;
  HDC dc_;
};

TEST_F(GdiTest, PerPixelAlphaGivesTheTruncatedSumOnEveryPixelOfARow) {
  PFNALPHABLEND alphaBlend = FindAlphaBlend(Phone());
  ASSERT_NE(alphaBlend, nullptr);
  // Groups of four as the row is worked through: clear, opaque, partly covered, mixed, a source
  // whose colour exceeds its alpha (the sum then stops at 255), and a tail of three.
  const uint32_t source[] = {
      0x00000000, 0x00000000, 0x00000000, 0x00000000,  //
      0xFF102030, 0xFFFFFFFF, 0xFF000000, 0xFF7F8081,  //
      0x80400000, 0x40102030, 0x01010101, 0xFE7F7F7F,  //
      0x00000000, 0xFF00FF00, 0x80808080, 0x00000000,  //
      0x10FFFFFF, 0x80FF0000, 0x00FF00FF, 0x7F7F7F7F,  //
      0xC0604020, 0x00000000, 0xFFABCDEF};
  const int width = static_cast<int>(std::size(source));
  for (const BYTE alpha : {BYTE{255}, BYTE{160}, BYTE{1}}) {
    DibDC src(width), dst(width);
    std::vector<uint32_t> expected(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) {
      src.px[i] = source[i];
      dst.px[i] = 0xFF000000u | (static_cast<uint32_t>(i) * 0x0B1D2Fu);
      const uint32_t sa = (source[i] >> 24) * alpha / 255;
      for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = shift == 24 ? sa : ((source[i] >> shift) & 0xFF) * alpha / 255;
        const uint32_t v = sc + ((dst.px[i] >> shift) & 0xFF) * (255 - sa) / 255;
        expected[static_cast<size_t>(i)] |= std::min<uint32_t>(v, 255) << shift;
      }
    }
    ASSERT_TRUE(alphaBlend(dst.dc(), 0, 0, width, 1, src.dc(), 0, 0, width, 1,
                           BLENDFUNCTION{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA}));
    for (int i = 0; i < width; ++i)
      EXPECT_EQ(Hex(dst.px[i]), Hex(expected[static_cast<size_t>(i)])) << "pixel " << i << " at alpha " << int(alpha);
  }
}

// A picture with straight alpha over a row, four pixels at a time and the rest one by one: each
// channel (c * a + d * (255 - a) + 127) / 255 with a the pixel's alpha times the opacity / 255;
// clear pixels leave the destination as it was, its alpha too.
TEST(RasterPictures, StraightAlphaRoundsEachChannel) {
  const uint32_t picture[] = {0x00FFFFFF, 0xFF102030, 0x80FF8000, 0x01FFFFFF, 0xFE00FF00,
                              0x00000000, 0x4D336699, 0xFFFFFFFF, 0x7F7F7F7F, 0x20FF0000, 0xC0000000};
  const int width = static_cast<int>(std::size(picture));
  for (const uint8_t opacity : {uint8_t{255}, uint8_t{128}, uint8_t{3}}) {
    Surface source(width, 1), target(width, 1);
    for (int i = 0; i < width; ++i) {
      source.pixels[static_cast<size_t>(i)] = picture[i];
      target.pixels[static_cast<size_t>(i)] = 0x12000000u | (static_cast<uint32_t>(i) * 0x0B1D2Fu & 0xFFFFFFu);
    }
    const Surface before = target;
    raster::DrawPicture({&target, {0, 0, width, 1}}, 0, 0, source, opacity);
    for (int i = 0; i < width; ++i) {
      const uint32_t s = picture[i], d = before.pixels[static_cast<size_t>(i)];
      const uint32_t a = (s >> 24) * opacity / 255;
      uint32_t expected = d;
      if (a != 0) {
        expected = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
          expected |= ((((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a) + 127) / 255) << shift;
      }
      EXPECT_EQ(Hex(target.pixels[static_cast<size_t>(i)]), Hex(expected)) << "pixel " << i << " opacity " << int(opacity);
    }
  }
}

// Ink over rows, eight, four or one pixel at a time: each channel (c * a + d * (255 - a) + 127)
// / 255, opaque; uncovered pixels and those past each row stay as they were, whatever cover
// follows the row and however far the buffers go on after the last one.
TEST(RasterPictures, InkCoversEachPixelRoundedAndNothingPastTheRows) {
  const uint8_t pattern[] = {0, 255, 128, 1, 254, 0, 0, 0, 77, 255, 255, 255, 255, 255, 255, 255,
                             255, 3, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 255};
  const uint32_t ink = 0xFF3366CCu;
  const int rows = 2;
  for (int width = 1; width <= static_cast<int>(std::size(pattern)); ++width)
    for (const size_t after : {size_t{0}, size_t{3}, size_t{16}}) {
      const size_t w = static_cast<size_t>(width), stride = w + 5, room = stride + w + after;
      std::vector<uint8_t> cover(rows * w + after);
      for (size_t k = 0; k < cover.size(); ++k) cover[k] = pattern[(k + 3) % std::size(pattern)];
      std::vector<uint32_t> pixels(room);
      for (size_t i = 0; i < room; ++i) pixels[i] = 0x12000000u | (static_cast<uint32_t>(i) * 0x0B1D2Fu & 0xFFFFFFu);
      const std::vector<uint32_t> before = pixels;
      raster::CoverRows(pixels.data(), stride, room, cover.data(), w, cover.size(), width, rows, ink);
      for (size_t i = 0; i < room; ++i) {
        const size_t y = i / stride, x = i % stride;
        const uint32_t a = y < rows && x < w ? cover[y * w + x] : 0, d = before[i];
        uint32_t expected = d;
        if (a != 0) {
          expected = 0xFF000000u;
          for (int shift = 0; shift < 24; shift += 8)
            expected |= ((((ink >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a) + 127) / 255) << shift;
        }
        EXPECT_EQ(Hex(pixels[i]), Hex(expected)) << "pixel " << i << " of width " << width << ", room " << room;
      }
    }
}

TEST_F(GdiTest, FillsAndCopiesOfWholeRowsTouchOnlyTheirRows) {
  MemoryDC dst(5, 4, kWhite), src(5, 4, RGB(0, 0, 255));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT band{0, 1, 5, 2};
  FillRect(dst.dc(), &band, red);
  DeleteObject(red);
  EXPECT_EQ(dst.Ink(kWhite).top, 1);
  EXPECT_EQ(dst.Count(RGB(255, 0, 0)), 5);
  SetPixel(src.dc(), 4, 2, RGB(0, 255, 0));
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 2, 5, 2, src.dc(), 0, 1, SRCCOPY));  // source rows 1 and 2 to rows 2 and 3
  EXPECT_EQ(dst.Count(RGB(0, 0, 255)), 9);
  EXPECT_EQ(dst.At(4, 3), RGB(0, 255, 0));
  EXPECT_EQ(dst.Count(kWhite), 5);  // row 0
}

TEST_F(GdiTest, AlphaBlendCanBeMissingFromThePhone) {
  // Hidden before the lookup runs. The other two names must still resolve, so hiding one entry
  // point leaves its library usable.
  Phone().HideEntryPoint(u"coredll.dll", "AlphaBlend");
  OnPhone([] {
    HMODULE core = LoadLibraryW(u"coredll.dll");
    EXPECT_EQ(GetProcAddressW(core, u"AlphaBlend"), nullptr);
    EXPECT_NE(GetProcAddressW(core, u"GradientFill"), nullptr);
    EXPECT_NE(GetProcAddressW(core, u"TransparentImage"), nullptr);
  });
}

TEST_F(GdiTest, GradientsSpreadSixteenBitChannelsAcrossTheRectangle) {
  MemoryDC m(10, 10);
  // Red falling and blue rising across ten columns: column i has c0 + (c1 - c0) * i / 10.
  TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {10, 10, 0, 0, 0xFF00, 0}};
  // The two numbers are indexes into the vertex array, not coordinates.
  GRADIENT_RECT r{0, 1};
  ASSERT_TRUE(GradientFill(m.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(Hex(m.At(0, 3)), Hex(RGB(255, 0, 0)));   // the first colour itself
  // Halfway, 0xFF00 * 5 / 10 = 0x7F80, whose high byte is 127.
  EXPECT_EQ(Hex(m.At(5, 3)), Hex(RGB(127, 0, 127)));  // the middle
  // Blue is 0xFF00 * 9 / 10 = 0xE580, shown as 229, and red is the remaining 0x1980, shown as 25.
  EXPECT_EQ(Hex(m.At(9, 3)), Hex(RGB(25, 0, 229)));   // one step short of the second colour
  EXPECT_EQ(m.At(9, 9), m.At(9, 0));

  // Vertically, and with the vertices given right to left: each colour stays at its own side.
  TRIVERTEX w[2] = {{10, 10, 0, 0xFF00, 0, 0}, {0, 0, 0, 0, 0, 0}};
  ASSERT_TRUE(GradientFill(m.dc(), w, 2, &r, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(Hex(m.At(4, 0)), Hex(RGB(0, 0, 0)));
  EXPECT_EQ(Hex(m.At(4, 5)), Hex(RGB(0, 127, 0)));
  EXPECT_EQ(Hex(m.At(4, 9)), Hex(RGB(0, 229, 0)));

  // Channels are 16 bits and only the high byte shows: 255 x 255 is 0xFE01, a colour of 254.
  TRIVERTEX same[2] = {{0, 0, 0xFE01, 0xFE01, 0xFE01, 0}, {10, 10, 0xFE01, 0xFE01, 0xFE01, 0}};
  GradientFill(m.dc(), same, 2, &r, 1, GRADIENT_FILL_RECT_H);
  EXPECT_EQ(m.Count(RGB(254, 254, 254)), 100);

  // Index 2 lies past the two vertices. The call with a vertex count of 1 fails likewise, because
  // r names vertex 1.
  GRADIENT_RECT bad{0, 2};
  EXPECT_FALSE(GradientFill(m.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
  EXPECT_FALSE(GradientFill(m.dc(), v, 2, &r, 1, 2));  // triangles are not offered
  EXPECT_FALSE(GradientFill(m.dc(), v, 1, &r, 1, GRADIENT_FILL_RECT_H));
  // The height is 2^32 - 1 and row 0 lies 2^31 below the top, so both the extent and the product
  // with the colour need more than 32 bits.
  TRIVERTEX huge[2] = {{INT32_MIN, INT32_MIN, 0, 0, 0, 0}, {INT32_MAX, INT32_MAX, 0xFF00, 0xFF00, 0xFF00, 0}};
  EXPECT_TRUE(GradientFill(m.dc(), huge, 2, &r, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(Hex(m.At(0, 0)), Hex(RGB(127, 127, 127)));  // the middle of the plane
}

// Every pixel of a horizontal gradient is c0 + (c1 - c0) * i / n for its column i, truncated, and
// only its high byte shows: for widths on either side of the four-pixel groups and of the
// shortest row stepped in groups, rectangles starting left of the bitmap (the first column shown
// is not the first of the gradient), and channels rising, falling and still.
TEST_F(GdiTest, GradientColumnsFollowTheFormulaWhereverTheRowStartsAndEnds) {
  constexpr int kWidth = 41;
  MemoryDC m(kWidth, 2);
  const COLOR16 ends[][2] = {{0, 0xFF00}, {0xFF00, 0}, {0x1234, 0x1234}, {0xFFFF, 0}, {0x0100, 0x02FF},
                             {0xFE01, 0x0001}, {0, 0xFFFF}};
  const int spans[][2] = {{0, 1},    {0, 3},    {0, 4},      {0, 5},  {0, 8},     {1, 12},      {0, 15}, {0, 16},
                          {0, 17},   {2, 21},   {0, kWidth}, {-7, 30}, {-1000, 45}, {5, 200000}, {-123456, 9}};
  auto expected = [](COLOR16 c0, COLOR16 c1, int64_t i, int64_t n) {
    return static_cast<int>(((c0 + (static_cast<int64_t>(c1) - c0) * i / n) >> 8) & 0xFF);
  };
  int k = 0;
  for (const auto& span : spans) {
    for (const auto& red : ends) {
      // The channels differ from each other so that a mixed-up lane shows.
      const auto& green = ends[(++k) % std::size(ends)];
      const auto& blue = ends[(k + 3) % std::size(ends)];
      TRIVERTEX v[2] = {{span[0], 0, red[0], green[0], blue[0], 0}, {span[1], 2, red[1], green[1], blue[1], 0}};
      GRADIENT_RECT r{0, 1};
      m.Fill(RGB(1, 2, 3));
      ASSERT_TRUE(GradientFill(m.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
      const int64_t n = span[1] - span[0];
      for (int x = 0; x < kWidth; ++x) {
        SCOPED_TRACE(testing::Message() << "span " << span[0] << ".." << span[1] << " column " << x);
        const int64_t i = x - span[0];
        const COLORREF want = i >= 0 && i < n ? RGB(expected(red[0], red[1], i, n), expected(green[0], green[1], i, n),
                                          expected(blue[0], blue[1], i, n))
                                    : RGB(1, 2, 3);
        ASSERT_EQ(Hex(m.At(x, 0)), Hex(want));
        ASSERT_EQ(m.At(x, 1), m.At(x, 0));
      }
    }
  }
}

}  // namespace
}  // namespace kel::test
