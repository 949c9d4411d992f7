// Icons with alpha, pictures from resources, the imaging kit, the wait cursor, screenshots.
#include <fstream>
#include <vector>

#include "gdi/cursor.h"
#include "gdi/icons.h"
#include "gdi/image/image_codec.h"
#include "gdi_test_util.h"
#include <kel/screen.h>
#include <kel/screenshot.h>
#include <kel/sim/install.h>
#include <kelimage.h>
#include "colours.h"

namespace kel::test {
namespace {


// A 4 x 4 picture: (0, 0) clear, (1, 0) half-transparent red, the rest opaque blue.
DecodedImage Picture() {
  // Pixels are 0xAARRGGBB in rows from the top, so index 0 is (0, 0), index 1 is (1, 0) and index
  // 4 starts the second row.
  DecodedImage image;
  image.width = image.height = 4;
  image.pixels.assign(16, 0xFF0000FFu);
  image.pixels[0] = 0;
  // The alpha is straight: red stays at 255 beside an alpha of 128. Over full green that gives 255
  // * 128 / 255 = 128 red and 255 * 127 / 255 = 127 green, the pair the icon test expects.
  image.pixels[1] = 0x80FF0000u;
  image.hasAlpha = true;
  return image;
}

// The picture as a PNG file's bytes, decoded again as a resource would be.
DecodedImage ThroughPng(const DecodedImage& image) {
  std::vector<uint8_t> png;
  // EXPECT instead of ASSERT, because a failing ASSERT returns without a value and this function
  // has to return an image.
  EXPECT_TRUE(EncodePng(image.width, image.height, image.pixels.data(), &png));
  DecodedImage back;
  EXPECT_TRUE(DecodeImage(png.data(), png.size(), &back, nullptr));
  return back;
}

TEST_F(GdiTest, IconsBlendTheirAlphaOverTheBackground) {
  HICON icon = CreateIconFromImage(ThroughPng(Picture()), 0, 0);
  ASSERT_TRUE(icon);
  MemoryDC m(8, 8, kGreen);
  // A width and height of 0 draw the icon at its own 4 x 4 size, so (3, 3) is its last pixel and
  // (4, 4) is background it must not touch.
  ASSERT_TRUE(DrawIconEx(m.dc(), 0, 0, icon, 0, 0, 0, HBRUSH(), DI_NORMAL));
  EXPECT_EQ(Hex(m.At(0, 0)), Hex(kGreen));
  EXPECT_EQ(Hex(m.At(1, 0)), Hex(RGB(128, 127, 0)));  // half red over green
  EXPECT_EQ(Hex(m.At(3, 3)), Hex(kBlue));
  EXPECT_EQ(Hex(m.At(4, 4)), Hex(kGreen));

  // At twice its size every pixel becomes four.
  m.Fill(kGreen);
  DrawIconEx(m.dc(), 0, 0, icon, 8, 8, 0, HBRUSH(), DI_NORMAL);
  EXPECT_EQ(m.At(1, 1), kGreen);
  // 14 of the 16 pixels are opaque blue, and 14 * 4 = 56. The clear pixel now covers (0, 0) to (1,
  // 1), which is why (1, 1) is still green above.
  EXPECT_EQ(m.Count(kBlue), 56);

  // The image or the mask alone.
  m.Fill(kGreen);
  // The mask alone turns opaque pixels black and leaves the clear ones as they were.
  DrawIconEx(m.dc(), 0, 0, icon, 0, 0, 0, HBRUSH(), DI_MASK);
  EXPECT_EQ(m.At(3, 3), RGB(0, 0, 0));
  EXPECT_EQ(m.At(0, 0), kGreen);
  DrawIconEx(m.dc(), 0, 0, icon, 0, 0, 0, HBRUSH(), DI_IMAGE);
  // The image alone is not blended: the half-transparent pixel shows its full red of 255 where the
  // normal drawing gave 128.
  EXPECT_EQ(m.At(1, 0), RGB(255, 0, 0));

  EXPECT_FALSE(DrawIconEx(m.dc(), 0, 0, icon, -1, 4, 0, HBRUSH(), DI_NORMAL));
  EXPECT_TRUE(DestroyIcon(icon));
  // The first call ended the handle, so destroying it again and drawing with it must both fail.
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(m.dc(), 0, 0, icon, 0, 0, 0, HBRUSH(), DI_NORMAL));
}

TEST_F(GdiTest, IconsFromBitmapsTakeTheMaskOrTheAlpha) {
  // A plain bitmap: the mask's white pixels are transparent.
  HBITMAP colour = CreateCompatibleBitmap(HDC(), 2, 1);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, colour);
  PatBlt(dc, 0, 0, 2, 1, BLACKNESS);
  SetPixel(dc, 1, 0, RGB(255, 0, 0));
  // The bitmap leaves the DC before the icon is made from it, since GDI lets a bitmap be selected
  // into just one DC at a time.
  SelectObject(dc, old);
  // The leftmost pixel is the top bit: 0x80 makes pixel 0 white, thus transparent, and pixel 1
  // black, thus opaque. The second byte pads the row to the 16 bits that CreateBitmap expects.
  const uint8_t maskRows[] = {0x80, 0};
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskRows);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON masked = CreateIconIndirect(&info);
  ASSERT_TRUE(masked);
  MemoryDC m(2, 1, kGreen);
  DrawIconEx(m.dc(), 0, 0, masked, 0, 0, 0, HBRUSH(), DI_NORMAL);
  EXPECT_EQ(m.At(0, 0), kGreen);
  EXPECT_EQ(m.At(1, 0), RGB(255, 0, 0));

  // A 32-bit DIB with an alpha channel needs no mask.
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(HDC(), &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  // Pixel 0 is not written: the section's bits start as zeros, which reads as a clear pixel.
  static_cast<uint32_t*>(bits)[1] = 0xFF0000FFu;
  ICONINFO alphaInfo{TRUE, 0, 0, HBITMAP(), dib};
  HICON alpha = CreateIconIndirect(&alphaInfo);
  ASSERT_TRUE(alpha);
  m.Fill(kGreen);
  DrawIconEx(m.dc(), 0, 0, alpha, 0, 0, 0, HBRUSH(), DI_NORMAL);
  EXPECT_EQ(m.At(0, 0), kGreen);
  EXPECT_EQ(m.At(1, 0), kBlue);

  // Its bitmaps come back as new bitmaps of the caller's.
  ICONINFO back{};
  ASSERT_TRUE(GetIconInfo(alpha, &back));
  SelectObject(dc, back.hbmMask);
  // This icon was made without a mask, so the white here was worked out from the alpha: pixel 0 is
  // clear.
  EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
  SelectObject(dc, back.hbmColor);
  EXPECT_EQ(GetPixel(dc, 1, 0), kBlue);
  // Both returned bitmaps have to be out of the DC before they are deleted.
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(back.hbmMask));
  EXPECT_TRUE(DeleteObject(back.hbmColor));
  ICONINFO none{TRUE, 0, 0, mask, HBITMAP()};
  EXPECT_FALSE(CreateIconIndirect(&none));  // two-colour icons are not made
  EXPECT_FALSE(CreateIconIndirect(nullptr));
  DestroyIcon(masked);
  DestroyIcon(alpha);
  DeleteDC(dc);
  DeleteObject(colour);
  DeleteObject(mask);
  DeleteObject(dib);
}

TEST_F(GdiTest, ResourcesThatAreNotPicturesLoadNothing) {
  // The library has to be on the phone before the code below can load it by name.
  ASSERT_TRUE(sim::InstallFile(Phone(), "testlib.dll", u"\\Windows\\testlib.dll"));
  OnPhone([] {
    HMODULE lib = LoadLibraryW(u"testlib.dll");
    ASSERT_TRUE(lib);
    // Id 109 is an "IMG" resource holding text, and there is no icon of that id.
    EXPECT_FALSE(LoadImageW(lib, MAKEINTRESOURCEW(109), IMAGE_ICON, 16, 16, 0));
    // The error is read straight after the failed load, before another call can replace it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_FALSE(LoadBitmapW(lib, MAKEINTRESOURCEW(109)));
    HKELIMAGE image = KelImageCreate();
    EXPECT_FALSE(KelImageLoadResource(image, lib, MAKEINTRESOURCEW(109), u"IMG"));
    EXPECT_EQ(KelImageWidth(image), 0);
    EXPECT_FALSE(LoadImageW(lib, MAKEINTRESOURCEW(109), IMAGE_ICON, -4, 16, 0));
    EXPECT_FALSE(LoadImageW(lib, MAKEINTRESOURCEW(109), 7, 0, 0, 0));
    KelImageDestroy(image);
  });
}

TEST_F(GdiTest, TheImagingKitDrawsPicturesFromFilesScaledAndFaded) {
  // A strip of two 4 x 2 pictures: red, then blue with a clear corner.
  DecodedImage strip;
  strip.width = 8;
  strip.height = 2;
  strip.pixels.assign(16, 0xFFFF0000u);
  for (int y = 0; y < 2; ++y)
    for (int x = 4; x < 8; ++x) strip.pixels[y * 8 + x] = 0xFF0000FFu;
  // Index 7 is (7, 0), the top right corner of the blue picture, which lands on (3, 0) of the cell
  // below.
  strip.pixels[7] = 0;
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(8, 2, strip.pixels.data(), &png));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the load reads it.
  std::ofstream(Phone().RootDir() / "strip.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                         static_cast<std::streamsize>(png.size()));

  HKELIMAGE image = KelImageCreate();
  ASSERT_TRUE(image);
  EXPECT_EQ(KelImageWidth(image), 0);
  ASSERT_TRUE(KelImageLoadFile(image, u"\\strip.png"));
  EXPECT_EQ(KelImageWidth(image), 8);
  EXPECT_EQ(KelImageHeight(image), 2);

  MemoryDC cell(4, 2);
  // Drawing at -4 puts strip columns 4 to 7 on cell columns 0 to 3 and clips the red ones away. A
  // size of -1 means the picture's own.
  ASSERT_TRUE(KelImageDraw(image, cell.dc(), -4, 0, -1, -1));  // the second picture of the strip
  EXPECT_EQ(cell.Count(kBlue), 7);
  EXPECT_EQ(cell.At(3, 0), kWhite);

  MemoryDC big(16, 4);
  ASSERT_TRUE(KelImageDraw(image, big.dc(), 0, 0, 16, 4));
  // Each pixel becomes four: 8 red ones give 32, the clear one leaves 4 white.
  EXPECT_EQ(big.Count(RGB(255, 0, 0)), 32);
  EXPECT_EQ(big.Count(kWhite), 4);

  // The opacity stays with the image and applies to later draws. Green and blue keep 255 * (255 -
  // 210) / 255 = 45 of the white.
  ASSERT_TRUE(KelImageSetOpacity(image, 210));
  cell.Fill(kWhite);
  KelImageDraw(image, cell.dc(), 0, 0, -1, -1);
  EXPECT_EQ(Hex(cell.At(0, 0)), Hex(RGB(255, 45, 45)));  // 210 / 255 of red over white

  EXPECT_FALSE(KelImageDraw(image, cell.dc(), 0, 0, -5, 2));
  EXPECT_FALSE(KelImageLoadFile(image, u"\\missing.png"));
  EXPECT_EQ(KelImageWidth(image), 0);  // a failed load leaves it empty
  // Drawing an empty image succeeds and is not an error; drawing through a destroyed handle,
  // below, is.
  EXPECT_TRUE(KelImageDraw(image, cell.dc(), 0, 0, -1, -1));
  EXPECT_TRUE(KelImageDestroy(image));
  EXPECT_FALSE(KelImageDestroy(image));
  EXPECT_FALSE(KelImageDraw(image, cell.dc(), 0, 0, -1, -1));
  EXPECT_EQ(KelImageHeight(image), 0);
}

// A picture loaded again is its file as it is now: one written over shows its new pixels, a
// second image of the same file its own copy.
TEST_F(GdiTest, APictureLoadedAgainFollowsItsFile) {
  const auto write = [&](uint32_t colour, int width) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * 2, colour);
    std::vector<uint8_t> png;
    // A failing ASSERT leaves just this lambda, not the test that called it.
    ASSERT_TRUE(EncodePng(width, 2, pixels.data(), &png));
    std::ofstream(Phone().RootDir() / "changing.png", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  };
  const auto drawn = [](HKELIMAGE image) {
    // One pixel is enough: the picture is clipped to its top left corner, and all its pixels share
    // one colour.
    MemoryDC cell(1, 1);
    KelImageDraw(image, cell.dc(), 0, 0, -1, -1);
    return cell.At(0, 0);
  };
  HKELIMAGE first = KelImageCreate(), second = KelImageCreate();
  // The three files have the same 3 x 2 size, so nothing but the pixels tells a new picture from
  // the one before it.
  for (const uint32_t argb : {0xFFFF0000u, 0xFF00FF00u, 0xFFFF0000u}) {
    write(argb, 3);
    ASSERT_TRUE(KelImageLoadFile(first, u"\\changing.png"));
    ASSERT_TRUE(KelImageLoadFile(second, u"\\changing.png"));
    EXPECT_EQ(Hex(drawn(first)), Hex(ColorOf(argb)));
    EXPECT_EQ(Hex(drawn(second)), Hex(ColorOf(argb)));
  }
  write(0xFF0000FFu, 5);
  ASSERT_TRUE(KelImageLoadFile(first, u"\\changing.png"));
  EXPECT_EQ(KelImageWidth(first), 5);
  EXPECT_EQ(KelImageWidth(second), 3) << "the other image keeps what it loaded";
  KelImageDestroy(first);
  KelImageDestroy(second);
}

TEST_F(GdiTest, TheWaitCursorShowsWhileSet) {
  HCURSOR wait = LoadCursorW(HINSTANCE(), IDC_WAIT);
  ASSERT_TRUE(wait);
  EXPECT_FALSE(LoadCursorW(HINSTANCE(), MAKEINTRESOURCEW(1)));
  EXPECT_EQ(CurrentCursorImage(), nullptr);
  // SetCursor returns the cursor it replaces, here none, so a null result is the expected one.
  EXPECT_FALSE(SetCursor(wait));
  const Surface* picture = CurrentCursorImage();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(GetCursor(), wait);

  Surface screen(100, 100, 0xFFFFFFFFu);
  DrawCursorOverlay(screen, RECT{0, 0, 100, 100});
  EXPECT_NE(screen.Row(50)[50], 0xFFFFFFFFu);  // the spinner is in the middle
  EXPECT_EQ(screen.Row(5)[5], 0xFFFFFFFFu);
  const RECT area = CursorArea(100, 100);
  EXPECT_EQ(area.right - area.left, picture->width);
  // The area is centred in the 100 x 100 screen, with the division rounding down.
  EXPECT_EQ(area.left, (100 - picture->width) / 2);

  EXPECT_EQ(SetCursor(HCURSOR()), wait);
  EXPECT_EQ(CurrentCursorImage(), nullptr);
  SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
  EXPECT_EQ(CurrentCursorImage(), nullptr);  // a phone shows no arrow
  EXPECT_FALSE(SetCursor(HCURSOR(0x1234u)));
  EXPECT_TRUE(DestroyIcon(wait));  // stock: it stays
  EXPECT_EQ(LoadCursorW(HINSTANCE(), IDC_WAIT), wait);
}

TEST_F(GdiTest, ScreenshotsAreOpaquePngsOfWhatIsSeen) {
  TempDir dir;
  MemoryDC m(5, 3, RGB(10, 20, 30));
  SetPixel(m.dc(), 4, 2, RGB(200, 100, 0));
  ASSERT_TRUE(SaveScreenshot(m.dc(), dir.Path() / "dc.png"));
  std::ifstream in(dir.Path() / "dc.png", std::ios::binary);
  // The file is read back whole, so the checks below are on what was written to disk.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  DecodedImage shot;
  ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), &shot, nullptr));
  EXPECT_EQ(shot.width, 5);
  EXPECT_EQ(shot.height, 3);
  EXPECT_FALSE(shot.hasAlpha);
  // Index 14 is 2 * 5 + 4, the pixel set at (4, 2).
  EXPECT_EQ(shot.pixels[14], PixelOf(RGB(200, 100, 0)));

  ASSERT_TRUE(SaveScreenshot(Framebuffer(Phone()), dir.Path() / "screen.png"));
  EXPECT_TRUE(std::filesystem::file_size(dir.Path() / "screen.png") > 0);
  // Missing folders are not created; the save fails instead.
  EXPECT_FALSE(SaveScreenshot(m.dc(), dir.Path() / "no" / "such" / "folder.png"));
  EXPECT_FALSE(SaveScreenshot(HDC(), dir.Path() / "x.png"));
}

}  // namespace
}  // namespace kel::test
