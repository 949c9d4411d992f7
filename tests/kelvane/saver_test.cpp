// The screen saver's drawing, called directly into its buffers: the area it leaves for the
// status bar, the signal bars and the battery by the phone's values, and the left part of the
// strip redrawn only when its symbols change. The sprites come from the installed program.
#include <gtest/gtest.h>

#include <kel/sim/handset.h>
#include <kel/sim/install_kelvane.h>

#include "kelvane_test.h"
#include "screens/screen_saver.h"

namespace kel::test {
namespace {

class SaverTest : public KelvaneTest {
 protected:
  void Prepare(Device& device) override { sim::SetUpHandset(device); }
  // The saver started as the keypad lock starts it, on a 240 x 320 screen with a 26-pixel bar.
  void Start(int showTray, int networkInfo) {
    AppState* app = GetAppState();
    app->instance = HINSTANCE(LoadLibraryW(sim::kKelvaneProgram));
    ASSERT_TRUE(app->instance);
    app->screenW = 240;
    app->screenH = 320;
    app->rowH = 26;
    app->saverKind = 1;
    app->saverShowTray = static_cast<BYTE>(showTray);
    app->saverNetworkInfo = static_cast<BYTE>(networkInfo);
    StartScreenSaver(HWND());
  }
  // One paint of the saver, into a throw-away DC.
  void Paint() {
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 240, 320);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawScreenSaver(dc);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(HWND(), screen);
  }
  // The leftmost column of [from, to) in rows [top, bottom) of the strip holding a drawn (not
  // black) pixel; -1 if none.
  static int FirstLit(int from, int to, int top = 0, int bottom = 26) {
    HDC dc = GetAppState()->saverDC;
    for (int x = from; x < to; ++x)
      for (int y = top; y < bottom; ++y)
        if (GetPixel(dc, x, y) & 0xFFFFFF) return x;
    return -1;
  }
  void SetSignal(DWORD percent) {
    HKEY key;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExW(key, u"Signal Strength", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&percent), 4);
    RegCloseKey(key);
  }
  void SetMissed(DWORD count) {
    HKEY key;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"System\\State\\Phone", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExW(key, u"Missed Call Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), 4);
    RegCloseKey(key);
  }
  void Condition(bool charger, int battery) {
    Phone().MutableOptions().condition.charger = charger;
    Phone().MutableOptions().condition.batteryPercent = battery;
    sim::ConditionChanged(Phone());
  }
  static constexpr int R = 240 - 26 / 5;  // the strip's right edge
};

TEST_F(SaverTest, WithTheTrayShownTheAreaIsOneBarShorter) {
  OnPhone([&] {
    Start(1, 0);
    EXPECT_EQ(GetAppState()->saverArea.bottom, 320 - 26);
    EndScreenSaver();
    Start(0, 0);
    EXPECT_EQ(GetAppState()->saverArea.bottom, 320);
    EndScreenSaver();
    EXPECT_FALSE(GetAppState()->saverDC);
  });
}

// Signal bars: the first s * 11 / 100 columns, ending one pixel left of the edge.
TEST_F(SaverTest, TheSignalDrawsItsShareOfTheBars) {
  struct Case {
    DWORD percent;
    int firstLit;
  } cases[] = {{100, R - 12}, {50, R - 6}, {250, R - 12}, {0, -1}};
  for (const Case& c : cases) {
    OnPhone([&] {
      SetSignal(c.percent);
      Start(0, 1);
      Paint();
      EXPECT_EQ(FirstLit(R - 12, R), c.firstLit) << c.percent;
      EndScreenSaver();
    });
  }
}

TEST_F(SaverTest, OnTheChargerThePlugIsDrawnAndTheBatteryMovesLeft) {
  const int outlineOff = R - 18 - 19, outlineOn = R - 30 - 19;
  Condition(false, 80);
  OnPhone([&] {
    Start(0, 1);
    Paint();
    EXPECT_EQ(FirstLit(outlineOn - 5, R - 18), outlineOff);
    EndScreenSaver();
  });
  Condition(true, 80);
  OnPhone([&] {
    Start(0, 1);
    Paint();
    EXPECT_EQ(FirstLit(outlineOn - 5, R - 18), outlineOn);
    EXPECT_NE(FirstLit(R - 28, R - 18), -1) << "the plug";
    EndScreenSaver();
  });
  // A full battery is filled inside its outline (the filling's first column is a gap), an empty
  // one is not.
  Condition(false, 100);
  OnPhone([&] {
    Start(0, 1);
    Paint();
    const int y = (26 - 16) / 2;
    EXPECT_EQ(FirstLit(R - 18 - 15, R - 18 - 1, y + 4, y + 13), R - 18 - 13);
    EndScreenSaver();
  });
  Condition(false, 0);
  OnPhone([&] {
    Start(0, 1);
    Paint();
    const int y = (26 - 16) / 2;  // the sprites' top
    EXPECT_EQ(FirstLit(R - 18 - 15, R - 18 - 1, y + 4, y + 13), -1);
    EndScreenSaver();
  });
}

TEST_F(SaverTest, TheLeftOfTheStripIsRedrawnOnlyWhenItsSymbolsChange) {
  OnPhone([&] {
    SetMissed(0);
    Start(0, 1);
    Paint();
    EXPECT_EQ(FirstLit(0, 3 * 26), -1);
    SetMissed(3);
    Paint();
    const int symbol = 26 / 5 + 26 + 2;
    EXPECT_GE(FirstLit(0, 3 * 26), symbol);
    // A mark in the left part stays while nothing changes there.
    HDC dc = GetAppState()->saverDC;
    SetPixel(dc, 1, 1, 0x0000FF);
    Paint();
    EXPECT_EQ(GetPixel(dc, 1, 1) & 0xFFFFFF, 0x0000FFu);
    SetMissed(0);
    Paint();
    EXPECT_EQ(FirstLit(0, 3 * 26), -1);
    EndScreenSaver();
  });
}

}  // namespace
}  // namespace kel::test
