// What the taskbar shows, with Kelvane running on the phone: the time of the minute it is, and
// while a list of the Start menu runs the list's own title and icon, empty or not.
#include <gtest/gtest.h>

#include <kel/screen.h>

#include "core/settings.h"
#include "kelvane_phone.h"

namespace kel::test {
namespace {

class TaskbarShownTest : public KelvanePhone {
 protected:
  void Prepare(Device& device) override {
    KelvanePhone::Prepare(device);
    device.SetClock({2026, 12, 5, 18, 14, 16, 55, 0});  // five seconds before 14:17
  }
  // The taskbar's middle third, where the clock stands, below the edge a menu over it covers.
  std::vector<uint32_t> ClockArea() {
    const Surface& screen = Framebuffer(Phone());
    std::vector<uint32_t> pixels;
    for (int y = screen.height - 25; y < screen.height; ++y)
      for (int x = screen.width / 3; x < screen.width - screen.width / 3; ++x) pixels.push_back(screen.Row(y)[x] & 0xFFFFFFu);
    return pixels;
  }
  // My Schedules opened from the Start menu over an application; the title area while it runs.
  std::vector<uint32_t> SchedulesTitle() {
    OpenApp();
    Press(VK_THOME);   // the taskbar
    Press(VK_TSOFT1);  // the Start menu
    Press(VK_RIGHT);   // its right column, on System Power
    Press(VK_DOWN);    // My Documents
    Press(VK_DOWN);    // My Schedules
    Press(VK_RETURN);
    std::vector<uint32_t> title = TitleArea();
    Press(VK_TEND);
    return title;
  }
};

// An empty My Schedules draws "( Empty folder )" into its list, yet the taskbar shows the same
// title and icon as with a schedule in the list.
TEST_F(TaskbarShownTest, AnEmptyScheduleListKeepsItsOwnTitleAndIcon) {
  const std::vector<uint32_t> empty = SchedulesTitle();
  OnPhone([] {
    WriteRegValue(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, u"schedules", REG_SZ, u"081111111A11\\Windows\\Default.wav\x05Up\n");
  });
  PostToKelvane(WM_KEL_RESTART);
  const std::vector<uint32_t> one = SchedulesTitle();
  ASSERT_FALSE(empty.empty());
  EXPECT_EQ(empty, one);
}

// The taskbar opened at 14:16 shows 14:17 a few seconds later, as a bar opened at 14:17 does;
// so it does while the Start menu is open over it (a list shows its title there instead).
TEST_F(TaskbarShownTest, TheTaskbarClockFollowsTheMinute) {
  struct Case {
    const char* open;
    std::vector<BYTE> keys;  // after Home
  };
  const Case cases[] = {
      {"the bar alone", {}},
      {"the Start menu", {VK_TSOFT1}},
  };
  for (const Case& c : cases) {
    Phone().SetClock({2026, 12, 5, 18, 14, 16, 55, 0});
    OpenApp();
    Press(VK_THOME);
    for (BYTE key : c.keys) Press(key);
    const std::vector<uint32_t> before = ClockArea();
    Phone().RunFor(6000);  // past the minute, before the bar hides itself
    const std::vector<uint32_t> after = ClockArea();
    Press(VK_TEND);
    Phone().RunFor(1000);
    OpenApp();
    Press(VK_THOME);
    for (BYTE key : c.keys) Press(key);
    EXPECT_NE(after, before) << c.open;
    EXPECT_EQ(after, ClockArea()) << c.open << ": the time of the minute it is";
    Press(VK_TEND);
    Phone().RunFor(1000);
  }
}

}  // namespace
}  // namespace kel::test
