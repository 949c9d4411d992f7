// The skinned status bar on a 5.2 phone, through the installed Kelvane.exe: the skin's window
// over the "Tray", the clock and the press indicator inside it, the foreground application's
// soft-key bar drawn in the skin, and every replaced procedure given back when the program ends.
#include <gtest/gtest.h>

#include <kel/keypad.h>
#include <kel/sim/install_kelvane.h>

#include "kelvane_phone.h"

namespace kel::test {
namespace {

constexpr UINT kSkinQuit = 5104, kSkinQuery = 5105;

// A program that lays a skin window of its own over the status bar, as another skinning
// program would, and notes what it is asked.
std::vector<WPARAM> g_quitCodes;

LRESULT CALLBACK OtherSkinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSkinQuit) {
    g_quitCodes.push_back(wParam);
    DestroyWindow(hwnd);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

int OtherSkinMain(HINSTANCE instance, LPWSTR) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = OtherSkinProc;
  wc.hInstance = instance;
  wc.lpszClassName = u"OtherSkin";
  RegisterClassW(&wc);
  if (!CreateWindowExW(0, u"OtherSkin", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 26, FindWindowW(u"Tray", u"Tray"),
                       HMENU(), instance, nullptr))
    return 1;
  MSG msg;
  while (GetMessageW(&msg, HWND(), 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

class TraySkinTest : public KelvanePhone {
 protected:
  void Prepare(Device& device) override {
    KelvanePhone::Prepare(device);
    g_quitCodes.clear();
    device.RegisterProgram(u"\\Windows\\otherskin.exe", OtherSkinMain);
  }
  HWND Find(const std::u16string& className, HWND owner = HWND()) {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == className && (!owner || w.owner == owner)) return w.hwnd;
    return HWND();
  }
  LONG_PTR ProcOf(HWND hwnd) {
    LONG_PTR proc = 0;
    OnPhone([&] { proc = GetWindowLongW(hwnd, GWL_WNDPROC); });
    return proc;
  }
  uint32_t ScreenPixel(int x, int y) {
    const Surface& screen = Framebuffer(Phone());
    return screen.pixels[static_cast<size_t>(y) * screen.width + x] & 0xFFFFFF;
  }
  // The skin's picture at (x, y) and its text colour, as 0xRRGGBB like the screen's pixels.
  static uint32_t Rgb(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
  uint32_t PicturePixel(HWND skin, int x, int y) {
    COLORREF c = 0;
    OnPhone([&] { c = GetPixel(HDC(static_cast<uint32_t>(SendMessageW(skin, kSkinQuery, 0, 0))), x, y); });
    return Rgb(c);
  }
  uint32_t Ink(HWND skin) {
    COLORREF c = 0;
    OnPhone([&] { c = static_cast<COLORREF>(SendMessageW(skin, kSkinQuery, 2, 0)); });
    return Rgb(c);
  }
  // Screen pixels of colour in the rectangle.
  int Count(uint32_t colour, RECT r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += ScreenPixel(x, y) == colour;
    return n;
  }
};

TEST_F(TraySkinTest, TheStatusBarAndTheBarInFrontShowTheSkinUntilTheProgramEnds) {
  HWND tray = Find(u"Tray");
  HWND skin = TraySkinWindow();
  ASSERT_TRUE(skin) << "the status bar is not skinned";
  LONG_PTR skinnedTrayProc = ProcOf(tray);
  // The skin's picture, one pixel higher, left of the window title.
  EXPECT_EQ(ScreenPixel(2, 12), PicturePixel(skin, 2, 13));
  // The program's clock inside the skin at its right end, not as notification icons.
  EXPECT_FALSE(TrayIcon(110));
  EXPECT_FALSE(TrayIcon(111));
  const uint32_t ink = Ink(skin);
  RECT skinRect{};
  OnPhone([&] { GetClientRect(skin, &skinRect); });
  EXPECT_GT(Count(ink, RECT{skinRect.right - 40, 0, skinRect.right, 26}), 10);

  // The notes editor's soft-key bar: skinned once the status bar hears of anything (a key).
  ASSERT_TRUE(Phone().StartProcess(sim::kNotesProgram, u""));
  Phone().RunUntilIdle();
  HWND bar = Find(u"MS_SOFTKEY_CE_1.0", Find(u"Notes"));
  ASSERT_TRUE(bar);
  Press(0x75);  // volume up, a key of the status bar's
  LONG_PTR skinnedBarProc = ProcOf(bar);
  EXPECT_EQ(ScreenPixel(2, 320 - 13), PicturePixel(skin, 2, 13));
  EXPECT_GT(Count(ink, RECT{0, 320 - 26, 120, 320}), 10);    // "Done"
  EXPECT_GT(Count(ink, RECT{120, 320 - 26, 240, 320}), 10);  // "Menu"

  // The press indicator takes the clock's place while End is watched.
  const Surface before = Framebuffer(Phone());
  PressKeyDown(Phone(), 0x73);
  Phone().RunFor(250);
  EXPECT_FALSE(TrayIcon(111));
  int changed = 0;
  const Surface& during = Framebuffer(Phone());
  for (int y = 0; y < 26; ++y)
    for (int x = skinRect.right - 30; x < skinRect.right; ++x)
      changed += during.pixels[static_cast<size_t>(y) * 240 + x] != before.pixels[static_cast<size_t>(y) * 240 + x];
  EXPECT_GT(changed, 10);
  PressKeyUp(Phone(), 0x73);
  Phone().RunUntilIdle();
  OnPhone([&] { SetForegroundWindow(Find(u"Notes")); });
  Phone().RunUntilIdle();

  PostToKelvane(WM_KEL_EXIT);
  EXPECT_FALSE(MainWindow());
  EXPECT_FALSE(TraySkinWindow());
  EXPECT_NE(ProcOf(tray), skinnedTrayProc);
  EXPECT_NE(ProcOf(bar), skinnedBarProc);
  // Started again, it skins the bars again: the procedures it gave back were the bars' own.
  // (Its image was unloaded and loaded anew, so its procedures may stand elsewhere now.)
  LONG_PTR ownTrayProc = ProcOf(tray), ownBarProc = ProcOf(bar);
  ASSERT_TRUE(Phone().StartProcess(sim::kKelvaneProgram, u""));
  Phone().RunUntilIdle();
  EXPECT_TRUE(TraySkinWindow());
  EXPECT_NE(ProcOf(tray), ownTrayProc);
  Press(0x75);
  EXPECT_NE(ProcOf(bar), ownBarProc);
}

// The title in the skinned status bar is the window's in front: a message box's while it is open,
// the page's behind it again once it closes.
TEST_F(TraySkinTest, TheTitleFollowsTheWindowInFrontWhenABoxCloses) {
  HWND skin = TraySkinWindow();
  ASSERT_TRUE(skin);
  RECT r{};
  OnPhone([&] { GetClientRect(skin, &r); });
  auto title = [&] {
    const Surface& screen = Framebuffer(Phone());
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < r.right - 60; ++x) pixels.push_back(screen.pixels[static_cast<size_t>(y) * 240 + x]);
    return pixels;
  };
  ASSERT_TRUE(Phone().StartProcess(sim::kNotesProgram, u""));
  Phone().RunFor(1'100);
  const std::vector<uint32_t> notes = title();
  for (WPARAM command : {WPARAM{2044}, WPARAM{CMD_EXIT_QUESTION}}) {
    PostToKelvane(WM_KEL_COMMAND, command);
    Phone().RunFor(1'100);
    EXPECT_NE(title(), notes) << command << ": the box's title";
    Press(command == CMD_EXIT_QUESTION ? VK_F2 : VK_F1);  // "No", "OK"
    Phone().RunFor(1'100);
    EXPECT_EQ(title(), notes) << command << ": the page's title again";
  }
}

// What the skinned status bar shows follows the minute of the clock and a change of the phone's
// colours as soon as it is drawn again.
TEST_F(TraySkinTest, TheSkinnedBarFollowsTheClockAndTheColours) {
  HWND tray = Find(u"Tray"), skin = TraySkinWindow();
  ASSERT_TRUE(skin);
  RECT r{};
  OnPhone([&] { GetClientRect(skin, &r); });
  auto area = [&](LONG from, LONG to) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 26; ++y)
      for (LONG x = from; x < to; ++x) pixels.push_back(ScreenPixel(x, y));
    return pixels;
  };
  const std::vector<uint32_t> clock = area(r.right - 40, r.right);
  Phone().RunFor(60'000);
  EXPECT_NE(area(r.right - 40, r.right), clock) << "the next minute";
  const std::vector<uint32_t> title = area(0, r.right - 60);
  OnPhone([&] {
    const int captions[] = {COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION};
    const COLORREF green[] = {RGB(0, 140, 40), RGB(0, 140, 40)};
    SetSysColors(2, captions, green);
    SendMessageW(tray, WM_SYSCOLORCHANGE, 0, 0);
    InvalidateRect(tray, nullptr, FALSE);
  });
  Phone().RunUntilIdle();
  EXPECT_NE(area(0, r.right - 60), title) << "the new colours";
  EXPECT_EQ(ScreenPixel(2, 12), PicturePixel(skin, 2, 13));
}

TEST_F(TraySkinTest, BitSixOfTheGeneralSettingsLeavesTheBarsAlone) {
  HWND tray = Find(u"Tray");
  PostToKelvane(WM_KEL_EXIT);
  LONG_PTR own = ProcOf(tray);
  StoreNumber(u"general_settings", 63 | 64);
  ASSERT_TRUE(Phone().StartProcess(sim::kKelvaneProgram, u""));
  Phone().RunUntilIdle();
  ASSERT_TRUE(MainWindow());
  EXPECT_FALSE(TraySkinWindow());
  EXPECT_EQ(ProcOf(tray), own);
  EXPECT_TRUE(TrayIcon(110));  // the clock as notification icons
}

TEST_F(TraySkinTest, ASkinAlreadyOverTheStatusBarIsAskedToQuitAndThisRunGoesWithout) {
  PostToKelvane(WM_KEL_EXIT);
  ASSERT_TRUE(Phone().StartProcess(u"\\Windows\\otherskin.exe", u""));
  Phone().RunUntilIdle();
  ASSERT_TRUE(TraySkinWindow());
  LONG_PTR own = ProcOf(Find(u"Tray"));
  ASSERT_TRUE(Phone().StartProcess(sim::kKelvaneProgram, u""));
  Phone().RunUntilIdle();
  ASSERT_TRUE(MainWindow());
  EXPECT_EQ(g_quitCodes, (std::vector<WPARAM>{240}));
  EXPECT_FALSE(TraySkinWindow());  // the other one went, and no skin of this run came
  EXPECT_EQ(ProcOf(Find(u"Tray")), own);
  EXPECT_TRUE(TrayIcon(110));
}

class OldTraySkinTest : public KelvanePhone {
 protected:
  void Configure(DeviceOptions& options) override { options.profile.SetVersion("4.20"); }
};

TEST_F(OldTraySkinTest, AVersionFourPhoneIsNotSkinned) {
  ASSERT_TRUE(MainWindow());
  EXPECT_FALSE(TraySkinWindow());
  EXPECT_TRUE(TrayIcon(110));
}

}  // namespace
}  // namespace kel::test
