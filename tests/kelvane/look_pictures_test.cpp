// Screenshots of the bar background with each skin and without, on the three handsets: the bar
// with the normal Start button over it, and below it the bar with the highlighted one. Written
// where KEL_DOCS_DIR points (the documentation's pictures), and always into the test's folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include <kel/screenshot.h>

#include "doc_pictures.h"
#include "look_test.h"

namespace kel::test {
namespace {

class BarPictureTest : public LookTest, public ::testing::WithParamInterface<const char*> {
 protected:
  BarPictureTest() : LookTest(GetParam()) {}
};

TEST_P(BarPictureTest, Screenshots) {
  InstallProgram();
  InstallDeployed("skins/Ember");
  InstallDeployed("skins/Glacier");
  for (const char16_t* skin : {u"", u"Ember", u"Glacier"}) {
    std::string name = "bar-" + (skin[0] ? ToUtf8(skin) : std::string("default")) + "-" + GetParam() + ".png";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    OnPhone([&] {
      SetUpLook(skin);
      HDC bar = GetBarImage();
      const AppState* app = GetAppState();
      ASSERT_EQ(app->skin != nullptr, skin[0] != 0);
      int w = app->screenW, b = app->rowH, wb = w / 3, gap = 4;
      HDC screen = GetDC(HWND());
      HDC dc = CreateCompatibleDC(screen);
      HBITMAP bitmap = CreateCompatibleBitmap(screen, w, 2 * b + gap);
      ReleaseDC(HWND(), screen);
      HGDIOBJ old = SelectObject(dc, bitmap);
      RECT all = {0, 0, w, 2 * b + gap};
      FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
      for (int row = 0; row < 2; ++row) {
        BitBlt(dc, 0, row * (b + gap), w, b, bar, 0, 0, SRCCOPY);
        BitBlt(dc, 0, row * (b + gap), wb, b, app->startDC[row], 0, 0, SRCCOPY);
      }
      EXPECT_TRUE(SavePicture(dc, StateDir(), name));
      SelectObject(dc, old);
      DeleteObject(bitmap);
      DeleteDC(dc);
      TearDownLook();
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Handsets, BarPictureTest, ::testing::Values("240x320", "176x220", "320x240"));

}  // namespace
}  // namespace kel::test
