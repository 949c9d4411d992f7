// The window front end, driven through SDL's offscreen video driver: it draws the phone's screen
// at its zoom, host keys and clicks on the drawn keypad reach the phone, it draws again only
// when something changed, its own keys turn, zoom and switch the phone, it prints the journal,
// and a session recorded through its event path plays back to the same screen.
#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <kel/screenshot.h>
#include <kel/sim/recorder.h>
#include <kel/sim/scenario_runner.h>
#include <kel/sim/sdl_window.h>

#include "phone_test.h"

namespace kel::test {
namespace {

constexpr int kMargin = sim::SdlWindow::kMargin;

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

void Frames(sim::SdlWindow& window, int n) {
  for (int i = 0; i < n; ++i) ASSERT_TRUE(window.Frame(16));
}

// A host key held for some frames, then let go for some more.
void Tap(sim::SdlWindow& window, SDL_Keycode key, int held = 6, int after = 6) {
  PushKey(key, true);
  Frames(window, held);
  PushKey(key, false);
  Frames(window, after);
}

class SdlWindowTest : public PhoneTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PhoneTest::SetUp();
  }
  void Open(const sim::SdlWindowOptions& options = {}) {
    std::string error;
    ASSERT_TRUE(window_.Open(Phone(), &error, options)) << error;
  }
  // The window's pixel over a pixel of the phone's screen.
  uint32_t Shown(POINT p) {
    uint32_t shown = 0;
    const int zoom = window_.Zoom();
    EXPECT_TRUE(window_.ReadPixel(kMargin + p.x * zoom + zoom / 2, kMargin + p.y * zoom + zoom / 2, &shown));
    return shown;
  }

  sim::SdlWindow window_;
};

TEST_F(SdlWindowTest, AFrameShowsThePhonesScreenAtItsZoomWhichTheKeysChange) {
  EXPECT_FALSE(sim::DisplayAvailable());  // the offscreen driver is no display
  Open();
  Frames(window_, 1);
  const Surface& screen = Framebuffer(Phone());
  // Zoom 2 at the start, 1 to 4 with F7 and F8, and no further.
  for (const auto& [key, zoom] : std::vector<std::pair<SDL_Keycode, int>>{
           {0, 2}, {SDLK_F8, 3}, {SDLK_F8, 4}, {SDLK_F8, 4}, {SDLK_F7, 3}, {SDLK_F7, 2}, {SDLK_F7, 1}, {SDLK_F7, 1}}) {
    if (key) Tap(window_, key, 1, 1);
    EXPECT_EQ(window_.Zoom(), zoom);
    for (const POINT p : {POINT{0, 0}, POINT{120, 160}, POINT{239, 319}})
      EXPECT_EQ(Shown(p), screen.Row(p.y)[p.x] & 0xFFFFFFu) << p.x << "," << p.y << " at " << zoom;
  }
}

TEST_F(SdlWindowTest, HostKeysAndKeypadClicksReachThePhone) {
  Open();
  Tap(window_, SDLK_F1);
  EXPECT_EQ(ForegroundClass(), u"MSStart");
  // The keypad's BACK button: fourth row, middle column.
  const int x = 2 * kMargin + 240 * window_.Zoom() + 84 + 8 + 40, y = kMargin + 3 * (36 + 8) + 18;
  PushClick(x, y, true);
  Frames(window_, 6);
  uint32_t lit = 0;
  ASSERT_TRUE(window_.ReadPixel(x, y - 14, &lit));
  EXPECT_EQ(lit, 0x6C9CE0u);  // drawn pressed
  PushClick(x, y, false);
  Frames(window_, 6);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  ASSERT_TRUE(window_.ReadPixel(x, y - 14, &lit));
  EXPECT_EQ(lit, 0x4A525Cu);
}

TEST_F(SdlWindowTest, TheWindowIsDrawnOnlyWhenTheScreenOrTheKeypadChanged) {
  Open();
  Frames(window_, 3);
  const uint64_t drawn = window_.FramesDrawn();
  Frames(window_, 30);  // the phone idles within the minute
  EXPECT_EQ(window_.FramesDrawn(), drawn);
  PushKey(SDLK_F1, true);
  Frames(window_, 1);
  EXPECT_GT(window_.FramesDrawn(), drawn);  // the key lit
}

// F5 turns the phone and the title follows; P held a second switches it off, and pressed then
// switches it on again.
TEST_F(SdlWindowTest, TheWindowTurnsWithThePhoneAndThePowerKeySwitchesIt) {
  Open();
  EXPECT_EQ(window_.Title(), "Kelvane phone 240x320");
  Tap(window_, SDLK_F5, 1, 1);
  EXPECT_EQ(window_.Title(), "Kelvane phone 320x240");
  EXPECT_EQ(Framebuffer(Phone()).width, 320);
  Tap(window_, SDLK_F5, 1, 1);
  EXPECT_EQ(window_.Title(), "Kelvane phone 240x320");

  Tap(window_, SDLK_p, 70, 2);
  EXPECT_FALSE(Phone().IsOn());
  EXPECT_TRUE(Phone().JournalContains("power-off"));
  EXPECT_EQ(Shown(POINT{120, 160}), 0u);  // the screen is dark
  Tap(window_, SDLK_F1);  // nothing while off
  EXPECT_FALSE(Phone().IsOn());
  Tap(window_, SDLK_p, 1, 3);
  ASSERT_TRUE(Phone().IsOn());
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  EXPECT_EQ(Shown(POINT{120, 160}), Framebuffer(Phone()).Row(160)[120] & 0xFFFFFFu);
}

TEST_F(SdlWindowTest, TheJournalGoesToItsStreamAsItComes) {
  std::ostringstream journal;
  sim::SdlWindowOptions options;
  options.journal = &journal;
  Open(options);
  EXPECT_NE(journal.str().find("start \\Windows\\shell32.exe\n"), std::string::npos);  // the boot's lines
  Tap(window_, SDLK_F3);
  EXPECT_NE(journal.str().find("app cprog.exe\n"), std::string::npos);
  EXPECT_EQ(journal.str().find("app cprog.exe\napp cprog.exe"), std::string::npos);  // each line once
}

TEST_F(SdlWindowTest, SignalsCloseTheWindowAsItsCloseButtonDoes) {
  struct sigaction current {};
  sigaction(SIGTERM, nullptr, &current);
  Open();
  sigaction(SIGTERM, nullptr, &current);
  if (current.sa_handler == SIG_DFL) GTEST_SKIP() << "this SDL leaves the signals alone";
  std::raise(SIGTERM);
  bool closed = false;
  for (int i = 0; i < 10 && !closed; ++i) closed = !window_.Frame(16);
  EXPECT_TRUE(closed);
}

// A session through the window's own event path: keys, a picture, a turn; the scenario it
// writes plays back to the very screen the window showed at its end.
TEST(SdlWindowRecording, ASessionPlaysBackToTheSameScreen) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  TempDir dir;
  const std::filesystem::path file = dir.Path() / "session.scn";
  {
    DeviceOptions options;
    options.stateDir = dir.Path() / "phone";
    std::filesystem::create_directories(options.stateDir);  // where the clock is kept until it boots
    options.moduleDir = KEL_MODULE_DIR;
    Device phone(options);
    sim::SetUpHandset(phone);
    sim::SessionRecorder recorder(file);
    const SYSTEMTIME start{2026, 12, 5, 18, 9, 30, 40, 0};
    recorder.Start(phone, start);
    phone.SetClock(start);
    ASSERT_TRUE(phone.PowerOn());
    recorder.Booted(phone);
    sim::SdlWindow window;
    sim::SdlWindowOptions shown;
    shown.recorder = &recorder;
    std::string error;
    ASSERT_TRUE(window.Open(phone, &error, shown)) << error;
    Frames(window, 10);
    Tap(window, SDLK_F1, 7, 40);   // Kelvane's Start menu from the deskbar
    Tap(window, SDLK_DOWN, 5, 9);
    Tap(window, SDLK_F12, 1, 3);
    Tap(window, SDLK_ESCAPE, 4, 30);
    Tap(window, SDLK_F3, 3, 20);   // the dialer
    Tap(window, SDLK_5, 8, 70);
    Tap(window, SDLK_F5, 1, 30);   // turned
    ASSERT_TRUE(recorder.Finish(phone, &error)) << error;
    phone.PowerOff();
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string scenario = text.str();
  for (const char* line : {"profile 240x320\n", "version 5.2\n", "clock 2026-12-18 09:30:40\nboot\nclock 2026-12-18 ",
                           "down SOFT1\nwait ", "up SOFT1\n", "shot shot1.png\n", "rotate\n", "down 5\n",
                           "shot end.png\n"})
    EXPECT_NE(scenario.find(line), std::string::npos) << line << " in\n" << scenario;
  sim::ScenarioOptions play;
  play.name = "session";
  play.outDir = dir.Path() / "played";
  std::ostringstream err;
  ASSERT_EQ(sim::RunScenario(scenario, play, err), sim::kScenarioPassed) << err.str();
  auto bytes = [](const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  };
  const std::string recorded = bytes(dir.Path() / "session.scn.end.png");
  EXPECT_FALSE(recorded.empty());
  EXPECT_TRUE(bytes(dir.Path() / "played" / "end.png") == recorded) << "the played end differs";
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "played" / "shot1.png"));
}

}  // namespace
}  // namespace kel::test
