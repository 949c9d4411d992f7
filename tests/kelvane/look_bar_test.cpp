// The bar background (generated or from a skin), the Start button images, the icon strip and the
// program's other pictures.
#include <gtest/gtest.h>

#include <kelimage.h>

#include <cmath>

#include "appearance/drawing.h"
#include "appearance/icon_set.h"
#include "appearance/skin.h"
#include "look_test.h"

namespace kel::test {
namespace {

const COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000;

class BarTest : public LookTest, public ::testing::WithParamInterface<const char*> {
 protected:
  BarTest() : LookTest(GetParam()) {}
  void SetUp() override {
    LookTest::SetUp();
    InstallProgram();
  }
};

// The generated bar at the points its rules name, with c the base colour at contrast 120, -20.
TEST_P(BarTest, GeneratedBarFollowsItsRules) {
  OnPhone([] {
    SetUpLook();
    HDC bar = GetBarImage();
    const AppState* app = GetAppState();
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN), b = w == 240 ? 26 : 20;
    ASSERT_EQ(app->screenW, w);
    ASSERT_EQ(app->rowH, b);
    EXPECT_EQ(app->barTop, h - b);
    EXPECT_FALSE(app->skin);
    COLORREF c = AdjustContrast(GetSysColor(COLOR_ACTIVECAPTION), 120, -20);
    int t = b * 45 / 100, m = (w + 1) / 2;
    EXPECT_EQ(GetPixel(bar, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(GetPixel(bar, w - 1, 0), GetSysColor(COLOR_WINDOWFRAME));
    // The lower band: darkest at the ends, lightest in the middle, the same on every row.
    EXPECT_EQ(GetPixel(bar, 0, t), Vertex(BlendColor(c, kBlack, 166)));
    EXPECT_EQ(GetPixel(bar, 0, b - 1), Vertex(BlendColor(c, kBlack, 166)));
    EXPECT_EQ(GetPixel(bar, m, t), Vertex(BlendColor(c, kBlack, 52)));
    // The upper band, row 1 and row 2, at the edge and the centre.
    EXPECT_EQ(GetPixel(bar, m, 1), Vertex(BlendColor(c, kWhite, 160)));
    int d = t - 2, e = d * 38 / (t - 1);
    EXPECT_EQ(GetPixel(bar, 0, 2), Vertex(BlendColor(BlendColor(c, kBlack, e + 150), kWhite, d * 170 / (t - 1))));
    EXPECT_EQ(GetPixel(bar, m, 2), Vertex(BlendColor(BlendColor(c, kBlack, 50 - e), kWhite, d * 110 / (t - 1) + 40)));
    // Nothing changed, nothing rebuilt: the same picture comes back.
    EXPECT_EQ(GetBarImage().value, bar.value);
    TearDownLook();
  });
}

// The Start button images over the bar: the built-in picture, and the generated highlight below it.
TEST_P(BarTest, StartButtonWithoutASkin) {
  OnPhone([] {
    SetUpLook();
    HDC bar = GetBarImage();
    const AppState* app = GetAppState();
    int wb = app->screenW / 3, b = app->rowH;
    ASSERT_TRUE(app->startDC[0] && app->startDC[1]);
    HKELIMAGE picture = KelImageCreate();
    ASSERT_TRUE(KelImageLoadResource(picture, app->instance, MAKEINTRESOURCEW(b == 26 ? IDP_START26 : IDP_START20), u"IMG"));
    EXPECT_EQ(KelImageWidth(picture), b == 26 ? 35 : 26);
    EXPECT_EQ(KelImageHeight(picture), b == 26 ? 27 : 20);
    // Beside the picture, the normal image is the bar itself.
    EXPECT_EQ(GetPixel(app->startDC[0], wb - 1, b / 2), GetPixel(bar, wb - 1, b / 2));
    // Where the picture is clear, the highlight shows its gradient: it starts at the bar's lit
    // colour at (1, b/3 - 1) toward the bar text colour.
    COLORREF p = GetPixel(bar, 1, b / 3 - 1);
    for (int k : {1, b / 2, b - 1})
      EXPECT_EQ(GetPixel(app->startDC[1], 0, k), Vertex(BlendColor(p, GetSkinColor(SKIN_BAR_TEXT), (220 / b) * k))) << k;
    // In the middle of the pill the two differ: the normal one shows the picture faded.
    int px = KelImageWidth(picture) / 2, py = b / 2;
    EXPECT_NE(GetPixel(app->startDC[0], px, py), GetPixel(app->startDC[1], px, py));
    KelImageDestroy(picture);
    TearDownLook();
  });
}

// The bar is built again when the platform's caption colour changes (and the skin read again).
TEST_P(BarTest, CaptionChangeRebuildsTheBar) {
  OnPhone([] {
    SetUpLook();
    HDC bar = GetBarImage();
    COLORREF before = GetPixel(bar, 3, GetAppState()->rowH - 2);
    int index = COLOR_ACTIVECAPTION;
    COLORREF green = 0x00A000;
    SetSysColors(1, &index, &green);
    bar = GetBarImage();
    COLORREF c = AdjustContrast(green, 120, -20);
    EXPECT_NE(GetPixel(bar, 3, GetAppState()->rowH - 2), before);
    EXPECT_EQ(GetPixel(bar, 0, GetAppState()->rowH - 1), Vertex(BlendColor(c, kBlack, 166)));
    TearDownLook();
  });
}

INSTANTIATE_TEST_SUITE_P(Handsets, BarTest, ::testing::Values("240x320", "176x220"));

using SkinBarTest = LookTest;

// A skin bar: colour 0 under the images, each image where its edges say.
TEST_F(SkinBarTest, SkinImagesOverTheBaseColour) {
  InstallProgram();
  InstallDeployed("skins/Ember");
  OnPhone([] {
    SetUpLook(u"Ember");
    HDC bar = GetBarImage();
    const AppState* app = GetAppState();
    ASSERT_TRUE(app->skin);
    // "line.png" is one bright pixel stretched over the top row (right "right", bottom 1).
    EXPECT_EQ(GetPixel(bar, 0, 0), RGB(0xFF, 0xB4, 0x6E));
    EXPECT_EQ(GetPixel(bar, 239, 0), RGB(0xFF, 0xB4, 0x6E));
    // The band itself is opaque: the base colour does not show through it.
    EXPECT_NE(GetPixel(bar, 100, 20), GetSkinColor(SKIN_BASE));
    // The skin's own Start button pictures: the lit one differs from the normal one.
    EXPECT_NE(GetPixel(app->startDC[0], 20, 13), GetPixel(app->startDC[1], 20, 13));
    TearDownLook();
  });
}

// A skin with only the normal Start button picture: the normal image shows it, the highlighted
// one is generated from the bar.
TEST_F(SkinBarTest, OnlyTheFirstStartButtonName) {
  InstallProgram();
  InstallDeployed("skins/Glacier");
  OnPhone([] {
    SetUpLook(u"Glacier");
    HDC bar = GetBarImage();
    const AppState* app = GetAppState();
    ASSERT_TRUE(app->skin);
    ASSERT_EQ(std::u16string(app->skin->startHighlight), u"");
    int b = app->rowH;
    // Inside the white pill: drawn, and a little faded, as there is no highlight picture.
    COLORREF pill = GetPixel(app->startDC[0], 3, b / 2);
    EXPECT_NE(pill, GetPixel(bar, 3, b / 2));
    EXPECT_NE(pill, RGB(255, 255, 255));
    EXPECT_GT(GetRValue(pill), GetRValue(GetPixel(bar, 3, b / 2)));
    COLORREF p = GetPixel(bar, 1, b / 3 - 1);
    EXPECT_EQ(GetPixel(app->startDC[1], 0, b / 2), Vertex(BlendColor(p, GetSkinColor(SKIN_BAR_TEXT), (220 / b) * (b / 2))));
    TearDownLook();
  });
}

// Images that are missing, corrupt or claim a huge size are left out; so is a Start button
// picture: the built-in one takes its place and the highlight is generated.
TEST_F(SkinBarTest, BadImagesFallBackSilently) {
  InstallProgram();
  const std::u16string folder = u"\\Program Files\\Kelvane\\skins\\Bad\\";
  PutText(folder + u"240x320.skin",
          u"<color:base,10,200,30><startui:corrupt.png,missing.png>"
          u"<bar:missing.png,0,0,right,bottom><bar:corrupt.png,0,0,right,bottom><bar:huge.png,0,0,right,bottom>");
  PutFile(folder + u"corrupt.png", std::string("\x89PNG\r\n\x1a\n garbage that is no picture", 36));
  // A proper header and IHDR chunk claiming 100000 x 100000 pixels.
  std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0\x7f\x1d\x2b\x83", 33);
  PutFile(folder + u"huge.png", huge);
  OnPhone([] {
    SetUpLook(u"Bad");
    HDC bar = GetBarImage();
    const AppState* app = GetAppState();
    ASSERT_TRUE(app->skin);
    for (int x : {0, 120, 239})
      for (int y : {0, 13, 25}) EXPECT_EQ(GetPixel(bar, x, y), RGB(10, 200, 30)) << x << "," << y;
    // The built-in picture (35 x 27) over the bar in the normal image.
    EXPECT_NE(GetPixel(app->startDC[0], 17, 13), RGB(10, 200, 30));
    EXPECT_EQ(GetPixel(app->startDC[0], 60, 13), RGB(10, 200, 30));
    TearDownLook();
  });
}

// Box images are drawn on the box they name, or on every box when they name none.
TEST_F(SkinBarTest, BoxImagesByKind) {
  InstallDeployed("skins/Glacier");
  OnPhone([] {
    SetUpLook(u"Glacier");
    SkinInfo* skin = LoadSkin();
    ASSERT_TRUE(skin);
    COLORREF title[4];
    for (int kind = BOX_ANY; kind <= BOX_MESSAGE; ++kind) {
      HDC screen = GetDC(HWND());
      HDC dc = CreateCompatibleDC(screen);
      HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 80);
      ReleaseDC(HWND(), screen);
      HGDIOBJ old = SelectObject(dc, bitmap);
      RECT all = {0, 0, 100, 80};
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      DrawSkinImages(dc, skin, skin->boxes, skin->boxCount, kind, 100, 80);
      title[kind] = GetPixel(dc, 50, 12);
      EXPECT_EQ(GetPixel(dc, 50, 50), RGB(0xF3, 0xF8, 0xFC)) << kind;  // the frame's body, on every box
      EXPECT_NE(GetPixel(dc, 0, 40), kBlack) << kind;                  // and its edge
      SelectObject(dc, old);
      DeleteObject(bitmap);
      DeleteDC(dc);
    }
    // Without a kind only the frame is drawn; each kind gets its own title band.
    EXPECT_EQ(title[BOX_ANY], RGB(0xF3, 0xF8, 0xFC));
    EXPECT_NE(title[BOX_START], title[BOX_ANY]);
    EXPECT_NE(title[BOX_PLUGINS], title[BOX_START]);
    EXPECT_NE(title[BOX_MESSAGE], title[BOX_PLUGINS]);
    FreeSkin(skin);
  });
}

// Draws icon index into a fresh cell and gives the pixels of the icon's square.
struct IconPixels {
  COLORREF px[22][22];
};

IconPixels DrawnIcon(int index, int s, int offset) {
  IconPixels out = {};
  HDC screen = GetDC(HWND());
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(HWND(), screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, 40, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawStripIcon(dc, index, 0, 0);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) out.px[y][x] = GetPixel(dc, x + offset, y + offset);
  // Outside the icon's square nothing changes.
  EXPECT_EQ(GetPixel(dc, offset - 1, offset - 1), kWhite);
  EXPECT_EQ(GetPixel(dc, offset + s, offset + s), kWhite);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return out;
}

// The same icon cut straight out of a strip picture, over white.
IconPixels StripIcon(HKELIMAGE strip, int index, int s) {
  IconPixels out = {};
  HDC screen = GetDC(HWND());
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, s, s);
  ReleaseDC(HWND(), screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, s, s};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  KelImageDraw(strip, dc, -s * index, 0, -1, -1);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) out.px[y][x] = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return out;
}

bool Same(const IconPixels& a, const IconPixels& b, int s) {
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x)
      if (a.px[y][x] != b.px[y][x]) return false;
  return true;
}

class IconSetTest : public LookTest, public ::testing::WithParamInterface<const char*> {
 protected:
  IconSetTest() : LookTest(GetParam()) {}
  void SetUp() override {
    LookTest::SetUp();
    InstallProgram();
    InstallDeployed("icons/Slate");
  }
};

// A set without the file for this size falls back to the built-in strip; a set with it is used.
// The icon lands at (b - s) / 2 inside its cell: (2, 2) for 22-pixel icons on a 26-pixel bar.
TEST_P(IconSetTest, StripFromTheSetOrBuiltIn) {
  bool large = std::string(GetParam()) == "240x320";
  // A folder that has only the other size's file.
  PutFile(std::u16string(u"\\Program Files\\Kelvane\\icons\\Half\\icon") + (large ? u"16" : u"22") + u".png", "x");
  OnPhone([large] {
    int s = large ? 22 : 16;
    int offset = ((large ? 26 : 20) - s) / 2;
    HKELIMAGE builtIn = KelImageCreate(), slate = KelImageCreate();
    SetUpLook(u"", u"Half");
    GetBarImage();
    ASSERT_TRUE(KelImageLoadResource(builtIn, GetAppState()->instance, MAKEINTRESOURCEW(large ? IDP_STRIP22 : IDP_STRIP16),
                                     u"IMG"));
    EXPECT_EQ(KelImageWidth(builtIn), 18 * s);
    EXPECT_EQ(KelImageHeight(builtIn), s);
    ASSERT_TRUE(KelImageLoadFile(slate, large ? u"\\Program Files\\Kelvane\\icons\\Slate\\icon22.png"
                                              : u"\\Program Files\\Kelvane\\icons\\Slate\\icon16.png"));
    for (int index : {0, 8, 17}) {
      IconPixels drawn = DrawnIcon(index, s, offset);
      EXPECT_TRUE(Same(drawn, StripIcon(builtIn, index, s), s)) << index;
      EXPECT_FALSE(Same(drawn, StripIcon(slate, index, s), s)) << index;
    }
    FreeIconSet();
    wcscpy(GetAppState()->iconSetName, u"Slate");
    LoadIconSet();
    EXPECT_TRUE(Same(DrawnIcon(17, s, offset), StripIcon(slate, 17, s), s));
    FreeIconSet();
    KelImageDestroy(builtIn);
    KelImageDestroy(slate);
    TearDownLook();
  });
}

// An icon drawn partly off its picture, after another over black: the part on the picture is the
// icon over white, as when drawn whole; nothing of the earlier drawing shows.
TEST_P(IconSetTest, AStripIconPartlyOffThePictureShowsItsPart) {
  OnPhone([] {
    SetUpLook();
    GetBarImage();
    int s = GetSystemMetrics(SM_CXSMICON) < 17 ? 16 : 22;
    int offset = (GetAppState()->rowH - s) / 2;
    IconPixels whole = DrawnIcon(8, s, offset);
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(HWND(), screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawStripIcon(dc, 3, 0, 0);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int shift = 10 - offset;  // the icon's square begins this far left of and above the picture
    DrawStripIcon(dc, 8, -10, -10);
    int differing = 0, inked = 0;
    for (int y = 0; y < s - shift; ++y)
      for (int x = 0; x < s - shift; ++x) {
        differing += GetPixel(dc, x, y) != whole.px[y + shift][x + shift];
        inked += GetPixel(dc, x, y) != kWhite;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 0);  // the part holds some of the icon
    EXPECT_EQ(GetPixel(dc, s - shift, 0), kWhite);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    TearDownLook();
  });
}

// The built-in pictures come in the sizes the program lays them out for.
TEST_P(IconSetTest, BuiltInPicturesAndTheProgramIcon) {
  OnPhone([] {
    SetUpLook();
    GetBarImage();
    int s = GetSystemMetrics(SM_CXSMICON);
    HKELIMAGE press = KelImageCreate();
    ASSERT_TRUE(KelImageLoadResource(press, GetAppState()->instance, MAKEINTRESOURCEW(s == 22 ? IDP_PRESS22 : IDP_PRESS16),
                                     u"IMG"));
    EXPECT_EQ(KelImageWidth(press), 9 * s);
    EXPECT_EQ(KelImageHeight(press), s);
    KelImageDestroy(press);
    HICON icon = LoadSmallIcon(IDI_KELVANE);
    ASSERT_TRUE(icon);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm = {};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, s);
    EXPECT_EQ(bm.bmHeight, s);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // The press frames: empty and full differ, and each stays within its square.
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2 * s + 2, s);
    ReleaseDC(HWND(), screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 2 * s + 2, s};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawPressFrame(dc, 0, 0, 0);
    DrawPressFrame(dc, 8, s + 2, 0);
    int differing = 0;
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) differing += GetPixel(dc, x, y) != GetPixel(dc, x + s + 2, y);
    EXPECT_GT(differing, 0);
    EXPECT_EQ(GetPixel(dc, s, s / 2), kWhite);
    EXPECT_EQ(GetPixel(dc, s + 1, s / 2), kWhite);
    // The icon centred in a rowH cell: drawn inside it, nothing outside.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    int b = GetAppState()->rowH, at = (b - s) / 2;
    DrawIconCentered(dc, icon, 0, 0);
    EXPECT_NE(GetPixel(dc, at + 1, at + s / 2), kWhite);  // the badge's edge
    EXPECT_EQ(GetPixel(dc, at + s, at + s / 2), kWhite);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyIcon(icon);
    TearDownLook();
  });
}

INSTANTIATE_TEST_SUITE_P(Handsets, IconSetTest, ::testing::Values("240x320", "176x220"));

}  // namespace
}  // namespace kel::test
