// The Auto keylock page: the packed "autokeylock" number of its choices, the choices it opens
// with, and the page driven by keys: "OK" writes the number with one top-strip choice of the
// exclusive list and the two texts, "Cancel" and Back write nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/app_state.h"
#include "kelvane_test.h"
#include "panel_phone.h"
#include "panels/settings_pages.h"

namespace kel::test {
namespace {

#define KEYLOCK_FRAME u"KEL_CPAKL.CLASS"

TEST(KeylockBits, ChoicesPackIntoOneNumber) {
  struct Case {
    KeylockChoices c;
    int oldOs;
    DWORD packed;
  };
  const Case cases[] = {
      {{6, 3, 0, 1, 0, 0}, 0, 60 | 0x0050u << 16},                    // analog clock, gradient, 60 s
      {{18, 1, 1, 2, 1, 1}, 0, 180 | (0x1u | 0x2 | 0x4 | 0x20 | 0x80) << 16},
      {{0, 2, 2, 0, 0, 0}, 0, (0x8u | 0x100) << 16},                  // network information
      {{0, 2, 2, 0, 0, 0}, 1, 0x8u << 16},                            // never on an old system
      {{0, 0, 0, 0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PackAutoKeylock(&c.c, c.oldOs), c.packed) << c.c.delay;
}

class KeylockChoicesTest : public KelvaneTest {};

TEST_F(KeylockChoicesTest, ThePageOpensWithTheStoredChoicesAndOkPutsThemBack) {
  AppState* app = GetAppState();
  app->lockIdleSeconds = 180;
  app->saverKind = 2;
  app->saverShowTray = 1;
  app->saverNetworkInfo = 1;  // the tray wins the one list
  app->saverImage = 1;
  app->lockNotOnPower = 1;
  KeylockChoices c;
  KeylockChoicesFromState(&c);
  EXPECT_EQ(c.delay, 18);
  EXPECT_EQ(c.kind, 2);
  EXPECT_EQ(c.topStrip, 1);
  EXPECT_EQ(c.background, 2);
  EXPECT_EQ(c.homeOnly, 0);
  EXPECT_EQ(c.notOnPower, 1);
  c.topStrip = 2;
  ApplyKeylockChoices(&c, 0);
  EXPECT_EQ(app->saverShowTray, 0);
  EXPECT_EQ(app->saverNetworkInfo, 1);
  app->saverShowTray = 0;
  app->oldOs = 1;
  KeylockChoicesFromState(&c);
  EXPECT_EQ(c.topStrip, 0) << "no network information on an old system";
}

class KeylockPanelTest : public PanelPhone {
 protected:
  void OpenKeylock() {
    OpenPage(CMD_AUTOKEYLOCK_PANEL);
    ASSERT_TRUE(PageDialog(KEYLOCK_FRAME)) << "the Auto keylock page is not open";
  }
  void Repeat(BYTE key, int times) {
    for (int i = 0; i < times; ++i) Press(key);
  }
};

TEST_F(KeylockPanelTest, OkWritesTheChoicesWithOneTopStrip) {
  OpenKeylock();
  Repeat(VK_RIGHT, 6);  // After 60 Seconds
  Press(VK_DOWN);
  Press(VK_RETURN);     // Homescreen only
  Press(VK_DOWN);
  Press(VK_DOWN);
  Repeat(VK_RIGHT, 3);  // Analog Clock
  Press(VK_DOWN);
  Repeat(VK_RIGHT, 2);  // Show Network Info, then back to Show Tray
  Press(VK_LEFT);
  Press(VK_DOWN);
  Press('4');           // the title: "g"
  Press(VK_DOWN);
  Press(VK_RIGHT);      // Gradient Background
  Press(VK_TSOFT1);
  EXPECT_FALSE(PageDialog(KEYLOCK_FRAME));
  EXPECT_EQ(StoredSetting(u"autokeylock"), u"dword " + ToText(60 | (0x1u | 0x10 | 0x20 | 0x40) << 16));
  EXPECT_EQ(StoredSetting(u"screensaver_text"), u"g");
  EXPECT_EQ(StoredSetting(u"screensaver_bg_image"), u"");
}

// The page opens on what is stored, every list on its own choice: OK without a change stores
// the same number again, and the phone goes on locking by itself.
TEST_F(KeylockPanelTest, OkWithoutAChangeStoresTheSameChoices) {
  const DWORD stored = 120 | (0x1u | 0x2 | 0x8 | 0x80 | 0x100) << 16;  // 2 minutes, digital, picture, network
  StoreNumber(u"autokeylock", stored);
  PostToKelvane(WM_KEL_RESTART);
  OpenKeylock();
  Press(VK_TSOFT1);
  EXPECT_FALSE(PageDialog(KEYLOCK_FRAME));
  EXPECT_EQ(StoredSetting(u"autokeylock"), u"dword " + ToText(stored));
}

TEST_F(KeylockPanelTest, CancelAndBackWriteNothing) {
  StoreNumber(u"autokeylock", 30 | 0x4u << 16);
  PostToKelvane(WM_KEL_RESTART);
  const std::u16string before = SettingsDump();
  for (BYTE close : {VK_TSOFT2, VK_TBACK}) {
    OpenKeylock();
    Repeat(VK_RIGHT, 2);
    Press(VK_DOWN);
    Press(VK_RETURN);  // the focus on a check box: Back is the page's
    Press(close);
    EXPECT_FALSE(PageDialog(KEYLOCK_FRAME)) << static_cast<int>(close);
    EXPECT_EQ(SettingsDump(), before);
  }
}

}  // namespace
}  // namespace kel::test
