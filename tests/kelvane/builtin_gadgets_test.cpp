// The built-in gadgets on a phone with Kelvane: the volume slider's steps and limits, the
// profile menu in the phone's order, the keypad lock, the launcher menu and the shortcut.
#include <gtest/gtest.h>

#include "gadget_phone.h"

namespace kel::test {
namespace {

// Each test registers its gadgets with UseGadgets, opens the bar and works it with key presses,
// then judges the result from outside: the stored volume, the phone's journal, or which windows
// are up. Whatever a gadget reads from the registry is written before OpenBar. The two helpers go
// through OnPhone, since registry and audio calls have to run on a thread of the phone.
class BuiltinGadgetsTest : public GadgetPhone {
 protected:
  DWORD StoredVolume() {
    DWORD v = 0;
    OnPhone([&] { ReadRegValue(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Volume", REG_DWORD, &v, 0); });
    return v;
  }
  // The level fills both 16-bit halves, one per channel, so it must not exceed 65535 or it would
  // spill into the upper half. The audio system takes the new value from the registry only when
  // AudioUpdateFromRegistry is called.
  void SetVolume(DWORD level) {
    OnPhone([&] {
      DWORD both = level | (level << 16);
      WriteRegValue(HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Volume", REG_DWORD, &both);
      AudioUpdateFromRegistry();
    });
  }
};

TEST_F(BuiltinGadgetsTest, VolumeStepsATenthOrATwentiethAndSaturates) {
  UseGadgets({{u"1", u":VOLUME:", 1}});
  SetVolume(40000);
  OpenBar();
  Press(VK_RETURN);
  ASSERT_TRUE(Popup());
  EXPECT_EQ(Popup()->title, u"Volume Control");
  EXPECT_EQ(Popup()->rect.right - Popup()->rect.left, 2 * 26);
  EXPECT_EQ(Popup()->rect.bottom - Popup()->rect.top, 5 * 26);
  // Up adds 6554, a tenth of the range: 40000 becomes 46554, 53108, then 59662. The fourth step
  // would give 66216, which no longer fits a 16-bit half, so it stops at 65535.
  const DWORD ups[] = {46554, 53108, 59662, 65535};
  for (DWORD level : ups) {
    Press(VK_UP);
    EXPECT_EQ(StoredVolume(), level | (level << 16));
  }
  EXPECT_EQ(JournalCount("wave-volume 65535 65535"), 1);
  Press(VK_UP);
  Press(VK_RIGHT);
  EXPECT_EQ(JournalCount("wave-volume"), 4) << "at the top nothing more is written";
  // Left and Right move by 3277, half of an Up or Down step: 65535 - 3277 = 62258.
  Press(VK_LEFT);
  EXPECT_EQ(StoredVolume(), 62258u | (62258u << 16));
  Press(VK_RETURN);
  EXPECT_FALSE(Popup()) << "Action is no arrow: back to the bar";
  EXPECT_TRUE(Bar());
}

// The slider's thumb is a raised button across the track at the level: light above, dark
// below, the button face between, moving up as the volume rises.
TEST_F(BuiltinGadgetsTest, TheVolumeThumbIsARaisedButtonAtTheLevel) {
  UseGadgets({{u"1", u":VOLUME:", 1}});
  SetVolume(32768);
  OpenBar();
  Press(VK_RETURN);
  ASSERT_TRUE(Popup());
  COLORREF face = 0, highlight = 0, shadow = 0;
  OnPhone([&] {
    face = GetSysColor(COLOR_BTNFACE);
    highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    shadow = GetSysColor(COLOR_3DDKSHADOW);
  });
  // The rows of the popup's middle column, where the thumb crosses the track.
  auto column = [&] {
    const RECT r = Popup()->rect;
    const Surface& screen = Framebuffer(Phone());
    std::vector<COLORREF> rows;
    for (int y = r.top; y < r.bottom; ++y) rows.push_back(ColorOf(screen.Row(y)[(r.left + r.right) / 2 - 6]));
    return rows;
  };
  auto thumbTop = [&](const std::vector<COLORREF>& rows) {
    for (size_t y = 0; y + 5 < rows.size(); ++y)
      if (rows[y] == highlight && rows[y + 2] == face && rows[y + 3] == face && rows[y + 5] == shadow) return int(y);
    return -1;
  };
  const int half = thumbTop(column());
  ASSERT_GE(half, 0) << "no raised thumb";
  Press(VK_UP);
  const int higher = thumbTop(column());
  EXPECT_GE(higher, 0);
  EXPECT_LT(higher, half);
}

TEST_F(BuiltinGadgetsTest, VolumeAtZeroDoesNotGoLower) {
  UseGadgets({{u"1", u":VOLUME:", 1}});
  SetVolume(0);
  OpenBar();
  Press(VK_RETURN);
  Press(VK_LEFT);
  Press(VK_DOWN);
  EXPECT_EQ(JournalCount("wave-volume"), 0);
  EXPECT_EQ(StoredVolume(), 0u);
  // A step up from zero still works, so the silence before it came from the lower limit and not
  // from a popup that ignored its keys.
  Press(VK_UP);
  EXPECT_EQ(StoredVolume(), 6554u | (6554u << 16));
}

TEST_F(BuiltinGadgetsTest, TheProfileMenuFollowsTheOrderValuesAndSwitchesByPosition) {
  OnPhone([] {
    // Sorted by name, the third profile would be Normal; by Order it is Automatic, so the two
    // downs below tell the sortings apart.
    const std::pair<const char16_t*, DWORD> orders[] = {
        {u"Silent", 1}, {u"Outdoor", 2}, {u"Automatic", 3}, {u"Normal", 4}, {u"Meeting", 5}};
    for (auto [name, order] : orders)
      WriteRegValue(HKEY_CURRENT_USER, (std::u16string(u"ControlPanel\\Profiles\\") + name).c_str(), u"Order",
                    REG_DWORD, &order);
  });
  UseGadgets({{u"1", u":PROFILES:", 1}});
  OpenBar();
  Press(VK_RETURN);
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_RETURN);
  Phone().RunFor(6'000);
  EXPECT_EQ(JournalCount("profile Automatic"), 1) << "the third by Order";
  EXPECT_FALSE(Bar());
  EXPECT_FALSE(TaskbarShown());
}

TEST_F(BuiltinGadgetsTest, TheKeylockGadgetLocksTheKeypadAndClosesTheBar) {
  UseGadgets({{u"1", u":KEYLOCK:", 1}});
  OpenBar();
  Press(VK_RETURN);
  Phone().RunFor(2'000);
  EXPECT_FALSE(Bar());
  EXPECT_EQ(ForegroundClass(), u"KeypadLock");
}

TEST_F(BuiltinGadgetsTest, TheLauncherMenuSkipsSeparatorsAndStartsTheChosenEntry) {
  UseGadgets({{u"1", u":SYSLAUNCH:", 1}});
  OnPhone([] {
    const std::u16string key = std::u16string(GADGETS_KEY) + u"\\1";
    // The value numbers have gaps (0, 3, 7), and the "-" between the programs is a separator: a
    // single Down must pass it and land on tmail.exe.
    WriteRegValue(HKEY_CURRENT_USER, key.c_str(), u"launcher0", REG_SZ, u"\\Windows\\notes.exe");
    WriteRegValue(HKEY_CURRENT_USER, key.c_str(), u"launcher3", REG_SZ, u"-");
    WriteRegValue(HKEY_CURRENT_USER, key.c_str(), u"launcher7", REG_SZ, u"\\Windows\\tmail.exe");
  });
  OpenBar();
  Press(VK_RETURN);
  Press(VK_DOWN);
  Press(VK_RETURN);
  Phone().RunFor(1'000);
  EXPECT_EQ(JournalCount("app tmail.exe"), 1);
  EXPECT_FALSE(Bar());
}

TEST_F(BuiltinGadgetsTest, TheShortcutStartsItsPathWithItsParameters) {
  UseGadgets({{u"1", u":SHORTCUT:", 1}, {u"2", u":SHORTCUT:", 2}});
  OnPhone([] {
    const std::u16string one = std::u16string(GADGETS_KEY) + u"\\1";
    WriteRegValue(HKEY_CURRENT_USER, one.c_str(), u"path", REG_SZ, u"\\Windows\\notes.exe");
    WriteRegValue(HKEY_CURRENT_USER, one.c_str(), u"param", REG_SZ, u"today.txt");
  });
  OpenBar();
  Press('2');  // no path: closes without starting anything
  EXPECT_FALSE(Bar());
  // Gadget 2 must not fall back on the path stored for gadget 1.
  EXPECT_EQ(JournalCount("app notes.exe"), 0);
  Phone().RunFor(20'000);
  OpenBar();
  Press('1');
  Phone().RunFor(1'000);
  EXPECT_EQ(JournalCount("app notes.exe today.txt"), 1);
}

// A gadget that starts something closes the taskbar with the bar, also when the start word
// "Taskbar" came while the taskbar was open already.
TEST_F(BuiltinGadgetsTest, AStartingGadgetClosesTheTaskbarWhateverOpenedIt) {
  UseGadgets({{u"1", u":SHORTCUT:", 1}});
  OnPhone([] {
    const std::u16string one = std::u16string(GADGETS_KEY) + u"\\1";
    WriteRegValue(HKEY_CURRENT_USER, one.c_str(), u"path", REG_SZ, u"\\Windows\\notes.exe");
  });
  for (bool startWord : {false, true}) {
    Press(VK_LWIN);
    ASSERT_TRUE(TaskbarShown()) << startWord;
    if (startWord) {
      ASSERT_TRUE(Phone().StartProcess(sim::kKelvaneProgram, u"Taskbar"));
      Phone().RunUntilIdle();
    }
    Press(VK_RIGHT);
    Press('1');
    Phone().RunFor(1'000);
    EXPECT_EQ(ForegroundClass(), u"Notes") << startWord;
    EXPECT_FALSE(TaskbarShown()) << startWord;
    Press(VK_TEND);  // home again
  }
}

}  // namespace
}  // namespace kel::test
