// The window front end, driven through SDL's offscreen video driver: it draws the phone's screen
// at twice its size, and host keys and clicks on the drawn keypad reach the phone.
#include <SDL.h>

#include <cstdlib>

#include <kel/sim/sdl_window.h>

#include "phone_test.h"

namespace kel::test {
namespace {

class SdlWindowTest : public PhoneTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PhoneTest::SetUp();
    std::string error;
    ASSERT_TRUE(window_.Open(Phone(), &error)) << error;
  }
  void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void PushClick(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(window_.Frame(16));
  }

  sim::SdlWindow window_;
};

TEST_F(SdlWindowTest, AFrameShowsThePhonesScreenAtTwiceItsSize) {
  EXPECT_FALSE(sim::DisplayAvailable());  // the offscreen driver is no display
  Frames(1);
  const Surface& screen = Framebuffer(Phone());
  constexpr int m = sim::SdlWindow::kMargin, k = sim::SdlWindow::kScale;
  for (const POINT p : {POINT{0, 0}, POINT{120, 160}, POINT{239, 319}}) {
    uint32_t shown = 0;
    ASSERT_TRUE(window_.ReadPixel(m + p.x * k + 1, m + p.y * k + 1, &shown));
    EXPECT_EQ(shown, screen.Row(p.y)[p.x] & 0xFFFFFFu) << p.x << "," << p.y;
  }
}

TEST_F(SdlWindowTest, HostKeysAndKeypadClicksReachThePhone) {
  PushKey(SDLK_F1, true);
  Frames(6);
  PushKey(SDLK_F1, false);
  Frames(6);
  EXPECT_EQ(ForegroundClass(), u"MSStart");
  // The keypad's BACK button: fourth row, middle column.
  constexpr int m = sim::SdlWindow::kMargin;
  const int x = 2 * m + 240 * sim::SdlWindow::kScale + 84 + 8 + 40, y = m + 3 * (36 + 8) + 18;
  PushClick(x, y, true);
  Frames(6);
  uint32_t lit = 0;
  ASSERT_TRUE(window_.ReadPixel(x, y - 14, &lit));
  EXPECT_EQ(lit, 0x6C9CE0u);  // drawn pressed
  PushClick(x, y, false);
  Frames(6);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
}

}  // namespace
}  // namespace kel::test
