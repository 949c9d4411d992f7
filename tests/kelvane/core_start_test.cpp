// Kelvane on a phone with its shell: installed at the first boot and started from the StartUp
// folder, one instance only, the start words, the main loop's messages, shutdown and restart.
#include <gtest/gtest.h>

#include <algorithm>

#include <kel/sim/install_kelvane.h>

#include "kelvane_phone.h"

namespace kel::test {
namespace {

class StartTest : public KelvanePhone {
 protected:
  // Starts Kelvane.exe with a word; returns its exit code once it ended (or STILL_ACTIVE).
  DWORD StartKelvane(const std::u16string& word) {
    DWORD pid = Phone().StartProcess(sim::kKelvaneProgram, word);
    EXPECT_NE(pid, 0u);
    Phone().RunUntilIdle();
    DWORD code = 0;
    Phone().ProcessExitCode(pid, &code);
    return code;
  }
  // The index of the first journal line at or after from holding text, or -1.
  int JournalIndex(const std::string& text, size_t from = 0) {
    const auto& lines = Phone().JournalLines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  int MainWindows() {
    int n = 0;
    for (const WindowInfo& w : TopLevelWindows(Phone())) n += w.className == KEL_MAIN_CLASS;
    return n;
  }
};

TEST_F(StartTest, TheFirstBootInstallsKelvaneAndStartsItHidden) {
  EXPECT_TRUE(Phone().JournalContains("start \\Program Files\\Kelvane\\Kelvane.exe StartUp"));
  std::u16string link;
  OnPhone([&] {
    WCHAR target[MAX_PATH] = {};
    EXPECT_TRUE(SHGetShortcutTarget(sim::kKelvaneStartUpLink, target, MAX_PATH));
    link = target;
    // What deploy/ holds is beside the program.
    EXPECT_NE(GetFileAttributesW(u"\\Program Files\\Kelvane\\langs\\Deutsch.lang"), INVALID_FILE_ATTRIBUTES);
  });
  EXPECT_EQ(ToUtf8(link), "\"\\Program Files\\Kelvane\\Kelvane.exe\" StartUp");

  ASSERT_EQ(MainWindows(), 1);
  for (const WindowInfo& w : TopLevelWindows(Phone())) {
    if (w.className != KEL_MAIN_CLASS) continue;
    EXPECT_FALSE(w.visible);
    EXPECT_EQ(w.title, u"");
    // Where the bars go: the bottom row, as high as the status bar.
    EXPECT_EQ(w.rect.left, 0);
    EXPECT_EQ(w.rect.top, 320 - 26);
    EXPECT_EQ(w.rect.right, 240);
    EXPECT_EQ(w.rect.bottom, 320);
  }
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  // The start-up order of the parts it starts.
  int load = JournalIndex("debug kelvane schedules load");
  int watch = JournalIndex("debug kelvane activity-watch on");
  int takeover = JournalIndex("debug kelvane takeover on");
  int skin = JournalIndex("debug kelvane tray-skin on");
  EXPECT_TRUE(load >= 0 && load < watch && watch < takeover && takeover < skin);

  // The next boot starts it again from the StartUp folder, with the table it stored.
  Reboot();
  EXPECT_EQ(MainWindows(), 1);
}

TEST_F(StartTest, ASecondStartHandsItsWordToTheRunningOneAndEnds) {
  struct Case {
    std::u16string word;
    const char* journal;  // what the running instance did, or null for nothing
  };
  const Case cases[] = {
      {u"", "debug kelvane taskbar 0 0"},  // like "Taskbar"
      {u"Taskbar", "debug kelvane taskbar 0 0"},
      {u"Clipboard", "debug kelvane editbar"},
      {u"StartMenu", "debug kelvane taskbar 112 2011"},
      {u"TaskMenu", "debug kelvane taskbar 113 2011"},
      {u"Plugins", "debug kelvane taskbar 13 2041"},
      {u"AppRunAtTime", "debug kelvane schedule run"},
      {u"startmenu", nullptr},  // the words are compared exactly
      {u"StartUp", nullptr},
  };
  for (const Case& c : cases) {
    size_t before = Phone().JournalLines().size();
    EXPECT_EQ(StartKelvane(c.word), 1u) << ToUtf8(c.word);
    int done = JournalIndex("debug kelvane", before + 1);
    if (c.journal) {
      ASSERT_GE(done, 0) << ToUtf8(c.word);
      EXPECT_EQ(Phone().JournalLines()[static_cast<size_t>(done)], c.journal) << ToUtf8(c.word);
    } else {
      EXPECT_EQ(done, -1) << ToUtf8(c.word);
    }
    EXPECT_EQ(MainWindows(), 1);
  }
}

TEST_F(StartTest, OnlyExitOrRestartEndTheMainLoop) {
  HWND first = MainWindow();
  PostToKelvane(WM_QUIT);
  PostToKelvane(WM_CLOSE);
  EXPECT_EQ(MainWindow(), first);
  EXPECT_FALSE(Phone().JournalContains("debug kelvane command"));  // both dropped by the loop
  // Closing the window asks the exit question instead.
  OnPhone([first] { SendMessageW(first, WM_CLOSE, 0, 0); });
  Phone().RunUntilIdle();
  EXPECT_EQ(MainWindow(), first);
  EXPECT_TRUE(Phone().JournalContains("debug kelvane command 3004 0"));
  PostToKelvane(WM_KEL_COMMAND, 2999, 7);
  EXPECT_TRUE(Phone().JournalContains("debug kelvane command 2999 7"));

  size_t before = Phone().JournalLines().size();
  PostToKelvane(WM_KEL_RESTART);
  HWND second = MainWindow();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_GE(JournalIndex("start \\Program Files\\Kelvane\\Kelvane.exe", before), 0);

  // The restarted program ends for good on exit, and gives back what it held.
  before = Phone().JournalLines().size();
  PostToKelvane(WM_KEL_EXIT);
  EXPECT_FALSE(MainWindow());
  EXPECT_EQ(JournalIndex("start ", before), -1);
  int skin = JournalIndex("debug kelvane tray-skin off", before);
  int takeover = JournalIndex("debug kelvane takeover off wait", before);
  int watch = JournalIndex("debug kelvane activity-watch off", before);
  int schedules = JournalIndex("debug kelvane schedules free", before);
  EXPECT_TRUE(skin >= 0 && skin < takeover && takeover < watch && watch < schedules);
  EXPECT_FALSE(TrayIcon(110));
  EXPECT_FALSE(TrayIcon(111));
  // End is the phone's again: with an application in front it goes home.
  OpenApp();
  Press(0x73, 600);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  EXPECT_FALSE(Phone().JournalContains("debug kelvane editbar"));
}

TEST_F(StartTest, StartUpWaitsTheStoredSecondsBeforeGoingOn) {
  StoreNumber(u"startup_wait", 30);
  PostToKelvane(WM_KEL_EXIT);
  ASSERT_FALSE(MainWindow());
  size_t before = Phone().JournalLines().size();
  Phone().StartProcess(sim::kKelvaneProgram, u"StartUp");
  Phone().RunFor(29'000);
  EXPECT_TRUE(MainWindow());  // started up, then waiting
  EXPECT_EQ(JournalIndex("debug kelvane schedules load", before), -1);
  Phone().RunFor(1'500);
  EXPECT_GE(JournalIndex("debug kelvane schedules load", before), 0);
}

}  // namespace
}  // namespace kel::test
