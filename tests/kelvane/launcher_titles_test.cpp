// What the taskbar shows while a list of the Start menu runs, with Kelvane running on the phone:
// the list's own title and icon, empty or not.
#include <gtest/gtest.h>

#include <kel/screen.h>

#include "core/settings.h"
#include "kelvane_phone.h"

namespace kel::test {
namespace {

class LauncherTitlesTest : public KelvanePhone {
 protected:
  // The taskbar's two right thirds, where a running list shows its icon and title.
  std::vector<uint32_t> TitleArea() {
    const Surface& screen = Framebuffer(Phone());
    std::vector<uint32_t> pixels;
    for (int y = screen.height - 26; y < screen.height; ++y)
      for (int x = screen.width / 3 + 1; x < screen.width - 25; ++x) pixels.push_back(screen.Row(y)[x] & 0xFFFFFFu);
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
TEST_F(LauncherTitlesTest, AnEmptyScheduleListKeepsItsOwnTitleAndIcon) {
  const std::vector<uint32_t> empty = SchedulesTitle();
  OnPhone([] {
    WriteRegValue(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, u"schedules", REG_SZ, u"081111111A11\\Windows\\Default.wav\x05Up\n");
  });
  PostToKelvane(WM_KEL_RESTART);
  const std::vector<uint32_t> one = SchedulesTitle();
  ASSERT_FALSE(empty.empty());
  EXPECT_EQ(empty, one);
}

}  // namespace
}  // namespace kel::test
