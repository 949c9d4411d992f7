// The example gadget library (examples/gadget) on a phone, used as its reference tells: it loads
// from the gadgets folder into the bar, counts in its popup, keeps the count in its key, returns
// to the bar on Back and ends the bar on #, and the gadget panel's Configuration clears it.
#include <gtest/gtest.h>

#include <string>

#include <kel/screen.h>

#include "doc_pictures.h"
#include "gadget_phone.h"
#include "core/messages.h"

namespace kel::test {
namespace {

#define TALLY_KEY GADGETS_KEY u"\\2"

class ExampleGadgetTest : public GadgetPhone {
 protected:
  void SetUp() override {
    GadgetPhone::SetUp();
    ASSERT_TRUE(InstallGadget(Phone(), "Tally.dll"));
    UseGadgets({{u"1", u":VOLUME:", 1}, {u"2", u"Tally.dll", 2}});
  }
  // The stored count, -1 when there is none.
  long long Count() {
    long long count = -1;
    OnPhone([&] {
      DWORD n = 0;
      if (ReadRegValue(HKEY_CURRENT_USER, TALLY_KEY, u"count", REG_DWORD, &n, 0) == 4) count = n;
    });
    return count;
  }
};

TEST_F(ExampleGadgetTest, CountsInItsPopupAndKeepsTheCountInItsKey) {
  OpenBar();
  Press('2');
  const WindowInfo* popup = Popup();
  ASSERT_TRUE(popup) << "no popup for the second cell";
  EXPECT_EQ(popup->title, u"Tally");
  const int unit = Phone().Options().profile.smallIcon;
  EXPECT_EQ(popup->rect.right - popup->rect.left, 7 * unit);
  EXPECT_EQ(popup->rect.bottom - popup->rect.top, 4 * unit);
  for (int i = 0; i < 3; ++i) Press(VK_RETURN);
  EXPECT_EQ(Count(), 3);
  Press(VK_RETURN, 2000);  // held: its repeats count nothing
  EXPECT_EQ(Count(), 4);

  // Back returns to the bar; the count is there when the popup opens again.
  Press(VK_ESCAPE);
  EXPECT_FALSE(Popup());
  ASSERT_TRUE(Bar());
  Press('2');
  ASSERT_TRUE(Popup());
  Press('0');
  EXPECT_EQ(Count(), 0);
  Press(VK_RETURN);
  EXPECT_EQ(Count(), 1);
  // # is the gadget's own close code, which it answers by closing the bar too.
  Press(VK_F9);
  EXPECT_FALSE(Popup());
  EXPECT_FALSE(Bar());
}

TEST_F(ExampleGadgetTest, TheGadgetPanelsConfigurationClearsTheCount) {
  OnPhone([] {
    DWORD n = 7;
    WriteRegValue(HKEY_CURRENT_USER, TALLY_KEY, u"count", REG_DWORD, &n);
  });
  PostToKelvane(WM_KEL_COMMAND, CMD_GADGET_PANEL);
  Phone().RunFor(300);
  Press(VK_DOWN);
  Press(VK_DOWN);    // the second row: Tally
  Press(VK_RETURN);  // its menu
  Press('3');        // Configuration
  EXPECT_TRUE(SavePicture(Framebuffer(Phone()), StateDir(), "example_gadget_config.png"));
  bool asking = false;
  for (const WindowInfo& w : TopLevelWindows(Phone())) asking = asking || (w.visible && w.title == u"Tally");
  EXPECT_TRUE(asking) << "the gadget's question is not shown";
  Press(VK_F1);  // Yes
  EXPECT_EQ(Count(), 0);
}

}  // namespace
}  // namespace kel::test
