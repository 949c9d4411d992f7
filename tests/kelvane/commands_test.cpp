// The commands of the main window on a phone with Kelvane running: the questions before exit,
// reboot and shutdown, the file explorer's notice, and the commands that go to a thread.
#include <gtest/gtest.h>

#include <string>

#include <kel/screen.h>

#include "kelvane_phone.h"

namespace kel::test {
namespace {

class CommandsTest : public KelvanePhone {
 protected:
  bool BoxShown() {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == u"KEL_MSGBOX" && w.visible) return true;
    return false;
  }
  void StoreText(const char16_t* name, const std::u16string& text) {
    OnPhone([&] {
      HKEY key;
      RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr);
      RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                     static_cast<DWORD>(text.size() * 2));
      RegCloseKey(key);
    });
  }
  // A window of the class is there: the frame of a settings page that a command opened.
  bool FrameShown(const char16_t* frameClass) {
    for (const WindowInfo& w : TopLevelWindows(Phone()))
      if (w.className == frameClass) return true;
    return false;
  }
  // The virtual milliseconds from posting the two commands until the page of frameClass opens;
  // another program in front then closes it.
  uint64_t MsUntil(WPARAM first, WPARAM second, const char16_t* frameClass) {
    HWND main = MainWindow();
    const uint64_t start = Phone().Now();
    OnPhone([&] {
      PostMessageW(main, WM_KEL_COMMAND, first, 0);
      PostMessageW(main, WM_KEL_COMMAND, second, 0);
    });
    EXPECT_TRUE(Phone().RunUntil([&] { return FrameShown(frameClass); }, 10'000)) << second;
    const uint64_t took = Phone().Now() - start;
    OpenApp();
    Phone().RunFor(1'500);  // past the main loop's pauses
    return took;
  }
};

TEST_F(CommandsTest, ExitAnsweredYesBringsTheHomeScreenForwardAndEndsTheProgram) {
  OpenApp();
  PostToKelvane(WM_KEL_COMMAND, CMD_EXIT_QUESTION);
  ASSERT_TRUE(BoxShown());
  Press(VK_F1);  // "Yes"
  Phone().RunUntilIdle();
  EXPECT_FALSE(MainWindow());
  EXPECT_EQ(ForegroundClass(), u"HomeScreen");
}

// A question's title is the translation as long as it is: no buffer of the question cuts it.
TEST_F(CommandsTest, AQuestionKeepsItsWholeTitle) {
  const std::u16string title =
      u"Kelvane beenden und alle Einstellungen, Leisten und Schnellstarts fuer heute hinter sich lassen";
  ASSERT_GT(title.size(), 63u);
  std::u16string file = u"<CHARSET:DEFAULT>\n";
  for (int id = 0; id < 79; ++id) file += u"\n";  // the English texts stay where a line is empty
  file += title + u"\n";
  OnPhone([&] {
    HANDLE f = CreateFileW(u"\\Program Files\\Kelvane\\langs\\Long.lang", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, HANDLE());
    DWORD written = 0;
    WriteFile(f, file.data(), static_cast<DWORD>(file.size() * 2), &written, nullptr);
    CloseHandle(f);
  });
  StoreText(u"lang_id", u"Long.lang");
  PostToKelvane(WM_KEL_RESTART);
  PostToKelvane(WM_KEL_COMMAND, CMD_EXIT_QUESTION);
  std::u16string shown;
  for (const WindowInfo& w : TopLevelWindows(Phone()))
    if (w.className == u"KEL_MSGBOX") shown = w.title;
  EXPECT_EQ(shown, title);
  Press(VK_F2);  // "No"
  EXPECT_TRUE(MainWindow());
}

TEST_F(CommandsTest, RebootAndShutdownAnsweredNoChangeNothing) {
  for (WPARAM command : {CMD_REBOOT_QUESTION, CMD_SHUTDOWN_QUESTION, CMD_EXIT_QUESTION}) {
    PostToKelvane(WM_KEL_COMMAND, command);
    ASSERT_TRUE(BoxShown()) << command;
    Press(VK_F2);  // "No"
    EXPECT_FALSE(BoxShown()) << command;
    EXPECT_TRUE(MainWindow()) << command;
  }
  EXPECT_FALSE(Phone().JournalContains("reboot"));
  EXPECT_FALSE(Phone().JournalContains("power-off"));
}

TEST_F(CommandsTest, RebootAnsweredYesRestartsThePhoneWhichStartsKelvaneAgain) {
  PostToKelvane(WM_KEL_COMMAND, CMD_REBOOT_QUESTION);
  Press(VK_F1);
  Phone().RunUntilIdle();
  EXPECT_TRUE(Phone().JournalContains("reboot"));
  ASSERT_TRUE(Phone().IsOn());
  EXPECT_TRUE(MainWindow());
}

TEST_F(CommandsTest, ShutdownAnsweredYesSwitchesThePhoneOff) {
  PostToKelvane(WM_KEL_COMMAND, CMD_SHUTDOWN_QUESTION);
  Press(VK_F1);
  Phone().RunUntilIdle();
  EXPECT_TRUE(Phone().JournalContains("power-off"));
  EXPECT_FALSE(Phone().IsOn());
}

TEST_F(CommandsTest, TheExploreCommandNeedsTheFileExplorerSetting) {
  const size_t before = Phone().JournalLines().size();
  PostToKelvane(WM_KEL_COMMAND, 2044);
  EXPECT_TRUE(BoxShown());
  Press(VK_F1);  // "OK"
  EXPECT_FALSE(BoxShown());
  for (size_t i = before; i < Phone().JournalLines().size(); ++i)
    EXPECT_NE(Phone().JournalLines()[i].rfind("start ", 0), 0u) << Phone().JournalLines()[i];
  StoreText(u"file_explorer", u"\\Windows\\pimg.exe");
  PostToKelvane(WM_KEL_COMMAND, 2044);
  EXPECT_FALSE(BoxShown());
  EXPECT_TRUE(Phone().JournalContains("start \\Windows\\pimg.exe"));
}

// What the thread commands ask for: the settings pages open (and close when another program
// comes to the front), the contacts and messaging programs start.
TEST_F(CommandsTest, ThreadCommandsReachWhatTheyOpen) {
  struct Case {
    WPARAM id;
    LPARAM argument;
    const char* line;         // a journal line, or
    const char16_t* frame;    // the frame of the page that opens
  };
  const Case cases[] = {
      {2001, 0, nullptr, u"KEL_APPEARCP.CLASS"},
      {2004, 0x00010000, nullptr, u"KEL_SCHEDULER.CLASS"},
      {2005, 0, nullptr, u"KEL_CPGENERAL.CLASS"},
      {2006, 0, nullptr, u"KEL_WNDHOTKEY.CLASS"},
      {2007, 1003, "start \\Windows\\poutlook.exe contacts -show 1003", nullptr},  // a contact of the phone
      {2009, 0, nullptr, u"KEL_GADGETCPANEL.CLASS"},
      {2010, 0, "start \\Windows\\tmail.exe -transport \"SMS\" -to \"\" -body \"\"", nullptr},
      {2011, 0, nullptr, u"KEL_CPAKL.CLASS"},
      {2012, 0, "start \\Windows\\poutlook.exe contacts -new", nullptr},
  };
  for (const Case& c : cases) {
    PostToKelvane(WM_KEL_COMMAND, c.id, c.argument);
    Phone().RunFor(600);  // past the main loop's pause
    if (c.line) {
      EXPECT_TRUE(Phone().JournalContains(c.line)) << c.id;
      continue;
    }
    EXPECT_TRUE(FrameShown(c.frame)) << c.id;
    OpenApp();  // another program in front closes every page
    Phone().RunFor(300);
    EXPECT_FALSE(FrameShown(c.frame)) << c.id;
  }
}

// 2999 is below 3000: a thread that ends at once, with the main loop's pause behind it; 3005
// does nothing, so the command after it comes at once.
TEST_F(CommandsTest, UnknownIdsBelow3000StartAThreadAndFromThereDoNothing) {
  EXPECT_GE(MsUntil(2999, 2005, u"KEL_CPGENERAL.CLASS"), 500u);
  EXPECT_LT(MsUntil(3005, 2006, u"KEL_WNDHOTKEY.CLASS"), 100u);
}

}  // namespace
}  // namespace kel::test
