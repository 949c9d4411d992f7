// The hotkey decisions on a phone with its shell, through the installed Kelvane.exe: keys pressed
// on the keypad with exact timings in virtual time, and what reached the phone, the application
// in front and the program's stand-ins.
#include <gtest/gtest.h>

#include <kel/keypad.h>

#include "kelvane_phone.h"

namespace kel::test {
namespace {

class HotkeyPressTest : public KelvanePhone {
 protected:
  // Holds vk for holdMs from now; returns the tick count of the press.
  uint64_t Hold(BYTE vk, uint32_t holdMs) {
    uint64_t at = Phone().Now();
    Press(vk, holdMs);
    return at;
  }
  // The edit bars opened so far: one that stands now counts, and its mode bar is then left to
  // close by itself (five seconds without a key).
  int EditBars() {
    if (EditBarShown()) {
      ++editBars_;
      Phone().RunFor(6000);
    }
    return editBars_;
  }
  int editBars_ = 0;
};

TEST_F(HotkeyPressTest, EndHeldPastHalfASecondOpensTheEditBarShorterIsThePhones) {
  // The first-start binding: End held 500 ms. The key must still be down once the 500 ms are
  // over; a shorter press is End for the phone (the call window sends the home screen forward).
  struct Case {
    uint32_t hold;
    bool editBar;
  };
  for (const Case& c : {Case{200, false}, Case{500, false}, Case{501, true}, Case{900, true}}) {
    OpenApp();
    int bars = EditBars(), forwarded = JournalCount("forward END");
    Hold(0x73, c.hold);
    SCOPED_TRACE("held " + std::to_string(c.hold) + " ms");
    EXPECT_EQ(EditBars() - bars, c.editBar ? 1 : 0);
    EXPECT_EQ(JournalCount("forward END") - forwarded, c.editBar ? 0 : 1);
    EXPECT_EQ(ForegroundClass(), c.editBar ? u"KeyApp" : u"HomeScreen");
    EXPECT_TRUE(TakeAppKeys().empty());  // End never reaches the application as a key
  }
}

TEST_F(HotkeyPressTest, BeforeModeTapRunsTheActionAHoldPassesTheKeyOn) {
  UseHotkeys(u"53,-300,2,\n");
  OpenApp();
  Hold('5', 100);
  EXPECT_EQ(EditBars(), 1);
  EXPECT_TRUE(TakeAppKeys().empty());

  // Held past 300 ms: the phone gets the key while it is still held, once, and the program
  // waits for the release.
  uint64_t at = Hold('5', 800);
  EXPECT_EQ(EditBars(), 1);
  std::vector<AppKey> keys = TakeAppKeys();
  ASSERT_EQ(Messages(keys), (std::vector<UINT>{'5', Up('5')}));
  EXPECT_GT(keys[0].tick, at + 300);
  EXPECT_LT(keys[1].tick, at + 800);
}

TEST_F(HotkeyPressTest, TheSameKeyTwiceWithinTwoSecondsSelectsTheCombination) {
  UseHotkeys(u"53,2053,2,\n");
  OpenApp();
  Device& phone = Phone();
  PressKeyDown(phone, '5');
  phone.RunFor(100);
  PressKeyUp(phone, '5');
  phone.RunFor(1500);
  PressKeyDown(phone, '5');
  phone.RunFor(100);
  PressKeyUp(phone, '5');
  phone.RunUntilIdle();
  EXPECT_EQ(EditBars(), 1);
  EXPECT_TRUE(TakeAppKeys().empty());

  // Once: after the two seconds the application gets a single 5.
  uint64_t at = Hold('5', 100);
  EXPECT_EQ(EditBars(), 1);
  std::vector<AppKey> keys = TakeAppKeys();
  ASSERT_EQ(Messages(keys), (std::vector<UINT>{'5', Up('5')}));
  EXPECT_GT(keys[0].tick, at + 100 + 2000);
}

TEST_F(HotkeyPressTest, ASecondKeyNoRecordWantsLeavesTheFirstKeyASinglePress) {
  UseHotkeys(u"53,2053,2,\n");
  OpenApp();
  Device& phone = Phone();
  PressKeyDown(phone, '5');
  phone.RunFor(100);
  PressKeyUp(phone, '5');
  phone.RunFor(300);
  uint64_t six = phone.Now();
  Press('6');
  EXPECT_EQ(EditBars(), 0);
  // The 6 is not one of the keys the wait takes, so the application has it at once; the 5 follows
  // when the wait is over.
  std::vector<AppKey> keys = TakeAppKeys();
  ASSERT_EQ(Messages(keys), (std::vector<UINT>{'6', Up('6'), '5', Up('5')}));
  EXPECT_LT(keys[1].tick, six + 200);
  EXPECT_GT(keys[2].tick, six + 1500);
}

TEST_F(HotkeyPressTest, ALongFirstPressOfACombinationIsThePhones) {
  UseHotkeys(u"53,2053,2,\n");
  OpenApp();
  uint64_t at = Hold('5', 1500);
  EXPECT_EQ(EditBars(), 0);
  std::vector<AppKey> keys = TakeAppKeys();
  ASSERT_EQ(Messages(keys), (std::vector<UINT>{'5', Up('5')}));
  EXPECT_GT(keys[0].tick, at + 1000);
  EXPECT_LT(keys[1].tick, at + 1500);
}

TEST_F(HotkeyPressTest, TalkOnTheHomeScreenIsThePhonesElsewhereTheBindings) {
  UseHotkeys(u"114,0,2,\n");
  ASSERT_EQ(ForegroundClass(), u"HomeScreen");
  Press(0x72);
  EXPECT_EQ(JournalCount("forward TALK"), 1);  // the shell opens its dialer
  EXPECT_EQ(EditBars(), 0);
  OpenApp();
  Press(0x72);
  EXPECT_EQ(JournalCount("forward TALK"), 1);
  EXPECT_EQ(EditBars(), 1);
}

TEST_F(HotkeyPressTest, AKeyReleaseStartsNoSecondAction) {
  UseHotkeys(u"53,0,2,\n");
  OpenApp();
  Hold('5', 300);
  EXPECT_EQ(EditBars(), 1);
  EXPECT_TRUE(TakeAppKeys().empty());
}

TEST_F(HotkeyPressTest, TheIndicatorBorrowsTheMinutesIconAndGivesItBack) {
  // Without the status bar's skin, which would show the clock and the indicator itself.
  StoreNumber(u"general_settings", 63 | 64);
  PostToKelvane(WM_KEL_RESTART);
  OpenApp();
  ASSERT_TRUE(TrayIcon(111) && TrayIcon(110)) << "the clock icons are not shown";
  const Surface minutesImage = TrayIcon(111)->image, hoursImage = TrayIcon(110)->image;

  Device& phone = Phone();
  PressKeyDown(phone, 0x73);
  phone.RunFor(250);
  ASSERT_TRUE(TrayIcon(111));
  EXPECT_NE(TrayIcon(111)->image.pixels, minutesImage.pixels);  // the indicator's frame
  EXPECT_EQ(TrayIcon(110)->image.pixels, hoursImage.pixels);
  phone.RunFor(500);
  PressKeyUp(phone, 0x73);
  phone.RunUntilIdle();
  ASSERT_TRUE(TrayIcon(111));
  EXPECT_EQ(TrayIcon(111)->image.pixels, minutesImage.pixels);  // the minutes again, at once
  EXPECT_EQ(EditBars(), 1);

  // Without the tray clock the indicator adds its own icon and takes it away again.
  StoreNumber(u"general_settings", 62 | 64);
  PostToKelvane(WM_KEL_RESTART);
  EXPECT_FALSE(TrayIcon(111));
  OpenApp();
  PressKeyDown(phone, 0x73);
  phone.RunFor(250);
  EXPECT_TRUE(TrayIcon(111));
  EXPECT_FALSE(TrayIcon(110));
  phone.RunFor(500);
  PressKeyUp(phone, 0x73);
  phone.RunUntilIdle();
  EXPECT_FALSE(TrayIcon(111));
  EXPECT_EQ(EditBars(), 2);
}

}  // namespace
}  // namespace kel::test
