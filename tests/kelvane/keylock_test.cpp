// The keypad lock on a phone with Kelvane running: the idle watch's automatic lock and what
// prevents it, the screen saver on the phone's lock screen, the unlock by the phone's own
// sequence, and a scheduled alarm that unlocks and locks again.
#include <gtest/gtest.h>

#include <string>

#include <kel/screen.h>

#include "doc_pictures.h"
#include "kelvane_phone.h"

namespace kel::test {
namespace {

#define IDLE_30 30u
#define HOME_ONLY (1u << 16)
#define NOT_ON_POWER (1u << 17)
#define SAVER_DIGITAL (1u << 19)
#define SAVER_ANALOG (1u << 20)
#define SHOW_TRAY (1u << 21)
#define GRADIENT (1u << 22)
#define NETWORK_INFO (1u << 24)

class KeylockTest : public KelvanePhone {
 protected:
  void UseKeylock(DWORD bits) {
    StoreNumber(u"autokeylock", bits);
    PostToKelvane(WM_KEL_RESTART);
    ASSERT_TRUE(MainWindow());
  }
  bool Locked() { return ForegroundClass() == u"KeypadLock"; }
  // The phone's unlock sequence: "Unlock" on the left soft key, then *.
  void Unlock() {
    Press(VK_F1);
    Press(VK_TSTAR);
    Phone().RunFor(3'000);
  }
};

TEST_F(KeylockTest, HomeScreenOnlyLocksThirtySecondsAfterTheLastKeyOnTheHomeScreen) {
  UseKeylock(IDLE_30 | HOME_ONLY);
  OpenApp();
  Phone().RunFor(120'000);
  EXPECT_EQ(JournalCount("keylock"), 0) << "an application is in front";
  OnPhone([] { SetForegroundWindow(GetDesktopWindow()); });
  Press(VK_TDOWN);  // the last key, on the home screen
  ASSERT_EQ(ForegroundClass(), u"HomeScreen");
  Phone().RunFor(29'000);
  EXPECT_FALSE(Locked());
  Phone().RunFor(6'500);
  EXPECT_TRUE(Locked());
  EXPECT_EQ(JournalCount("keylock"), 1);
}

TEST_F(KeylockTest, NoAutomaticLockOnTheChargerWhenSoSet) {
  Phone().MutableOptions().condition.charger = true;
  sim::ConditionChanged(Phone());
  UseKeylock(IDLE_30 | NOT_ON_POWER);
  Phone().RunFor(120'000);
  EXPECT_EQ(JournalCount("keylock"), 0);
  UseKeylock(IDLE_30);
  Phone().RunFor(40'000);
  EXPECT_EQ(JournalCount("keylock"), 1) << "without the setting the charger does not matter";
}

TEST_F(KeylockTest, UnlockByThePhonesSequenceRestoresHotkeysAndTheWatch) {
  UseKeylock(IDLE_30);
  PostToKelvane(WM_KEL_COMMAND, CMD_KEYLOCK);
  ASSERT_TRUE(Locked());
  Press(VK_THOME);  // the program's hotkeys are the shell's while locked
  EXPECT_TRUE(Locked());
  Unlock();
  EXPECT_TRUE(Phone().JournalContains("unlock"));
  EXPECT_FALSE(Locked());
  // The watch runs again: left alone, the phone locks again.
  Phone().RunFor(40'000);
  EXPECT_TRUE(Locked());
  Unlock();
  // Home is the program's again: its taskbar takes the foreground.
  Press(VK_THOME);
  Phone().RunFor(1'000);
  EXPECT_NE(ForegroundClass(), u"HomeScreen");
}

// An exit asked for while the keypad is locked (the setup hooks before an uninstallation) does
// not wait for the unlock: the program ends at once, its cover with it, and the phone stays
// locked by its own lock screen, which unlocks as ever.
TEST_F(KeylockTest, AnExitAskedWhileLockedEndsTheProgramAtOnce) {
  PostToKelvane(WM_KEL_COMMAND, CMD_KEYLOCK);
  ASSERT_TRUE(Locked());
  PostToKelvane(WM_KEL_EXIT);
  EXPECT_FALSE(MainWindow());
  EXPECT_TRUE(Locked());
  Unlock();
  EXPECT_FALSE(Locked());
}

// The analog saver with the status bar left visible: the saver stands below the tray, dark with
// the light clock face; the tray keeps its own colours.
TEST_F(KeylockTest, TheAnalogSaverCoversTheLockScreenBelowTheTray) {
  const Surface before = Framebuffer(Phone());
  const uint32_t trayPixel = before.Row(2)[2];
  UseKeylock(IDLE_30 | SAVER_ANALOG | SHOW_TRAY);
  PostToKelvane(WM_KEL_COMMAND, CMD_KEYLOCK);
  ASSERT_TRUE(Locked());
  Phone().RunFor(3'000);
  const Surface& screen = Framebuffer(Phone());
  EXPECT_EQ(screen.Row(2)[2], trayPixel);
  int dark = 0, light = 0;
  for (int y = 30; y < screen.height - 30; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const uint32_t p = screen.Row(y)[x] & 0xFFFFFF;
      dark += p == 0;
      light += (p & 0xFF) > 0xB0;
    }
  EXPECT_GT(dark, screen.width * (screen.height - 60) * 3 / 4);
  EXPECT_GT(light, 200) << "the rim marks and the hands";
}


// The three savers on the three handsets, for the eye (docs/screens with KEL_DOCS_DIR set): the
// blank one on the gradient with the network strip and a wrapped text, the digital clock, the
// analog clock with the tray.
class SaverPictureTest : public KeylockTest, public testing::WithParamInterface<const char*> {
 protected:
  void Configure(DeviceOptions& options) override { DeviceProfile::FromName(GetParam(), &options.profile); }
  // Light pixels in the middle third of the screen.
  int LightInMiddle() {
    const Surface& screen = Framebuffer(Phone());
    int n = 0;
    for (int y = screen.height / 3; y < screen.height * 2 / 3; ++y)
      for (int x = 0; x < screen.width; ++x) n += (screen.Row(y)[x] & 0xFF) > 0xE0;
    return n;
  }
  void Lock(DWORD bits, const char* name) {
    UseKeylock(bits);
    PostToKelvane(WM_KEL_COMMAND, CMD_KEYLOCK);
    ASSERT_TRUE(Locked());
    Phone().RunFor(3'000);
    SavePicture(Framebuffer(Phone()), StateDir(), std::string(name) + "_" + GetParam() + ".png");
  }
};

TEST_P(SaverPictureTest, TheThreeSavers) {
  Phone().MutableOptions().condition.missedCalls = 2;
  Phone().MutableOptions().condition.newMessages = 1;
  sim::ConditionChanged(Phone());
  const std::u16string text = u"Lost? Call 555 0100, a reward for the finder";
  OnPhone([&] {
    HKEY key;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExW(key, u"screensaver_text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                   static_cast<DWORD>(text.size() * 2));
    RegCloseKey(key);
  });
  Lock((1u << 18) | GRADIENT | NETWORK_INFO, "saver_blank");
  EXPECT_EQ(LightInMiddle(), 0) << "the blank saver has no clock";
  Unlock();
  Lock(SAVER_DIGITAL, "saver_digital");
  EXPECT_GT(LightInMiddle(), 100) << "the digits";
  Unlock();
  Lock(SAVER_ANALOG | SHOW_TRAY, "saver_analog");
  EXPECT_GT(LightInMiddle(), 20) << "the hands";
}

INSTANTIATE_TEST_SUITE_P(Handsets, SaverPictureTest, testing::Values("176x220", "240x320", "320x240"));

}  // namespace
}  // namespace kel::test
