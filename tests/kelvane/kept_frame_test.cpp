// The default frames of the launcher's popup and of the plugin viewer are kept between openings:
// one over the same screen, in the same colours, copies it; a change of the screen behind, of
// the colours, of the place or of the phone's blending builds it again, exactly as a first
// opening does.
#include <gtest/gtest.h>

#include <vector>

#include "core/app_state.h"
#include "launcher/menu_list.h"
#include "look_test.h"
#include "script/plugin_page.h"
#include "script/viewer.h"

namespace kel::test {
namespace {

class KeptFrameTest : public LookTest {};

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
  FreeKeptFrame(&GetAppState()->popupFrame);
  return Frame();
}

// The plugin viewer's frame, in its window or full screen, as kept or with nothing kept.
std::vector<COLORREF> ViewerFrame(int fullScreen, bool first = false) {
  if (first) FreeKeptFrame(&GetAppState()->viewerFrame);
  PluginPage page = {};
  page.fullScreen = fullScreen;
  ComputeViewerGeometry(&page);
  BuildViewerFrame(&page);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < page.windowRect.bottom; ++y)
    for (int x = 0; x < page.windowRect.right + page.shadow; ++x) pixels.push_back(GetPixel(page.frameDC, x, y));
  FreeViewerFrame(&page);
  return pixels;
}

void PaintScreen(COLORREF colour) {
  HDC screen = GetDC(HWND());
  RECT all = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(screen, &all, brush);
  DeleteObject(brush);
  ReleaseDC(HWND(), screen);
}

TEST_F(KeptFrameTest, TheKeptFrameFollowsTheScreenBehindTheColoursAndTheBlending) {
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
    FreeKeptFrame(&GetAppState()->popupFrame);
    TearDownLook();
  });
}

TEST_F(KeptFrameTest, TheViewersKeptFrameFollowsTheScreenTheColoursAndItsPlace) {
  OnPhone([] {
    SetUpLook();
    GetBarImage();
    PaintScreen(RGB(200, 30, 30));
    const std::vector<COLORREF> red = ViewerFrame(0);
    EXPECT_EQ(ViewerFrame(0), red);
    EXPECT_EQ(ViewerFrame(0, true), red);
    const std::vector<COLORREF> full = ViewerFrame(1);
    EXPECT_NE(full, red);
    EXPECT_EQ(full, ViewerFrame(1, true));
    EXPECT_EQ(ViewerFrame(0), red) << "back in its window";

    PaintScreen(RGB(30, 30, 200));
    const std::vector<COLORREF> blue = ViewerFrame(0);
    EXPECT_NE(blue, red);
    EXPECT_EQ(blue, ViewerFrame(0, true));

    // The HTML area is filled in the window colour.
    const int index = COLOR_WINDOW;
    const COLORREF cream = RGB(250, 240, 200);
    SetSysColors(1, &index, &cream);
    const std::vector<COLORREF> creamy = ViewerFrame(0);
    EXPECT_NE(creamy, blue);
    EXPECT_EQ(creamy, ViewerFrame(0, true));
    FreeKeptFrame(&GetAppState()->viewerFrame);
    TearDownLook();
  });
}

}  // namespace
}  // namespace kel::test
