// The tray clock: the hours and minutes icons show the phone's time, in 12 or 24 hours, change on
// the minute and go away with the clock switched off.
#include <gtest/gtest.h>

#include "kelvane_phone.h"

namespace kel::test {
namespace {

// The digits as the icons draw them (3 x 5 on a 20-pixel status bar, 5 x 7 otherwise), to read
// the pictures back.
const char* const kSmall[10][5] = {
    {"XXX", "X.X", "X.X", "X.X", "XXX"}, {".X.", "XX.", ".X.", ".X.", "XXX"}, {"XXX", "..X", "XXX", "X..", "XXX"},
    {"XXX", "..X", ".XX", "..X", "XXX"}, {"X.X", "X.X", "XXX", "..X", "..X"}, {"XXX", "X..", "XXX", "..X", "XXX"},
    {"XXX", "X..", "XXX", "X.X", "XXX"}, {"XXX", "..X", "..X", ".X.", ".X."}, {"XXX", "X.X", "XXX", "X.X", "XXX"},
    {"XXX", "X.X", "XXX", "..X", "XXX"},
};
const char* const kLarge[10][7] = {
    {"XXXXX", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXXX"},
    {"..X..", ".XX..", "..X..", "..X..", "..X..", "..X..", ".XXX."},
    {"XXXXX", "....X", "....X", "XXXXX", "X....", "X....", "XXXXX"},
    {"XXXXX", "....X", "....X", ".XXXX", "....X", "....X", "XXXXX"},
    {"X...X", "X...X", "X...X", "XXXXX", "....X", "....X", "....X"},
    {"XXXXX", "X....", "X....", "XXXXX", "....X", "....X", "XXXXX"},
    {"XXXXX", "X....", "X....", "XXXXX", "X...X", "X...X", "XXXXX"},
    {"XXXXX", "....X", "....X", "...X.", "..X..", ".X...", ".X..."},
    {"XXXXX", "X...X", "X...X", "XXXXX", "X...X", "X...X", "XXXXX"},
    {"XXXXX", "X...X", "X...X", "XXXXX", "....X", "....X", "XXXXX"},
};

// The two-digit number an icon shows, -1 when it shows none. The digit cells sit in the middle
// of the icon; the brightest pixel of a cell's inside is the digit's colour.
int ReadNumber(const Surface& icon, bool small) {
  const int formW = small ? 3 : 5, formH = small ? 5 : 7;
  const int cellW = formW + 2, cellH = formH + 2;
  const int left = (icon.width - 2 * cellW) / 2, top = (icon.height - cellH) / 2;
  int number = 0;
  for (int d = 0; d < 2; ++d) {
    auto lit = [&](int column, int row) {
      uint32_t p = icon.Row(top + 1 + row)[left + d * cellW + 1 + column];
      return (p >> 24) != 0 && (p & 0xFFFFFF) == 0xFFFFFF;
    };
    int found = -1;
    for (int digit = 0; digit < 10 && found < 0; ++digit) {
      bool same = true;
      for (int row = 0; row < formH && same; ++row)
        for (int column = 0; column < formW && same; ++column) {
          char cell = small ? kSmall[digit][row][column] : kLarge[digit][row][column];
          same = (cell == 'X') == lit(column, row);
        }
      if (same) found = digit;
    }
    if (found < 0) return -1;
    number = number * 10 + found;
  }
  return number;
}

struct ClockCase {
  const char* profile;
  SYSTEMTIME time;
  DWORD generalSettings;  // 0: the default
  int hours;
  int minutes;
};

class TrayClockTest : public KelvanePhone, public ::testing::WithParamInterface<ClockCase> {
 protected:
  TrayClockTest() { firstBootSettings_ = 63 | 64; }  // the default, with the status bar unskinned
  void Configure(DeviceOptions& options) override {
    ASSERT_TRUE(DeviceProfile::FromName(GetParam().profile, &options.profile));
  }
  void Prepare(Device& device) override {
    KelvanePhone::Prepare(device);
    device.SetClock(GetParam().time);
  }
  int Shown(UINT id) {
    const NotifyIcon* icon = TrayIcon(id);
    return icon ? ReadNumber(icon->image, std::string(GetParam().profile) == "176x220") : -2;
  }
};

TEST_P(TrayClockTest, TheIconsShowTheTime) {
  const ClockCase& c = GetParam();
  if (c.generalSettings) {
    StoreNumber(u"general_settings", c.generalSettings | 64);  // the status bar unskinned
    PostToKelvane(WM_KEL_RESTART);
  }
  EXPECT_EQ(Shown(110), c.hours);
  EXPECT_EQ(Shown(111), c.minutes);
}

INSTANTIATE_TEST_SUITE_P(
    ProfilesAndHourForms, TrayClockTest,
    ::testing::Values(ClockCase{"240x320", {2026, 12, 5, 18, 14, 5, 30, 0}, 0, 2, 5},
                      ClockCase{"176x220", {2026, 12, 5, 18, 14, 5, 30, 0}, 0, 2, 5},
                      ClockCase{"240x320", {2026, 12, 5, 18, 14, 5, 30, 0}, 31, 14, 5},  // 24 hours
                      ClockCase{"240x320", {2026, 12, 5, 18, 0, 7, 0, 0}, 0, 12, 7},     // midnight is 12
                      ClockCase{"240x320", {2026, 12, 5, 18, 0, 7, 0, 0}, 31, 0, 7},
                      ClockCase{"320x240", {2026, 12, 5, 18, 23, 59, 0, 0}, 0, 11, 59}));

class TrayClockMinuteTest : public TrayClockTest {};

TEST_P(TrayClockMinuteTest, TheIconsChangeOnTheMinute) {
  // Started at 12:59:45: the clock fires again 15 seconds later, on the minute.
  EXPECT_EQ(Shown(110), 12);
  EXPECT_EQ(Shown(111), 59);
  Phone().RunFor(14'000);
  EXPECT_EQ(Shown(111), 59);
  Phone().RunFor(1'500);
  EXPECT_EQ(Shown(110), 1);
  EXPECT_EQ(Shown(111), 0);
  Phone().RunFor(60'000);
  EXPECT_EQ(Shown(111), 1);

  // Switched off, the icons go; the clock stays off.
  StoreNumber(u"general_settings", 62 | 64);
  PostToKelvane(WM_KEL_RESTART);
  EXPECT_EQ(Shown(110), -2);
  EXPECT_EQ(Shown(111), -2);
  Phone().RunFor(120'000);
  EXPECT_EQ(Shown(111), -2);
}

// The clock is a timer of the main window: it goes on while a menu, a list, the task manager or
// the plugin viewer is open over an application, each waiting for keys of its own window.
TEST_P(TrayClockMinuteTest, TheIconsChangeOnTheMinuteWhateverIsOpen) {
  struct Case {
    const char* open;
    std::vector<BYTE> keys;
  };
  const Case cases[] = {
      {"the Start menu", {VK_THOME, VK_TSOFT1}},
      {"a list", {VK_THOME, VK_TSOFT1, VK_RIGHT, VK_DOWN, VK_RETURN}},
      {"the task manager", {VK_THOME, VK_TSOFT2}},
      {"the plugin viewer", {VK_THOME, VK_RETURN}},
  };
  OpenApp();
  WORD minute = 10;
  for (const Case& c : cases) {
    Phone().SetClock({2026, 12, 5, 18, 13, minute, 45, 0});
    for (BYTE key : c.keys) Press(key);
    Phone().RunFor(16'000);
    EXPECT_EQ(Shown(111), minute + 1) << c.open;
    Press(VK_TEND);
    Phone().RunFor(1'000);
    OpenApp();
    minute += 2;
  }
}

INSTANTIATE_TEST_SUITE_P(AtTwelveFiftyNine, TrayClockMinuteTest,
                         ::testing::Values(ClockCase{"240x320", {2026, 12, 5, 18, 12, 59, 45, 0}, 0, 12, 59}));

}  // namespace
}  // namespace kel::test
