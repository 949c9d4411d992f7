// DCs and GDI objects: handles, selection, DIB sections, descriptions, system colours, the screen.
#include <cstring>

#include "gdi_test_util.h"
#include <kel/screen.h>

namespace kel::test {
namespace {

// Checks the rules that handles, selection and object descriptions follow, by making objects with
// the GDI calls, putting them into memory DCs and reading back pixels, return values or
// structures. One order runs through the tests: an object must leave its DC, or the DC must be
// deleted, before the object itself can be deleted. DIB sections are tested in several layouts
// through a parameterised fixture. The later tests cover system colours, the cleanup after a
// process, and a capture of the screen.
TEST_F(GdiTest, StaleAndForeignHandlesFailCleanly) {
  MemoryDC m(4, 4);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_TRUE(DeleteObject(brush));
  RECT r{0, 0, 4, 4};
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(SelectObject(m.dc(), brush));
  // FillRect and GetObjectW report a dead handle by returning 0, as they count results instead of
  // giving a BOOL.
  EXPECT_EQ(FillRect(m.dc(), &r, brush), 0);
  EXPECT_EQ(GetObjectW(brush, 0, nullptr), 0);

  HDC gone = CreateCompatibleDC(HDC());
  ASSERT_TRUE(DeleteDC(gone));
  EXPECT_FALSE(DeleteDC(gone));
  EXPECT_EQ(GetPixel(gone, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(gone, 0, 0, 0), CLR_INVALID);
  EXPECT_FALSE(BitBlt(m.dc(), 0, 0, 4, 4, gone, 0, 0, SRCCOPY));
  EXPECT_EQ(DrawTextW(gone, u"x", 1, &r, 0), 0);

  // A DC is not an object and an object is not a DC; made-up values are neither.
  EXPECT_EQ(GetObjectW(HGDIOBJ(m.dc().value), 0, nullptr), 0);
  EXPECT_FALSE(SelectObject(HDC(m.bitmap().value), GetStockObject(BLACK_BRUSH)));
  EXPECT_FALSE(DeleteObject(HGDIOBJ(0x12345u)));
  EXPECT_FALSE(SelectObject(m.dc(), HGDIOBJ(0xFFFFFFFFu)));
  EXPECT_FALSE(DestroyIcon(HICON(m.dc().value)));

  // Handles are never handed out again.
  HBRUSH next = CreateSolidBrush(RGB(1, 2, 3));
  // If values were reused, the stale handle would name this new brush and the failures checked
  // above would hit a live object.
  EXPECT_NE(next, brush);
  DeleteObject(next);
}

TEST_F(GdiTest, SelectedObjectsStayAliveAndCannotBeDeleted) {
  MemoryDC m(4, 4);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ before = SelectObject(m.dc(), red);
  EXPECT_EQ(before, GetStockObject(WHITE_BRUSH));  // a new DC has the stock objects
  // The refusal must leave the brush usable, which the red fill below proves.
  EXPECT_FALSE(DeleteObject(red));
  PatBlt(m.dc(), 0, 0, 4, 4, PATCOPY);
  EXPECT_EQ(m.At(1, 1), RGB(255, 0, 0));
  // Selecting returns the object it replaces. With red out of the DC the same DeleteObject now
  // succeeds.
  EXPECT_EQ(SelectObject(m.dc(), before), HGDIOBJ(red));
  EXPECT_TRUE(DeleteObject(red));

  // A bitmap goes into one DC at a time, and not into a DC that is not a memory DC.
  HDC other = CreateCompatibleDC(HDC());
  // The bitmap is still selected into m's own DC, so a second DC may not take it.
  EXPECT_FALSE(SelectObject(other, m.bitmap()));
  EXPECT_FALSE(DeleteObject(m.bitmap()));
  DeleteDC(other);

  // A new memory DC draws into a 1 x 1 stock bitmap.
  HDC fresh = CreateCompatibleDC(HDC());
  BITMAP bm{};
  // GetObjectW returns the number of bytes it wrote, so a full structure gives its own size.
  ASSERT_EQ(GetObjectW(GetCurrentObject(fresh, OBJ_BITMAP), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(GetObjectType(HGDIOBJ(fresh.value)), static_cast<DWORD>(OBJ_MEMDC));
  DeleteDC(fresh);

  // Stock objects survive being deleted.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
}

// One memory layout to test: bits is 24 or 32 per pixel, and topDown is passed on as a negative
// height.
struct DibCase {
  int bits;
  bool topDown;
};

class DibSectionTest : public GdiTest, public ::testing::WithParamInterface<DibCase> {};

TEST_P(DibSectionTest, BitsAndDrawingSeeEachOther) {
  const DibCase c = GetParam();
  const int w = 5, h = 3;  // 5 pixels of 24 bits are 15 bytes, padded to 16
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, c.topDown ? -h : h, 1, static_cast<WORD>(c.bits), BI_RGB};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  ASSERT_TRUE(dib);
  ASSERT_NE(bits, nullptr);
  // The 16 holds for this width alone: 5 * 3 = 15 rounded up to a multiple of 4. With 32 bits a
  // row is 20 bytes and needs no padding.
  const size_t stride = c.bits == 32 ? w * 4 : 16;
  auto* bytes = static_cast<uint8_t*>(bits);
  // Finds the byte of a pixel counted from the top. In a bottom-up section the last row comes
  // first, so (4, 2) at 24 bits is byte 0 * 16 + 12 = 12; top-down it is 2 * 16 + 12 = 44.
  auto at = [&](int x, int y) { return bytes + (c.topDown ? y : h - 1 - y) * stride + x * (c.bits / 8); };

  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, dib);
  EXPECT_EQ(GetPixel(dc, 4, 2), RGB(0, 0, 0));  // the memory starts zeroed
  SetPixel(dc, 4, 2, RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(at(4, 2)[0], 0x33);  // blue, green, red
  EXPECT_EQ(at(4, 2)[1], 0x22);
  EXPECT_EQ(at(4, 2)[2], 0x11);
  // The other direction: a byte written straight to memory must show in the next GetPixel. Offset
  // 2 is the red byte.
  at(0, 0)[2] = 0xAB;
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0xAB, 0, 0));

  DIBSECTION ds{};
  // Asking with the larger structure returns the header too. The bitmap's height is always
  // positive here, while biHeight keeps the sign that tells the row order.
  ASSERT_EQ(GetObjectW(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, static_cast<LONG>(stride));
  EXPECT_EQ(ds.dsBm.bmHeight, h);
  EXPECT_EQ(ds.dsBmih.biHeight, c.topDown ? -h : h);
  EXPECT_EQ(ds.dsBmih.biBitCount, c.bits);
  // Deselected first so that DeleteObject can succeed. The pointer in bits must not be used after
  // that.
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(dib));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DibSectionTest,
                         ::testing::Values(DibCase{32, true}, DibCase{32, false}, DibCase{24, true}, DibCase{24, false}));

TEST_F(GdiTest, BadBitmapRequestsAreRefused) {
  EXPECT_FALSE(CreateCompatibleBitmap(HDC(), 0, 10));
  EXPECT_FALSE(CreateCompatibleBitmap(HDC(), 10, -1));
  // 100000 * 100000 pixels is 10^10, beyond what 32 bits can count, so a size that wrapped around
  // could pass for a small one.
  EXPECT_FALSE(CreateCompatibleBitmap(HDC(), 100000, 100000));
  EXPECT_FALSE(CreateBitmap(8, 8, 1, 16, nullptr));
  BITMAPINFO info{};
  // Starts as a non-null value so that the check below can tell that a failed call clears it.
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_FALSE(CreateDIBSection(HDC(), nullptr, DIB_RGB_COLORS, &bits, HANDLE(), 0));
  EXPECT_EQ(bits, nullptr);
  const BITMAPINFOHEADER bad[] = {
      {sizeof(BITMAPINFOHEADER), 8, 8, 1, 16, BI_RGB},  // 16 bits are not offered
      {sizeof(BITMAPINFOHEADER), 0, 8, 1, 32, BI_RGB},
      {sizeof(BITMAPINFOHEADER), 8, INT32_MIN, 1, 32, BI_RGB},
      {sizeof(BITMAPINFOHEADER), 8, 8, 1, 32, 3},       // bit fields
      {12, 8, 8, 1, 32, BI_RGB},                        // a header too short
  };
  for (const BITMAPINFOHEADER& h : bad) {
    // Among these, a height of INT32_MIN has no positive counterpart in 32 bits, so it cannot be
    // negated to get a row count.
    info.bmiHeader = h;
    EXPECT_FALSE(CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0)) << h.biBitCount << " " << h.biHeight;
  }
  // A mask of 1 bit per pixel: rows padded to 16 bits, 1 is white.
  const uint8_t rows[] = {0x80, 0, 0x40, 0};
  // 0x80 sets the first pixel of row 0. Row 1 starts at the third byte, where 0x40 sets the second
  // pixel.
  HBITMAP mask = CreateBitmap(2, 2, 1, 1, rows);
  HDC dc = CreateCompatibleDC(HDC());
  SelectObject(dc, mask);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
  // The mask is still selected, so the DC goes first to release it.
  DeleteDC(dc);
  DeleteObject(mask);
}

TEST_F(GdiTest, GetObjectDescribesEachKind) {
  LOGFONTW lf{};
  ASSERT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_LT(lf.lfHeight, 0);  // a character height, as programs expect to scale it
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_NE(lf.lfFaceName[0], 0);
  // A font made from it gives back what it was made of, character set included.
  lf.lfWeight = 800;
  lf.lfCharSet = GREEK_CHARSET;
  lf.lfQuality = CLEARTYPE_COMPAT_QUALITY;
  HFONT f = CreateFontIndirectW(&lf);
  LOGFONTW back{};
  EXPECT_EQ(GetObjectW(f, sizeof back, &back), static_cast<int>(sizeof back));
  // Compares all bytes, so the face name's tail after its terminator must come back unchanged too.
  EXPECT_EQ(std::memcmp(&back, &lf, sizeof lf), 0);
  LONG firstField = 0;
  // For a font a short buffer receives the leading bytes, here just lfHeight. For a bitmap,
  // further down, a buffer one byte short gets nothing.
  EXPECT_EQ(GetObjectW(f, sizeof firstField, &firstField), static_cast<int>(sizeof firstField));  // a part
  EXPECT_EQ(firstField, lf.lfHeight);
  DeleteObject(f);

  HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
  LOGBRUSH lb{};
  // With no buffer the call returns the size that is needed.
  EXPECT_EQ(GetObjectW(b, 0, nullptr), static_cast<int>(sizeof lb));
  EXPECT_EQ(GetObjectW(b, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
  DeleteObject(b);

  HPEN p = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
  LOGPEN lp{};
  EXPECT_EQ(GetObjectW(p, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  DeleteObject(p);
  EXPECT_FALSE(CreatePen(7, 1, 0));  // a style the phone has not

  HBITMAP bm = CreateCompatibleBitmap(HDC(), 7, 3);
  BITMAP info{};
  EXPECT_EQ(GetObjectW(bm, sizeof info - 1, &info), 0);  // too small
  EXPECT_EQ(GetObjectW(bm, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 7);
  EXPECT_EQ(info.bmBitsPixel, 32);
  // A compatible bitmap gives no pointer to its pixels, unlike a DIB section.
  EXPECT_EQ(info.bmBits, nullptr);
  DeleteObject(bm);
}

TEST_F(GdiTest, SystemColoursTakeTheIndexFlagAndFollowChanges) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
  // Indexes work with and without the flag, so programs may pass either form.
  for (int i = 0; i < C_SYS_COLOR_TYPES; ++i) EXPECT_EQ(GetSysColor(i), GetSysColor(i | SYS_COLOR_INDEX_FLAG)) << i;
  // An index out of range gives 0, which is also black, so the value alone does not show a
  // failure.
  EXPECT_EQ(GetSysColor(C_SYS_COLOR_TYPES), 0u);
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_FALSE(GetSysColorBrush(99));

  MemoryDC m(2, 2);
  RECT r{0, 0, 2, 2};
  // The 1 is added because index 0 would otherwise look like a null brush.
  FillRect(m.dc(), &r, HBRUSH(COLOR_HIGHLIGHT + 1));  // a class background names a colour like this
  EXPECT_EQ(m.At(0, 0), GetSysColor(COLOR_HIGHLIGHT));
  // Fetched before the colour changes. The fill below must use the new orange, so the brush looks
  // its colour up when it paints.
  HBRUSH caption = GetSysColorBrush(COLOR_ACTIVECAPTION);
  const int index = COLOR_ACTIVECAPTION;
  const COLORREF orange = RGB(255, 128, 0);
  ASSERT_TRUE(SetSysColors(1, &index, &orange));
  EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), orange);
  FillRect(m.dc(), &r, caption);
  EXPECT_EQ(m.At(1, 1), orange);
  EXPECT_TRUE(DeleteObject(caption));  // harmless: a system brush stays
  EXPECT_EQ(GetSysColorBrush(COLOR_ACTIVECAPTION), caption);
}

TEST_F(GdiTest, WhatAProcessMadeGoesWithIt) {
  // Declared outside and captured by reference, so the values survive the process and can be tried
  // after OnPhone returns.
  HBRUSH brush;
  HDC dc;
  HBITMAP selected;
  OnPhone([&] {
    brush = CreateSolidBrush(RGB(9, 9, 9));
    dc = CreateCompatibleDC(HDC());
    selected = CreateCompatibleBitmap(dc, 8, 8);
    SelectObject(dc, selected);
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  });
  EXPECT_FALSE(DeleteObject(brush));
  // The bitmap was still selected into dc when the process ended, and it must be gone all the
  // same.
  EXPECT_FALSE(DeleteObject(selected));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_PEN)));  // stock objects belong to nobody
}

TEST_F(GdiTest, TheScreenCopiesIntoABottomUpDibAsACaptureDoes) {
  const DeviceProfile& profile = Phone().Options().profile;
  // Something on the screen to find.
  HDC screen = GetDC(HWND());
  ASSERT_TRUE(screen);
  // Covers columns 3 and 4 of rows 4 and 5, so (3, 4), read back below, is its first pixel.
  RECT mark{3, 4, 5, 6};
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  FillRect(screen, &mark, green);
  DeleteObject(green);
  ReleaseDC(HWND(), screen);

  // A second DC on the same screen: it must see what was drawn through the first one after that
  // was released.
  HDC display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_TRUE(display);
  const int w = GetDeviceCaps(display, HORZRES), h = GetDeviceCaps(display, VERTRES);
  EXPECT_EQ(w, profile.screenWidth);
  EXPECT_EQ(h, profile.screenHeight);
  HDC memory = CreateCompatibleDC(display);
  BITMAPINFO info{};
  // The positive height makes the section bottom-up.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  ASSERT_TRUE(dib);
  SelectObject(memory, dib);
  ASSERT_TRUE(BitBlt(memory, 0, 0, w, h, display, 0, 0, SRCCOPY));
  // Rounds a row up to a multiple of 4 bytes: a width of 5 would give (15 + 3) / 4 * 4 = 16.
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
  // Row 4 is stored at h - 1 - 4 because the last row comes first, and column 3 starts 3 * 3 bytes
  // in. The bytes are blue, green, red, so 200 is in the middle.
  const uint8_t* px = static_cast<uint8_t*>(bits) + (h - 1 - 4) * stride + 3 * 3;  // row 4 from the top
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 200);
  EXPECT_EQ(px[2], 0);
  DeleteDC(memory);
  DeleteObject(dib);
  // A DC from CreateDCW is deleted, while the one from GetDC above is released.
  EXPECT_TRUE(DeleteDC(display));
  EXPECT_FALSE(CreateDCW(u"PRINTER", nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace kel::test
