// The main window's own messages reach its procedure whatever runs on the main thread: the
// hidden window alone, the taskbar on it, the Start menu, the gadget bar or the plugin viewer
// running from the taskbar, or a settings page. Each message comes as other programs send it: a
// second instance delivers the timed start's message synchronously and looks for the answer 288.
#include <gtest/gtest.h>

#include <string>

#include <kel/sim/handset.h>

#include "kelvane_phone.h"

namespace kel::test {
namespace {

constexpr BYTE kHome = 0x5B;

struct Mode {
  const char* name;
  std::vector<BYTE> keys;       // pressed to open it, after Home when it runs on the taskbar
  bool onTaskbar;
  WPARAM command;               // or the command that opens it
  const char16_t* windowClass;  // its window, null for none
  const char16_t* title;        // and that window's title, null for any
  bool owned;                   // a window the main window owns
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

class MainWindowTest : public KelvanePhone, public testing::WithParamInterface<Mode> {
 protected:
  // The clock as notification icons (the unskinned status bar), so that its picture can be read.
  MainWindowTest() { firstBootSettings_ = 63 | 64; }

  bool Shown(const char16_t* windowClass, const char16_t* title, bool owned = false) {
    HWND main = MainWindow();
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == windowClass && w.visible && (!title || w.title == title) && (!owned || w.owner == main))
        return true;
    return false;
  }
  bool Runs(const Mode& mode) { return mode.windowClass && Shown(mode.windowClass, mode.title, mode.owned); }
  void Open(const Mode& mode) {
    if (mode.onTaskbar) Press(kHome);
    for (BYTE key : mode.keys) Press(key);
    if (mode.command) PostToKelvane(WM_KEL_COMMAND, mode.command);
    Phone().RunFor(600);
    if (mode.windowClass) {
      ASSERT_TRUE(Runs(mode)) << mode.name << " did not open";
    }
  }
  LRESULT Send(UINT message) {
    HWND main = MainWindow();
    LRESULT result = -1;
    OnPhone([&] { result = SendMessageW(main, message, 0, 0); });
    return result;
  }
  Surface MinutesIcon() {
    const NotifyIcon* icon = TrayIcon(111);
    return icon ? icon->image : Surface{};
  }
};

TEST_P(MainWindowTest, ItsMessagesReachTheMainWindowsProcedure) {
  const Mode& mode = GetParam();
  SYSTEMTIME morning = {2026, 12, 5, 18, 8, 0, 5, 0};
  Phone().SetClock(morning);
  UseSchedules(u"u81111111R00\\Windows\\tmail.exe\x05-swept\n");  // 08:30 every day
  const Surface before = MinutesIcon();
  ASSERT_FALSE(before.pixels.empty()) << "no tray clock";
  Open(mode);

  // The clock drawn again at once for a time its own timer has not reached yet.
  SYSTEMTIME later = morning;
  later.wMinute = 17;
  Phone().SetClock(later);
  EXPECT_EQ(Send(WM_KEL_CLOCKREFRESH), 0);
  EXPECT_NE(MinutesIcon().pixels, before.pixels) << mode.name;

  // Closing asks first (once the launcher is left); the window stays.
  EXPECT_EQ(Send(WM_CLOSE), 0);
  EXPECT_TRUE(MainWindow()) << mode.name;

  // The timed start's message is answered: the entry runs, and first closes an open launcher.
  EXPECT_EQ(Send(WM_KEL_RUNATTIME), KEL_RUNATTIME_ANSWER) << mode.name;
  Phone().RunFor(2'000);
  EXPECT_EQ(JournalCount("start \\Windows\\tmail.exe -swept"), 1) << mode.name;
  EXPECT_FALSE(mode.onTaskbar && Runs(mode)) << mode.name << " stays open";

  EXPECT_TRUE(Phone().RunUntil([&] { return Shown(u"KEL_MSGBOX", nullptr); }, 10'000)) << mode.name;
  Press(VK_F2);  // "No"
  EXPECT_FALSE(Shown(u"KEL_MSGBOX", nullptr));
  EXPECT_TRUE(MainWindow()) << mode.name;
}

INSTANTIATE_TEST_SUITE_P(
    WhateverRuns, MainWindowTest,
    testing::Values(Mode{"the hidden window", {}, false, 0, nullptr, nullptr, false},
                    Mode{"the taskbar", {}, true, 0, KEL_MAIN_CLASS, u"", false},
                    Mode{"the Start menu", {VK_F1}, true, 0, KEL_MAIN_CLASS, u"Menu", true},
                    Mode{"the gadget bar", {VK_LEFT}, true, 0, KEL_MAIN_CLASS, u"", true},
                    Mode{"the plugin viewer", {VK_RETURN}, true, 0, u"KEL_HTMLVIEWER", nullptr, false},
                    Mode{"a settings page", {}, false, CMD_GENERAL_PANEL, u"KEL_CPGENERAL.CLASS", nullptr, false}),
    [](const testing::TestParamInfo<Mode>& info) {
      std::string name;
      for (const char* c = info.param.name; *c; ++c)
        if (*c != ' ') name += *c;
      return name;
    });

}  // namespace
}  // namespace kel::test
