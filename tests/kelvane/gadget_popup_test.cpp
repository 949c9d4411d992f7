// A gadget's activation from the bar on a phone with Kelvane: where its popup stands, the keys
// that close it or stay in it, the idle time-out, its own timers, and what its close answers do
// to the bar and the taskbar.
#include <gtest/gtest.h>

#include "gadget_phone.h"

namespace kel::test {
namespace {

// These go into the mode field of a GadgetEntry and so into the gadget's subkey; an entry without
// one writes no "mode" value at all.
#define MODE_HUGE 2
#define MODE_TWO_CLOSES 3
#define MODE_STAY 4
#define MODE_TEXT_BOX 5

using GadgetPopupTest = GadgetPhone;

TEST_F(GadgetPopupTest, ThePopupStandsOnTheSelectedCellAndEndReturnsToTheBar) {
  UseGadgets({{u"1", u":KEYLOCK:", 1}, {u"2", u"testgadget.dll", 2}});
  OpenBar();
  ASSERT_TRUE(Bar());
  // Bar() and Popup() return a pointer into a list that the next call of either refills, so the
  // window is looked up again for each check instead of being kept.
  EXPECT_EQ(Bar()->rect.left, 80);
  EXPECT_EQ(Bar()->rect.top, 294);
  // The first cell is selected when the bar opens, so one Right reaches the test gadget in the
  // second.
  Press(VK_RIGHT);
  Press(VK_RETURN);
  ASSERT_TRUE(Popup()) << "the test gadget asked for a 40 x 30 popup";
  EXPECT_EQ(Popup()->title, u"Test Gadget");
  // Second cell: bar left 80 + cell edge 36 - 1; standing on the bar with one pixel overlap.
  EXPECT_EQ(Popup()->rect.left, 115);
  // 265, so the 30 pixel popup ends at 295, one row below the bar's top edge.
  EXPECT_EQ(Popup()->rect.top, 294 - 30 + 1);
  Phone().RunFor(600);
  EXPECT_EQ(JournalCount("testgadget timer 77"), 1) << "the gadget's own timer reaches it";
  Press(VK_UP);
  EXPECT_EQ(JournalCount("testgadget key 38"), 1) << "other keys go to the gadget";
  Press(VK_TEND);
  EXPECT_EQ(JournalCount("testgadget close 0"), 1);
  EXPECT_FALSE(Popup());
  ASSERT_TRUE(Bar()) << "End closes the popup, not the bar";
  Press(VK_RETURN);
  // The journal keeps counting through the test: one init from the first activation and one from
  // this Return, with no Right pressed in between.
  EXPECT_EQ(JournalCount("testgadget init 0"), 2) << "the same selection activates again";
  EXPECT_EQ(JournalCount("keylock"), 0);
}

TEST_F(GadgetPopupTest, APopupLargerThanTheScreenIsMovedOnlyAtTheRightEdge) {
  UseGadgets({{u"1", u"testgadget.dll", 1, MODE_HUGE}});
  OpenBar();
  Press(VK_RETURN);
  // The left edge is pulled back until the right one meets the screen's 240, even though that
  // makes it negative; the top is left above the screen.
  EXPECT_EQ(JournalCount("testgadget open x -760"), 1);   // 240 - 1000
  EXPECT_EQ(JournalCount("testgadget open y -605"), 1);   // 294 - 900 + 1
  Press(VK_TSOFT2);
  EXPECT_EQ(JournalCount("testgadget close 0"), 1);
}

TEST_F(GadgetPopupTest, TheFirstOfTwoCloseMessagesEndsThePopupAndItsAnswerClosesEverything) {
  UseGadgets({{u"1", u"testgadget.dll", 1, MODE_TWO_CLOSES}});
  OpenBar();
  Press(VK_RETURN);
  EXPECT_EQ(JournalCount("testgadget close 2"), 1);
  EXPECT_EQ(JournalCount("testgadget close 1"), 0) << "the second close message is never retrieved";
  EXPECT_FALSE(Bar());
  EXPECT_FALSE(TaskbarShown()) << "bar result 0 closes the taskbar as well";
}

TEST_F(GadgetPopupTest, InitAskingToStayKeepsTheBarAndTheTaskbar) {
  UseGadgets({{u"1", u"testgadget.dll", 1, MODE_STAY}});
  OpenBar();
  Press(VK_RETURN);
  // Shows that the gadget did run, so the absent popup below comes from its answer and not from a
  // failed activation.
  EXPECT_EQ(JournalCount("testgadget init 4"), 1);
  EXPECT_FALSE(Popup());
  ASSERT_TRUE(Bar());
  Press('0');
  EXPECT_FALSE(Bar());
  EXPECT_TRUE(TaskbarShown()) << "bar result 1: the taskbar stays";
}

TEST_F(GadgetPopupTest, BackDeletesInATextBoxAndClosesAPopupWithout) {
  UseGadgets({{u"1", u"testgadget.dll", 1, MODE_TEXT_BOX}, {u"2", u"testgadget.dll", 2}});
  OpenBar();
  Press(VK_RETURN);
  ASSERT_TRUE(Popup());
  Press(VK_ESCAPE);
  EXPECT_TRUE(Popup()) << "Back was a backspace";
  Press(VK_TSOFT1);
  EXPECT_EQ(JournalCount("debug ab"), 1) << "one character deleted";
  ASSERT_TRUE(Bar());
  // The second entry has no mode and hence no text box, so the same Back key now closes the popup.
  Press(VK_RIGHT);
  Press(VK_RETURN);
  ASSERT_TRUE(Popup());
  Press(VK_ESCAPE);
  EXPECT_FALSE(Popup());
  EXPECT_TRUE(Bar()) << "back to the bar";
}

TEST_F(GadgetPopupTest, AnIdlePopupClosesAfterTheAutohideSecondsUnlessThatIsZero) {
  UseGadgets({{u"1", u"testgadget.dll", 1}}, 8);
  OpenBar();
  Press(VK_RETURN);
  Phone().RunFor(7'500);
  EXPECT_TRUE(Popup());
  // 9.1 seconds in all, just past the latest moment the close may come.
  Phone().RunFor(1'600);
  EXPECT_FALSE(Popup()) << "closed 8 to 9 seconds after the last key";
  EXPECT_EQ(JournalCount("testgadget close 0"), 1);
  Phone().RunFor(20'000);  // the bar and the taskbar hide too

  UseGadgets({{u"1", u"testgadget.dll", 1}}, 0);
  OpenBar();
  Press(VK_RETURN);
  Phone().RunFor(60'000);
  EXPECT_TRUE(Popup());
}

TEST_F(GadgetPopupTest, ANumberKeyWithoutAGadgetIsOnlyActivityAndALeftBarHides) {
  UseGadgets({{u"1", u":KEYLOCK:", 1}}, 8);
  OpenBar();
  ASSERT_TRUE(Bar());
  Press('4');  // no fourth gadget: only activity
  ASSERT_TRUE(Bar());
  // Counted from the 4 key: the bar still stands at 7 seconds and is gone by 8.5, on either side
  // of the 8 second limit.
  Phone().RunFor(7'000);
  EXPECT_TRUE(Bar());
  Phone().RunFor(1'500);
  EXPECT_FALSE(Bar());
}

}  // namespace
}  // namespace kel::test
