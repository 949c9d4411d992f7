// Kelvane on a phone with its shell: installed at the first boot and started from the StartUp
// folder, one instance only, the start words, the main loop's messages, shutdown and restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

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
  // What it starts: the schedules (loading them cancels any timed start) and the status bar's
  // skin (the idle watch leaves no trace).
  int load = JournalIndex("timed-start-cancel \\Program Files\\Kelvane\\Kelvane.exe");
  EXPECT_GE(load, 0);
  EXPECT_TRUE(TraySkinWindow());  // the status bar is skinned

  // The next boot starts it again from the StartUp folder, with the table it stored.
  Reboot();
  EXPECT_EQ(MainWindows(), 1);
}

TEST_F(StartTest, ASecondStartHandsItsWordToTheRunningOneAndEnds) {
  struct Case {
    std::u16string word;
    const char16_t* frontClass;  // what the running instance put in front, or null for nothing
    const char16_t* frontTitle;
  };
  const Case cases[] = {
      {u"", KEL_MAIN_CLASS, u""},  // like "Taskbar": the taskbar
      {u"Taskbar", KEL_MAIN_CLASS, u""},
      {u"Clipboard", nullptr, nullptr},  // the edit bar, which does nothing with the home screen in front
      {u"StartMenu", KEL_MAIN_CLASS, u"Menu"},  // the Start menu at once
      {u"TaskMenu", KEL_MAIN_CLASS, u"Tasks"},  // the task manager at once
      {u"Plugins", u"KEL_HTMLVIEWER", u"HTML"},  // the plugin list
      {u"AppRunAtTime", nullptr, nullptr},  // the scheduler's run, below
      {u"startmenu", nullptr, nullptr},  // the words are compared exactly
      {u"StartUp", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartKelvane(c.word), 1u) << ToUtf8(c.word);
    HWND front = ForegroundWindow(Phone());
    std::u16string frontClass, frontTitle;
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.hwnd == front) std::tie(frontClass, frontTitle) = std::tie(w.className, w.title);
    if (c.frontClass) {
      EXPECT_EQ(frontClass, c.frontClass) << ToUtf8(c.word);
      EXPECT_EQ(frontTitle, c.frontTitle) << ToUtf8(c.word);
      Press(VK_TEND);  // closes what opened
    } else {
      EXPECT_EQ(frontClass, u"HomeScreen") << ToUtf8(c.word);
    }
    EXPECT_EQ(MainWindows(), 1) << ToUtf8(c.word);
  }
  // A scheduled run reaches the running scheduler, which with no entries cancels the timed start.
  size_t before = Phone().JournalLines().size();
  EXPECT_EQ(StartKelvane(u"AppRunAtTime"), 1u);
  EXPECT_GE(JournalIndex("timed-start-cancel \\Program Files\\Kelvane\\Kelvane.exe", before), 0);
}

TEST_F(StartTest, OnlyExitOrRestartEndTheMainLoop) {
  HWND first = MainWindow();
  PostToKelvane(WM_QUIT);
  PostToKelvane(WM_CLOSE);
  EXPECT_EQ(MainWindow(), first);
  EXPECT_NE(ForegroundClass(), u"KEL_MSGBOX");  // both dropped by the loop
  // Closing the window asks the exit question instead; "No" keeps the program.
  OnPhone([first] { SendMessageW(first, WM_CLOSE, 0, 0); });
  Phone().RunUntilIdle();
  EXPECT_EQ(MainWindow(), first);
  EXPECT_EQ(ForegroundClass(), u"KEL_MSGBOX");
  Press(VK_F2);
  EXPECT_EQ(MainWindow(), first);

  size_t before = Phone().JournalLines().size();
  PostToKelvane(WM_KEL_RESTART);
  HWND second = MainWindow();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_GE(JournalIndex("start \\Program Files\\Kelvane\\Kelvane.exe", before), 0);

  // The restarted program ends for good on exit (sent, it reaches the loop as well), and gives
  // back what it held.
  before = Phone().JournalLines().size();
  OnPhone([second] { SendMessageW(second, WM_KEL_EXIT, 0, 0); });
  Phone().RunUntilIdle();
  EXPECT_FALSE(MainWindow());
  EXPECT_EQ(JournalIndex("start ", before), -1);
  EXPECT_FALSE(TraySkinWindow());
  EXPECT_FALSE(TrayIcon(110));
  EXPECT_FALSE(TrayIcon(111));
  // End is the phone's again: with an application in front it goes home.
  OpenApp();
  Press(0x73, 600);
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
  EXPECT_FALSE(EditBarShown());
}

// A restart asked for while the Start menu is open (a settings page that needs a fresh start)
// does not wait for the menu: it closes, and the program starts again at once.
TEST_F(StartTest, ARestartWhileTheStartMenuIsOpenClosesItAndStartsAgain) {
  HWND first = MainWindow();
  OpenApp();
  Press(0x5B);  // Home: the taskbar
  Press(VK_F1);  // the Start menu
  auto menuShown = [this] {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.visible && w.className == KEL_MAIN_CLASS && w.title == u"Menu") return true;
    return false;
  };
  ASSERT_TRUE(menuShown());
  const size_t before = Phone().JournalLines().size();
  PostToKelvane(WM_KEL_RESTART);
  EXPECT_FALSE(menuShown());
  HWND second = MainWindow();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_GE(JournalIndex("start \\Program Files\\Kelvane\\Kelvane.exe", before), 0);
}

// The main window destroyed from outside while the exit question waits: once answered, the main
// loop has no window left to wait for, and the program ends as on exit; the next start is a
// first instance again.
TEST_F(StartTest, TheProgramEndsWhenItsMainWindowIsGone) {
  HWND main = MainWindow();
  PostToKelvane(WM_KEL_COMMAND, CMD_EXIT_QUESTION);
  ASSERT_EQ(ForegroundClass(), u"KEL_MSGBOX");
  OnPhone([main] { DestroyWindow(main); });
  Press(VK_F2);  // "No"
  Phone().RunFor(6'000);
  EXPECT_FALSE(MainWindow());
  EXPECT_FALSE(TraySkinWindow());
  EXPECT_EQ(StartKelvane(u""), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(MainWindows(), 1);
}

// Two starts while the phone shell is not up yet: the first waits for the shell and starts; the
// second waits for the first and hands its word over to it.
TEST_F(StartTest, ASecondStartDuringTheWaitForTheShellHandsItsWordOver) {
  PostToKelvane(WM_KEL_EXIT);
  ASSERT_FALSE(MainWindow());
  OnPhone([] { ShowWindow(GetDesktopWindow(), SW_HIDE); });
  const DWORD first = Phone().StartProcess(sim::kKelvaneProgram, u"");
  const DWORD second = Phone().StartProcess(sim::kKelvaneProgram, u"Taskbar");
  Phone().RunFor(3'000);
  EXPECT_EQ(MainWindows(), 0);
  OnPhone([] { ShowWindow(GetDesktopWindow(), SW_SHOW); });
  Phone().RunFor(3'000);
  EXPECT_EQ(MainWindows(), 1);
  DWORD code = 0;
  ASSERT_TRUE(Phone().ProcessExitCode(second, &code));
  EXPECT_EQ(code, 1u);
  ASSERT_TRUE(Phone().ProcessExitCode(first, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(ForegroundWindow(Phone()), MainWindow()) << "the word came to the first: the taskbar";
}

TEST_F(StartTest, StartUpWaitsTheStoredSecondsBeforeGoingOn) {
  StoreNumber(u"startup_wait", 30);
  PostToKelvane(WM_KEL_EXIT);
  ASSERT_FALSE(MainWindow());
  size_t before = Phone().JournalLines().size();
  Phone().StartProcess(sim::kKelvaneProgram, u"StartUp");
  Phone().RunFor(29'000);
  EXPECT_TRUE(MainWindow());  // started up, then waiting
  EXPECT_EQ(JournalIndex("timed-start-cancel", before), -1);  // the schedules load after the wait
  Phone().RunFor(1'500);
  EXPECT_GE(JournalIndex("timed-start-cancel", before), 0);
}

}  // namespace
}  // namespace kel::test
