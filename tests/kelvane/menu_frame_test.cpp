// The popup's default frame is kept between openings: one over the same screen, in the same
// colours, copies it; a change of the screen behind, of the colours or of the phone's blending
// builds it again, exactly as a first opening does.
#include <gtest/gtest.h>

#include <vector>

#include "core/app_state.h"
#include "launcher/menu_list.h"
#include "look_test.h"

namespace kel::test {
namespace {

class PopupFrameTest : public LookTest {};

// The frame of a Start menu popup built over the screen as it is now.
std::vector<COLORREF> Frame() {
  const AppState* app = GetAppState();
  int b = app->rowH, s = b / 5, w = 7 * b + s, h = 7 * b + 17;
  MenuPopup popup = {};
  SetRect(&popup.rect, 0, 0, w, h);
  popup.top = app->screenH - b - h + 1;
  HDC screen = GetDC(HWND());
  popup.frameDC = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(HWND(), screen);
  HGDIOBJ old = SelectObject(popup.frameDC, bitmap);
  BuildPopupFrame(&popup);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(GetPixel(popup.frameDC, x, y));
  SelectObject(popup.frameDC, old);
  DeleteObject(bitmap);
  DeleteDC(popup.frameDC);
  return pixels;
}

// The same with nothing kept.
std::vector<COLORREF> FirstFrame() {
  FreeKeptFrame();
  return Frame();
}

void PaintScreen(COLORREF colour) {
  HDC screen = GetDC(HWND());
  RECT all = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(screen, &all, brush);
  DeleteObject(brush);
  ReleaseDC(HWND(), screen);
}

TEST_F(PopupFrameTest, TheKeptFrameFollowsTheScreenBehindTheColoursAndTheBlending) {
  OnPhone([] {
    SetUpLook();
    GetBarImage();
    ASSERT_TRUE(GetAppState()->alphaBlend);
    PaintScreen(RGB(200, 30, 30));
    const std::vector<COLORREF> red = Frame();
    EXPECT_EQ(Frame(), red);
    EXPECT_EQ(FirstFrame(), red);

    PaintScreen(RGB(30, 200, 30));
    const std::vector<COLORREF> green = Frame();
    EXPECT_NE(green, red);
    EXPECT_EQ(green, FirstFrame());

    // One pixel behind the glass.
    const AppState* app = GetAppState();
    HDC screen = GetDC(HWND());
    SetPixel(screen, 40, app->screenH - 3 * app->rowH, RGB(0, 0, 255));
    ReleaseDC(HWND(), screen);
    const std::vector<COLORREF> dotted = Frame();
    EXPECT_NE(dotted, green);
    EXPECT_EQ(dotted, FirstFrame());

    // The caption colour the default look takes its base from.
    const int captions[] = {COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION};
    const COLORREF purple[] = {RGB(120, 20, 160), RGB(120, 20, 160)};
    SetSysColors(2, captions, purple);
    const std::vector<COLORREF> recoloured = Frame();
    EXPECT_NE(recoloured, dotted);
    EXPECT_EQ(recoloured, FirstFrame());

    // A phone without blending draws neither the glass nor the shadow.
    GetAppState()->alphaBlend = nullptr;
    const std::vector<COLORREF> flat = Frame();
    EXPECT_NE(flat, recoloured);
    EXPECT_EQ(flat, FirstFrame());
    FreeKeptFrame();
    TearDownLook();
  });
}

}  // namespace
}  // namespace kel::test
